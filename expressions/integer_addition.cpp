// Integer addition: IntAdd serves IntAdd_<code> for the 125 integer codes.
// Each operand pair has its route (the table at the end): its own shape, or
// the code whose shape serves it, with the operands swapped (addition is
// commutative), narrowed (results up to a word need only the low bytes), or
// with a bit first copied into QM_SV5 as 0 or 1. Carries run byte by byte
// through the byte names; a destination at an operand's address is updated
// in place.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "driver/banks.h"
#include "expressions/integer_conventions.h"

namespace {

std::string H(const std::string& name, int k) { return ByteName(name, k); }

// W = L + R from the low bytes; stored by the result letter (A, T).
void ByteAdd(const Operation& op) {
    MoveToW(op.left.text);
    AsmAddwf(op.right.text, ToW);
    StoreWResult(op);
}

void AddBBB(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    MoveToW(R);
    if (SameVariable(D, L)) {
        AsmAddwf(D, ToF);
        return;
    }
    AsmAddwf(L, ToW);
    AsmMovwf(D);
}

void AddBWB(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    if (SameVariable(D, L)) {
        MoveToW(R);
        AsmAddwf(L, ToF);
        return;
    }
    MoveToW(L);
    AsmAddwf(R, ToW);
    AsmMovwf(D);
}

void AddWWB(const Operation& op) {
    MoveToW(op.left.text);
    AsmAddwf(op.right.text, ToW);
    AsmMovwf(op.dest.text);
}

// The carry of the low-byte sum becomes DH (clrf leaves the carry alone).
void AddBBW(const Operation& op) {
    const std::string& D = op.dest.text;
    AddWWB(op);
    AsmClrf(H(D, 1));
    AsmRlcf(H(D, 1), ToF);
}

void AddBBD(const Operation& op) {
    AddBBW(op);
    AsmClrf(H(op.dest.text, 2));
    AsmClrf(H(op.dest.text, 3));
}

void AddBWW(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    MoveToW(L);
    if (SameVariable(D, R)) {
        AsmAddwf(D, ToF);
        MovlwValue(0);
        AsmAddwfc(H(D, 1), ToF);
        return;
    }
    AsmAddwf(R, ToW);
    AsmMovwf(D);
    MovlwValue(0);
    AsmAddwfc(H(R, 1), ToW);
    AsmMovwf(H(D, 1));
}

void AddBWD(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text;
    AsmClrf(H(D, 2));
    AsmClrf(H(D, 3));
    MoveToW(op.left.text);
    AsmAddwf(R, ToW);
    AsmMovwf(D);
    MovlwValue(0);
    AsmAddwfc(H(R, 1), ToW);
    AsmMovwf(H(D, 1));
    MovlwValue(0);
    AsmAddwfc(H(D, 2), ToF);
}

// Bytes `from` to 3 of D = the same bytes of `source` + the carry.
void CarryThrough(const std::string& source, const std::string& D, int from) {
    for (int k = from; k <= 3; ++k) {
        MovlwValue(0);
        AsmAddwfc(H(source, k), ToW);
        AsmMovwf(H(D, k));
    }
}

void AddBDD(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text;
    AddWWB(op);
    CarryThrough(R, D, 1);
}

// The bytes 1 to `last` of `source` added with carry: in place into D, or
// with `partner`'s bytes into D.
void AddBytesInPlace(const std::string& source, const std::string& D, int last) {
    for (int k = 1; k <= last; ++k) {
        MoveToW(H(source, k));
        AsmAddwfc(H(D, k), ToF);
    }
}

void AddBytesInto(const std::string& first, const std::string& second, const std::string& D, int last) {
    for (int k = 1; k <= last; ++k) {
        MoveToW(H(first, k));
        AsmAddwfc(H(second, k), ToW);
        AsmMovwf(H(D, k));
    }
}

// Same-width sums: in place when D is either operand, else R + L into D.
void AddSameWidth(const Operation& op, int last) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool intoLeft = SameVariable(D, L);
    if (intoLeft || SameVariable(D, R)) {
        const std::string& other = intoLeft ? R : L;
        MoveToW(other);
        AsmAddwf(D, ToF);
        AddBytesInPlace(other, D, last);
        return;
    }
    MoveToW(R);
    AsmAddwf(L, ToW);
    AsmMovwf(D);
    AddBytesInto(R, L, D, last);
}

void AddWWW(const Operation& op) { AddSameWidth(op, 1); }

// A dword sum advances the label numbers by 3 in every pass, as the other
// label makers of the pass must count on.
void AddDDD(const Operation& op) {
    Asm.LabelCounter += 3;
    AddSameWidth(op, 3);
}

void AddWWD(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    MoveToW(R);
    AsmAddwf(L, ToW);
    AsmMovwf(D);
    AddBytesInto(R, L, D, 1);
    MovlwValue(0);
    AsmClrf(H(D, 2));
    AsmAddwfc(H(D, 2), ToF);
    AsmClrf(H(D, 3));
}

// L the word, R the dword.
void AddWDD(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    MoveToW(L);
    AsmAddwf(R, ToW);
    AsmMovwf(D);
    MoveToW(H(L, 1));
    AsmAddwfc(H(R, 1), ToW);
    AsmMovwf(H(D, 1));
    CarryThrough(R, D, 2);
}

// L the dword, R the word.
void AddDWD(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    if (!SameVariable(D, L)) {
        AddWDD(Swap(op, "WDD"));
        return;
    }
    MoveToW(R);
    AsmAddwf(D, ToF);
    AddBytesInPlace(R, D, 1);
    MovlwValue(0);
    AsmAddwfc(H(D, 2), ToF);
    AsmAddwfc(H(D, 3), ToF);
}

// A constant operand: K its value, the variable on the left (BC codes) or
// on the right (CW, CD codes).

void AddBCA(const Operation& op) {
    const std::string& L = op.left.text;
    const uint32_t k0 = ConstantByte(op.right.text, 0);
    if (k0 == 0) MoveToW(L);
    else if (k0 == 1) AsmIncf(L, ToW);
    else if (k0 == 255) AsmDecf(L, ToW);
    else {
        MovlwValue(k0);
        AsmAddwf(L, ToW);
    }
}

void AddBCB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k0 = ConstantByte(op.right.text, 0);
    if (SameVariable(D, L)) {
        if (k0 == 1) AsmIncf(D, ToF);
        else if (k0 == 255) AsmDecf(D, ToF);
        else if (k0 != 0) {
            MovlwValue(k0);
            AsmAddwf(L, ToF);
        }
        return;
    }
    if (k0 == 0) {
        Move8(L, D);
        return;
    }
    AddBCA(op);
    AsmMovwf(D);
}

// Bit 0 of a byte (or of a word's low byte) + K: the bit copied for an
// even K, its inverse, through the carry, for an odd one.
void BitZeroPlusConstant(const std::string& source, const std::string& K, const Operation& op) {
    const std::string& D = op.dest.text;
    if ((ConstantValue(K) & 1) == 0) {
        Move8ToBit(source, D, op.dest.bit);
        return;
    }
    AsmRrcf(source, ToW);
    SelectBankFor(D);
    AsmBtfsc("STATUS", 0);
    AsmBcf(D, op.dest.bit);
    AsmBtfss("STATUS", 0);
    AsmBsf(D, op.dest.bit);
}

void AddBCT(const Operation& op) { BitZeroPlusConstant(op.left.text, op.right.text, op); }
void AddCWT(const Operation& op) { BitZeroPlusConstant(op.right.text, op.left.text, op); }

void AddBCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k16 = ConstantValue(op.right.text) & 0xFFFF, k0 = k16 & 0xFF, k1 = k16 >> 8;
    if (k16 == 0) {
        Move8To16(L, D);
    } else if (k0 == 0) {
        Move8(L, D);
        MoveConst8(Decimal(k1), H(D, 1));
    } else if (k16 == 1) {
        AsmIncf(L, ToW);
        AsmMovwf(D);
        MovlwValue(0);
        AsmClrf(H(D, 1));
        AsmAddwfc(H(D, 1), ToF);
    } else {
        if (k0 == 1) AsmIncf(L, ToW);
        else {
            MovlwValue(k0);
            AsmAddwf(L, ToW);
        }
        MoveWTo16(D);
        if (k1 == 0) AsmRlcf(H(D, 1), ToF);
        else {
            MovlwValue(k1);
            AsmAddwfc(H(D, 1), ToF);
        }
    }
}

// Byte j of D = Kj + the carry.
void AddConstantByteWithCarry(uint32_t kj, const std::string& D, int j) { CarryIntoClearedByte(AsmAddwfc, kj, D, j); }

void AddBCD(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text, &K = op.right.text;
    const uint32_t k = ConstantValue(K);
    if (k == 0) {
        Move8To32(L, D);
        return;
    }
    if (k <= 255) {
        AsmClrf(H(D, 2));
        AsmClrf(H(D, 3));
        if (k == 1) AsmIncf(L, ToW);
        else {
            MovlwValue(k);
            AsmAddwf(L, ToW);
        }
        AsmMovwf(D);
        AddConstantByteWithCarry(0, D, 1);
        return;
    }
    MovlwValue(k & 0xFF);
    AsmAddwf(L, ToW);
    AsmMovwf(D);
    if (k <= 65535) {
        AddConstantByteWithCarry(ConstantByte(K, 1), D, 1);
        AddConstantByteWithCarry(0, D, 2);
        AsmClrf(H(D, 3));
        return;
    }
    for (int j = 1; j <= 3; ++j) AddConstantByteWithCarry(ConstantByte(K, j), D, j);
}

// W = K0 + the low byte of R (a word or dword).
void AddConstantToLowByte(uint32_t k0, const std::string& R) {
    if (k0 == 1) AsmIncf(R, ToW);
    else {
        MovlwValue(k0);
        AsmAddwf(R, ToW);
    }
}

void AddCWA(const Operation& op) { AddConstantToLowByte(ConstantByte(op.left.text, 0), op.right.text); }

void AddCWB(const Operation& op) {
    const uint32_t k0 = ConstantByte(op.left.text, 0);
    if (k0 == 0) {
        Move8(op.right.text, op.dest.text);
        return;
    }
    AddConstantToLowByte(k0, op.right.text);
    AsmMovwf(op.dest.text);
}

void AddCWW(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text;
    const uint32_t k16 = ConstantValue(op.left.text) & 0xFFFF, k0 = k16 & 0xFF, k1 = k16 >> 8;
    if (!SameVariable(D, R)) {
        if (k16 == 0) {
            Move16(R, D);
            return;
        }
        MovlwValue(k0);
        AsmAddwf(R, ToW);
        AsmMovwf(D);
        MovlwValue(k1);
        AsmAddwfc(H(R, 1), ToW);
        AsmMovwf(H(D, 1));
        return;
    }
    if (k16 == 256) {
        AsmIncf(H(D, 1), ToF);
    } else if (k0 != 0 && k16 == 1) {
        // infsnz may skip the incf only when no movlb lies between them.
        if (NamesInSameBank(D, H(D, 1))) {
            AsmInfsnz(D, ToF);
            AsmIncf(H(D, 1), ToF);
        } else {
            AsmIncf(D, ToF);
            AsmClrw();
            AsmAddwfc(H(D, 1), ToF);
        }
    } else if (k0 != 0) {
        MovlwValue(k0);
        AsmAddwf(D, ToF);
        MovlwValue(k1);
        AsmAddwfc(H(D, 1), ToF);
    } else {
        MovlwValue(k1);
        AsmAddwf(H(D, 1), ToF);
    }
}

// The carry of DH through the two upper bytes of D, both cleared first.
void CarryIntoUpperWord(const std::string& D) {
    AsmMovwf(H(D, 1));
    AddConstantByteWithCarry(0, D, 2);
    AsmClrf(H(D, 3));
    AsmAddwfc(H(D, 3), ToF);
}

void AddCWD(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text, &K = op.left.text;
    const uint32_t k = ConstantValue(K);
    if (k == 0) {
        Move16To32(R, D);
    } else if (k <= 255) {
        AddConstantToLowByte(k, R);
        AsmMovwf(D);
        MovlwValue(0);
        AsmAddwfc(H(R, 1), ToW);
        CarryIntoUpperWord(D);
    } else if (k == 256) {
        MoveToW(R);
        AsmMovwf(D);
        AsmIncf(H(R, 1), ToW);
        CarryIntoUpperWord(D);
    } else {
        MovlwValue(k & 0xFF);
        AsmAddwf(R, ToW);
        AsmMovwf(D);
        MovlwValue(ConstantByte(K, 1));
        AsmAddwfc(H(R, 1), ToW);
        AsmMovwf(H(D, 1));
        AddConstantByteWithCarry(ConstantByte(K, 2), D, 2);
        AddConstantByteWithCarry(ConstantByte(K, 3), D, 3);
    }
}

// The constant's text goes to movlw whole: the assembler keeps its low byte.
void AddCDA(const Operation& op) {
    if (ConstantByte(op.left.text, 0) == 1) {
        AsmIncf(op.right.text, ToW);
        return;
    }
    AsmMovlw(op.left.text);
    AsmAddwf(op.right.text, ToW);
}

void AddCDDInPlace(const std::string& K, const std::string& D) {
    const uint32_t k = ConstantValue(K);
    auto carryFrom = [&](int from) {
        MovlwValue(0);
        for (int j = from; j <= 3; ++j) AsmAddwfc(H(D, j), ToF);
    };
    if (k == 0) return;
    if (k == 1) {
        AsmIncf(D, ToF);
        carryFrom(1);
    } else if (k <= 255) {
        MovlwValue(k);
        AsmAddwf(D, ToF);
        carryFrom(1);
    } else if (k == 256) {
        AsmIncf(H(D, 1), ToF);
        carryFrom(2);
    } else if (k == 65535) {
        MovlwValue(255);
        AsmAddwf(D, ToF);
        AsmAddwfc(H(D, 1), ToF);
        carryFrom(2);
    } else {
        MovlwValue(k & 0xFF);
        AsmAddwf(D, ToF);
        for (int j = 1; j <= 3; ++j) {
            MovlwValue(ConstantByte(K, j));
            AsmAddwfc(H(D, j), ToF);
        }
    }
}

void AddCDD(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text, &K = op.left.text;
    if (SameVariable(D, R)) {
        AddCDDInPlace(K, D);
        return;
    }
    const uint32_t k = ConstantValue(K);
    if (k == 0) {
        Move32(R, D);
        return;
    }
    if (k == 1 || k == 256) {
        if (k == 1) {
            AsmIncf(R, ToW);
            AsmMovwf(D);
            MovlwValue(0);
            AsmAddwfc(H(R, 1), ToW);
        } else {
            MoveToW(R);
            AsmMovwf(D);
            AsmIncf(H(R, 1), ToW);
        }
        AsmMovwf(H(D, 1));
        CarryThrough(R, D, 2);
        return;
    }
    MovlwValue(k & 0xFF);
    AsmAddwf(R, ToW);
    AsmMovwf(D);
    for (int j = 1; j <= 3; ++j) {
        MovlwValue(ConstantByte(K, j));
        AsmAddwfc(H(R, j), ToW);
        AsmMovwf(H(D, j));
    }
}

// Bit operands count as 0 or 1.

// W = the byte + the bit (L the byte, R the bit); stored by the letter.
void AddBT(const Operation& op) {
    AddLiteralWhenBitSet(op.left.text, op.right, "1");
    StoreWResult(op);
}

void AddBTW(const Operation& op) {
    const std::string& D = op.dest.text;
    MoveToW(op.left.text);
    AsmClrc();
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmAddlw("1");
    AsmMovwf(D);
    AsmClrf(H(D, 1));
    AsmRlcf(H(D, 1), ToF);
}

// L the bit, R the word.
void AddTW(const Operation& op) {
    AddLiteralWhenBitSet(op.right.text, op.left, "1");
    StoreWResult(op);
}

void AddTWW(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text;
    AsmClrw();
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmMovlw("1");
    if (SameVariable(D, R)) {
        AsmAddwf(D, ToF);
        // DH's bank before the skip, so that the skip covers the incf.
        if (!NamesInSameBank(D, H(D, 1))) SelectBankFor(H(D, 1));
        AsmBtfsc("STATUS", 0);
        AsmIncf(H(D, 1), ToF);
        return;
    }
    AsmAddwf(R, ToW);
    AsmMovwf(D);
    MoveToW(H(R, 1));
    AsmBtfsc("STATUS", 0);
    AsmAddlw("1");
    AsmMovwf(H(D, 1));
}

// L the constant, R the bit.
void AddCT(const Operation& op) {
    MovlwValue(ConstantByte(op.left.text, 0));
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmAddlw("1");
    StoreWResult(op);
}

void AddCTT(const Operation& op) { StoreBitPlusConstant(op.right, op.left.text, op); }

void AddCTW(const Operation& op) {
    const std::string& K = op.left.text;
    AsmClrw();
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmMovlw("1");
    AsmAddlw(Decimal(ConstantByte(K, 0)));
    MoveWTo16(op.dest.text);
    if (ConstantByte(K, 1) != 0) {
        MovlwValue(ConstantByte(K, 1));
        AsmAddwfc(H(op.dest.text, 1), ToF);
    } else {
        AsmRlcf(H(op.dest.text, 1), ToF);
    }
}

// W = the two bits added (0, 1 or 2); stored by the letter.
void AddTT(const Operation& op) {
    AsmClrw();
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmAddlw("1");
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmAddlw("1");
    StoreWResult(op);
}

void AddConstants(const Operation& op) {
    FoldConstants(op, [](uint32_t a, uint32_t b) { return a + b; });
}

constexpr Route kFold = Own(AddConstants);

// By operand pair; results A, B, T, W, D.
const RouteRow kAdditionRoutes[] = {
    {"BB", {Own(ByteAdd), Own(AddBBB), Own(ByteAdd), Own(AddBBW), Own(AddBBD)}},
    {"BC", {Own(AddBCA), Own(AddBCB), Own(AddBCT), Own(AddBCW), Own(AddBCD)}},
    {"BT", {Own(AddBT), Own(AddBT), Own(AddBT), Own(AddBTW), RightVia("BBD")}},
    {"BW", {Own(ByteAdd), Own(AddBWB), Own(ByteAdd), Own(AddBWW), Own(AddBWD)}},
    {"BD", {Own(ByteAdd), As("BBB"), As("BBT"), As("BWW"), Own(AddBDD)}},
    {"CB", {Mirror, Mirror, Mirror, Mirror, Mirror}},
    {"CC", {kFold, kFold, kFold, kFold, kFold}},
    {"CT", {Own(AddCT), Own(AddCT), Own(AddCTT), Own(AddCTW), RightVia("CBD")}},
    {"CW", {Own(AddCWA), Own(AddCWB), Own(AddCWT), Own(AddCWW), Own(AddCWD)}},
    {"CD", {Own(AddCDA), As("CWB"), As("CWT"), As("CWW"), Own(AddCDD)}},
    {"TB", {Mirror, Mirror, Mirror, Mirror, LeftVia("BBD")}},
    {"TC", {Mirror, Mirror, Mirror, Mirror, LeftVia("BCD")}},
    {"TT", {Own(AddTT), Own(AddTT), Own(StoreBitsExclusiveOr), Own(AddTT), BothVia("BBD")}},
    {"TW", {Own(AddTW), Own(AddTW), Own(AddTW), Own(AddTWW), LeftVia("BWD")}},
    {"TD", {As("TWA"), As("TWB"), As("TWT"), As("TWW"), LeftVia("BDD")}},
    {"WB", {Mirror, Mirror, Mirror, Mirror, Mirror}},
    {"WC", {Mirror, Mirror, Mirror, Mirror, Mirror}},
    {"WT", {Mirror, Mirror, Mirror, Mirror, RightVia("WBD")}},
    {"WW", {Own(ByteAdd), Own(AddWWB), Own(ByteAdd), Own(AddWWW), Own(AddWWD)}},
    {"WD", {Own(ByteAdd), As("WWB"), Own(ByteAdd), As("WWW"), Own(AddWDD)}},
    {"DB", {Swapped("BDA"), Swapped("BBB"), Swapped("BBT"), Swapped("BWW"), Swapped("BDD")}},
    {"DC", {Swapped("CDA"), Swapped("CWB"), Swapped("CWT"), Swapped("CWW"), Swapped("CDD")}},
    {"DT", {Swapped("TWA"), Swapped("TWB"), Swapped("TWT"), Swapped("TWW"), RightVia("DBD")}},
    {"DW", {Swapped("WDA"), As("WWB"), As("WWT"), As("WWW"), Own(AddDWD)}},
    {"DD", {Own(ByteAdd), As("WWB"), As("WWT"), As("WWW"), Own(AddDDD)}},
};

}  // namespace

void IntAdd(const Operation& op) { RunRoute("IntAdd", kAdditionRoutes, op); }
