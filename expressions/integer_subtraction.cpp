// Integer subtraction: IntSub serves IntSub_<code> for the 125 integer
// codes, left minus right. Subtraction does not commute, so codes forward
// only to narrower codes (the low bytes) and, for bit operands of wide
// results, through QM_SV5. Borrows run byte by byte through the byte names;
// a constant subtracted into a word or dword is added as its two's
// complement N. On the PIC18 the carry is 1 when no borrow occurred:
// subwf f is f - W, subwfb f is f - W - borrow, subfwb f is W - f - borrow,
// sublw k is k - W.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "expressions/integer_conventions.h"

namespace {

// W = L - R from the low bytes; stored by the result letter (A, B, T).
void ByteSub(const Operation& op) {
    MoveToW(op.right.text);
    AsmSubwf(op.left.text, ToW);
    StoreWResult(op);
}

// BBB, BWB: in place when D is the left operand.
void SubInPlaceByte(const Operation& op) {
    if (SameVariable(op.dest.text, op.left.text)) {
        MoveToW(op.right.text);
        AsmSubwf(op.dest.text, ToF);
        return;
    }
    ByteSub(op);
}

// K - R from R's low byte.
void SubFromConstant(const Operation& op) {
    MoveToW(op.right.text);
    AsmSublw(Decimal(ConstantByte(op.left.text, 0)));
    StoreWResult(op);
}

// A constant subtrahend into W. W itself needs no load: a movlw would
// overwrite it, so the constant's complement is added instead.
void SubBCA(const Operation& op) {
    const std::string& L = op.left.text;
    const uint32_t k0 = ConstantByte(op.right.text, 0);
    if (k0 == 1) AsmDecf(L, ToW);
    else if (k0 == 255) AsmIncf(L, ToW);
    else if (IsWregName(L)) {
        if (k0 != 0) AsmAddlw(Decimal(256 - k0));
    } else {
        MovlwValue(k0);
        AsmSubwf(L, ToW);
    }
}

void SubBCB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k0 = ConstantByte(op.right.text, 0);
    if (SameVariable(D, L)) {
        if (k0 == 1) AsmDecf(D, ToF);
        else if (k0 == 255) AsmIncf(D, ToF);
        else if (k0 == 0) return;
        else if (IsWregName(L)) AsmAddlw(Decimal(256 - k0));
        else {
            MovlwValue(k0);
            AsmSubwf(D, ToF);
        }
        return;
    }
    if (k0 == 0) {
        Move8(L, D);
    } else if (k0 == 1 || k0 == 255) {
        (k0 == 1 ? AsmDecf : AsmIncf)(L, ToW);
        AsmMovwf(D);
    } else if (IsWregName(L)) {
        AsmMovwf(D);
        MovlwValue(k0);
        AsmSubwf(D, ToF);
    } else {
        MovlwValue(k0);
        AsmSubwf(L, ToW);
        AsmMovwf(D);
    }
}

// BCT, WCT: bit 0 of L - K.
void SubConstantToBit(const Operation& op) {
    MovlwValue(ConstantByte(op.right.text, 0));
    AsmSubwf(op.left.text, ToW);
    StoreWResult(op);
}

// The low byte of a word minus K into W, by K16.
void SubWCA(const Operation& op) {
    const std::string& L = op.left.text;
    const uint32_t k16 = ConstantValue(op.right.text) & 0xFFFF, k0 = k16 & 0xFF;
    if (k16 == 1) AsmDecf(L, ToW);
    else if (k16 == 255) AsmIncf(L, ToW);
    else if (k0 == 0) MoveToW(L);
    else {
        MovlwValue(k0);
        AsmSubwf(L, ToW);
    }
}

void SubWCB(const Operation& op) {
    const uint32_t k16 = ConstantValue(op.right.text) & 0xFFFF;
    if ((k16 & 0xFF) == 0) {
        Move8(op.left.text, op.dest.text);
        return;
    }
    SubWCA(op);
    AsmMovwf(op.dest.text);
}

// DH = 255 after a borrow: the clrf selected DH's bank, so the skip covers
// the decf.
void BorrowIntoHighByte(const std::string& D) {
    AsmMovwf(D);
    AsmClrf(ByteName(D, 1));
    AsmBtfss("STATUS", 0);
    AsmDecf(ByteName(D, 1), ToF);
}

void SubBBW(const Operation& op) {
    MoveToW(op.right.text);
    AsmSubwf(op.left.text, ToW);
    BorrowIntoHighByte(op.dest.text);
}

// W = L - R, then byte 1 of D = `high` (the borrow subtracted).
void LowDifferenceThen(const Operation& op, const std::function<void()>& high) {
    MoveToW(op.right.text);
    AsmSubwf(op.left.text, ToW);
    AsmMovwf(op.dest.text);
    high();
    AsmMovwf(ByteName(op.dest.text, 1));
}

void SubBWW(const Operation& op) {
    LowDifferenceThen(op, [&] {
        MovlwValue(0);
        AsmSubfwb(ByteName(op.right.text, 1), ToW);
    });
}

// Bytes `from` to `last` of D = those of `minuend` - a literal (0, or K's
// bytes) - borrow; in place the literal 0 is loaded once.
void BorrowThrough(const std::string& minuend, const std::string& D, int from, int last, bool inPlace,
                   const std::string* K = nullptr) {
    for (int k = from; k <= last; ++k) {
        if (!inPlace || K || k == from) MovlwValue(K ? ConstantByte(*K, k) : 0);
        if (inPlace) {
            AsmSubwfb(ByteName(D, k), ToF);
            continue;
        }
        AsmSubwfb(ByteName(minuend, k), ToW);
        AsmMovwf(ByteName(D, k));
    }
}

// L - R over `last` + 1 bytes, R having `rightBytes` + 1 of them: in place
// when D is L.
void SubWordOrDword(const Operation& op, int rightBytes, int last) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool inPlace = SameVariable(D, L);
    MoveToW(R);
    AsmSubwf(inPlace ? D : L, inPlace ? ToF : ToW);
    if (!inPlace) AsmMovwf(D);
    for (int k = 1; k <= rightBytes; ++k) {
        MoveToW(ByteName(R, k));
        AsmSubwfb(ByteName(inPlace ? D : L, k), inPlace ? ToF : ToW);
        if (!inPlace) AsmMovwf(ByteName(D, k));
    }
    BorrowThrough(L, D, rightBytes + 1, last, inPlace);
}

void SubWBW(const Operation& op) { SubWordOrDword(op, 0, 1); }
void SubWWW(const Operation& op) { SubWordOrDword(op, 1, 1); }
void SubDBD(const Operation& op) { SubWordOrDword(op, 0, 3); }
void SubDDD(const Operation& op) { SubWordOrDword(op, 3, 3); }

// In place each of the dword's upper bytes loads its own 0.
void SubDWD(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text;
    if (!SameVariable(D, op.left.text)) {
        SubWordOrDword(op, 1, 3);
        return;
    }
    MoveToW(R);
    AsmSubwf(D, ToF);
    MoveToW(ByteName(R, 1));
    AsmSubwfb(ByteName(D, 1), ToF);
    BorrowThrough(D, D, 2, 2, true);
    BorrowThrough(D, D, 3, 3, true);
}

void SubCBW(const Operation& op) {
    const std::string& K = op.left.text;
    MoveToW(op.right.text);
    AsmSublw(Decimal(ConstantByte(K, 0)));
    AsmMovwf(op.dest.text);
    MovlwValue(ConstantByte(K, 1));
    AsmBtfss("STATUS", 0);
    AsmAddlw("255");
    AsmMovwf(ByteName(op.dest.text, 1));
}

void SubCWW(const Operation& op) {
    const std::string &K = op.left.text, &R = op.right.text, &D = op.dest.text;
    MoveToW(R);
    AsmSublw(Decimal(ConstantByte(K, 0)));
    AsmMovwf(D);
    MovlwValue(ConstantByte(K, 1));
    AsmSubfwb(ByteName(R, 1), ToW);
    AsmMovwf(ByteName(D, 1));
}

void SubBCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k16 = ConstantValue(op.right.text) & 0xFFFF, n = 65536 - k16;
    if (k16 == 0) {
        Move8To16(L, D);
    } else if ((k16 & 0xFF) == 0) {
        Move8(L, D);
        MoveConst8(Decimal(256 - (k16 >> 8)), ByteName(D, 1));
    } else {
        MovlwValue(n & 0xFF);
        AsmAddwf(L, ToW);
        AsmMovwf(D);
        AsmClrf(ByteName(D, 1));
        MovlwValue(n >> 8);
        AsmAddwfc(ByteName(D, 1), ToF);
    }
}

// W - K: the shapes by K16, in place or into D.
void SubWCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k16 = ConstantValue(op.right.text) & 0xFFFF, k0 = k16 & 0xFF, k1 = k16 >> 8;
    const bool inPlace = SameVariable(D, L);
    const bool highOnly = k0 == 0 && k1 >= 2 && (k1 & (k1 - 1)) == 0;  // 256 x 2^n
    // What follows only writes instructions: where no code is written it
    // would build byte names and literal texts for nothing.
    if (!WritesCode()) return;
    // The low byte's instruction, then the high byte's from LH (or DH).
    auto lowThenHigh = [&](const std::function<void(const std::string&, int32_t)>& low, uint32_t highLiteral,
                           decltype(AsmSubwfb) high) {
        low(inPlace ? D : L, inPlace ? ToF : ToW);
        if (!inPlace) AsmMovwf(D);
        MovlwValue(highLiteral);
        high(inPlace ? ByteName(D, 1) : ByteName(L, 1), inPlace ? ToF : ToW);
        if (!inPlace) AsmMovwf(ByteName(D, 1));
    };
    if (k16 == 0) {
        if (!inPlace) Move16(L, D);
    } else if (k16 == 1 || k16 == 255 || k16 == 65535) {
        lowThenHigh(k16 == 1 ? AsmDecf : AsmIncf, 0, k16 == 65535 ? AsmAddwfc : AsmSubwfb);
    } else if (k16 == 256 && inPlace) {
        AsmDecf(ByteName(D, 1), ToF);
    } else if (k16 == 256) {
        MoveToW(L);
        AsmMovwf(D);
        AsmDecf(ByteName(L, 1), ToW);
        AsmMovwf(ByteName(D, 1));
    } else if (k16 == 257 && inPlace) {
        lowThenHigh(AsmDecf, 1, AsmSubwfb);
    } else if (highOnly && inPlace) {
        MovlwValue(k1);
        AsmSubwf(ByteName(D, 1), ToF);
    } else if (highOnly) {
        MoveToW(L);
        AsmMovwf(D);
        MovlwValue(k1);
        AsmSubwf(ByteName(L, 1), ToW);
        AsmMovwf(ByteName(D, 1));
    } else {
        lowThenHigh([&](const std::string& name, int32_t d) {
            MovlwValue(k0);
            AsmSubwf(name, d);
        }, k1, AsmSubwfb);
    }
}

// Bit operands count as 0 or 1.

// BT, WT: L - the bit R.
void SubBitFromByte(const Operation& op) {
    AddLiteralWhenBitSet(op.left.text, op.right, "255");
    StoreWResult(op);
}

void SubBTW(const Operation& op) {
    MoveToW(op.left.text);
    AsmSetc();
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmAddlw("255");
    BorrowIntoHighByte(op.dest.text);
}

// K - the bit R.
void SubBitFromConstant(const Operation& op) {
    MovlwValue(ConstantByte(op.left.text, 0));
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmAddlw("255");
    StoreWResult(op);
}

void SubCTW(const Operation& op) {
    const std::string &K = op.left.text, &D = op.dest.text;
    AsmSetc();
    MovlwValue(ConstantByte(K, 0));
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmAddlw("255");
    MoveWTo16(D);
    MovlwValue(ConstantByte(K, 1));
    AsmBtfss("STATUS", 0);
    AsmAddlw("255");
    AsmMovwf(ByteName(D, 1));
}

// TB, TW into W or a byte: W = bit - R, as the bit plus R's two's complement.
void SubFromBit(const Operation& op) {
    AsmComf(op.right.text, ToW);
    AsmAddlw("1");
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmAddlw("1");
    StoreWResult(op);
}

// TBT, TWT: bit 0 of a difference is bit 0 of the sum.
void SubFromBitToBit(const Operation& op) {
    AddLiteralWhenBitSet(op.right.text, op.left, "1");
    StoreWResult(op);
}

void SubTDT(const Operation& op) {
    MoveBitToW(op.left.text, op.left.bit);
    AsmSubwf(op.right.text, ToW);
    StoreWResult(op);
}

// The bit L minus K, as the bit plus -K.
void SubConstantFromBit(const Operation& op) {
    MovlwValue((0u - ConstantValue(op.right.text)) & 0xFF);
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmAddlw("1");
    StoreWResult(op);
}

// The assembler works out the two bytes of -K16.
void SubTCW(const Operation& op) {
    const std::string& D = op.dest.text;
    const std::string k16 = Decimal(ConstantValue(op.right.text) & 0xFFFF);
    AsmClrw();
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmMovlw("1");
    AsmAddlw("low(-" + k16 + ")");
    AsmMovwf(D);
    AsmMovlw("low(-(" + k16 + ") >> 8)");
    AsmBtfsc("STATUS", 0);
    AsmAddlw("1");
    AsmMovwf(ByteName(D, 1));
}

// W = the bit L minus the bit R (0, 1 or 255).
void SubTT(const Operation& op) {
    AsmClrw();
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmMovlw("1");
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmAddlw("255");
    StoreWResult(op);
}

void SubTTW(const Operation& op) {
    AsmSetc();
    AsmClrw();
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmMovlw("1");
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmAddlw("255");
    BorrowIntoHighByte(op.dest.text);
}

void SubCTT(const Operation& op) { StoreBitPlusConstant(op.right, op.left.text, op); }
void SubTCT(const Operation& op) { StoreBitPlusConstant(op.left, op.right.text, op); }

// Dword results.

void SubBBD(const Operation& op) {
    const std::string& D = op.dest.text;
    MoveToW(op.right.text);
    AsmSubwf(op.left.text, ToW);
    AsmMovwf(D);
    MovlwValue(0);
    AsmClrf(ByteName(D, 1));
    AsmSubwfb(ByteName(D, 1), ToF);
    AsmBtfscBanked(ByteName(D, 1), 7);
    AsmMovlw("255");
    AsmMovwf(ByteName(D, 2));
    AsmMovwf(ByteName(D, 3));
}

// Bytes `from` to 3 of D = a literal (0, or the constant's bytes when
// `constant` is given) - the bytes of `source` - borrow.
void SubtractFromW(const std::string& source, const std::string& D, int from, const std::string* constant) {
    for (int k = from; k <= 3; ++k) {
        MovlwValue(constant ? ConstantByte(*constant, k) : 0);
        AsmSubfwb(ByteName(source, k), ToW);
        AsmMovwf(ByteName(D, k));
    }
}

void SubBDD(const Operation& op) {
    MoveToW(op.right.text);
    AsmSubwf(op.left.text, ToW);
    AsmMovwf(op.dest.text);
    SubtractFromW(op.right.text, op.dest.text, 1, nullptr);
}

// L the word, R the dword.
void SubWDD(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool inPlace = SameVariable(D, R);
    const std::string& source = inPlace ? D : R;
    for (int k = 0; k <= 1; ++k) {
        MoveToW(ByteName(source, k));
        (k == 0 ? AsmSubwf : AsmSubwfb)(ByteName(L, k), ToW);
        AsmMovwf(ByteName(D, k));
    }
    if (!inPlace) {
        SubtractFromW(R, D, 2, nullptr);
        return;
    }
    MovlwValue(0);
    AsmSubfwb(ByteName(D, 2), ToF);
    AsmSubfwb(ByteName(D, 3), ToF);
}

// Byte j of D, where R has no byte: Kj - borrow, in D's cleared byte.
void ConstantMinusBorrow(uint32_t kj, const std::string& D, int j) { CarryIntoClearedByte(AsmSubfwb, kj, D, j); }

void SubCBD(const Operation& op) {
    const std::string &K = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(K);
    MoveToW(op.right.text);
    AsmSublw(Decimal(k & 0xFF));
    AsmMovwf(D);
    ConstantMinusBorrow(k <= 255 ? 0 : ConstantByte(K, 1), D, 1);
    if (k <= 255) {
        AsmClrf(ByteName(D, 2));
        AsmSubfwb(ByteName(D, 2), ToF);
    } else {
        ConstantMinusBorrow(k <= 65535 ? 0 : ConstantByte(K, 2), D, 2);
        if (k > 65535) MovlwValue(ConstantByte(K, 3));
    }
    AsmClrf(ByteName(D, 3));
    AsmSubfwb(ByteName(D, 3), ToF);
}

void SubCWD(const Operation& op) {
    const std::string &K = op.left.text, &D = op.dest.text;
    SubCWW(op);
    const bool wide = ConstantValue(K) > 65535;
    ConstantMinusBorrow(wide ? ConstantByte(K, 2) : 0, D, 2);
    if (wide) MovlwValue(ConstantByte(K, 3));
    AsmClrf(ByteName(D, 3));
    AsmSubfwb(ByteName(D, 3), ToF);
}

void SubCDD(const Operation& op) {
    const std::string &K = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool inPlace = SameVariable(D, R);
    MoveToW(inPlace ? D : R);
    AsmSublw(Decimal(ConstantByte(K, 0)));
    AsmMovwf(D);
    if (!inPlace) {
        SubtractFromW(R, D, 1, &K);
        return;
    }
    for (int j = 1; j <= 3; ++j) {
        MovlwValue(ConstantByte(K, j));
        AsmSubfwb(ByteName(D, j), ToF);
    }
}

// L + N into D, N = 2^32 - K, for a byte or word L: bytes above L's are
// cleared and take N's byte and the carry. W still holds 255 from the byte
// before where N's upper bytes are all ones, and needs no movlw then.
void AddComplement(const Operation& op, bool word) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(op.right.text), n = 0u - k;
    MovlwValue(n & 0xFF);
    AsmAddwf(L, ToW);
    AsmMovwf(D);
    for (int j = 1; j <= 3; ++j) {
        const bool wReused = j >= 2 && k < (1u << (8 * (j - 1))) && !(word && j == 2);
        if (!wReused) MovlwValue((n >> (8 * j)) & 0xFF);
        if (word && j == 1) {
            AsmAddwfc(ByteName(L, 1), ToW);
            AsmMovwf(ByteName(D, 1));
        } else {
            AsmClrf(ByteName(D, j));
            AsmAddwfc(ByteName(D, j), ToF);
        }
    }
}

void SubBCD(const Operation& op) {
    if (ConstantValue(op.right.text) == 0) Move8To32(op.left.text, op.dest.text);
    else AddComplement(op, false);
}

void SubWCD(const Operation& op) {
    if (ConstantValue(op.right.text) == 0) Move16To32(op.left.text, op.dest.text);
    else AddComplement(op, true);
}

void SubDCD(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text, &K = op.right.text;
    const uint32_t k = ConstantValue(K);
    const bool inPlace = SameVariable(D, L);
    const std::string& low = inPlace ? D : L;
    const int32_t d = inPlace ? ToF : ToW;
    if (k == 0) {
        if (!inPlace) Move32(L, D);
        return;
    }
    if (k == 256) {
        if (!inPlace) {
            MoveToW(L);
            AsmMovwf(D);
        }
        AsmDecf(ByteName(low, 1), d);
        if (!inPlace) AsmMovwf(ByteName(D, 1));
        BorrowThrough(L, D, 2, 3, inPlace);
        return;
    }
    if (k == 1 || k == 255) {
        (k == 1 ? AsmDecf : AsmIncf)(low, d);
    } else {
        MovlwValue(k & 0xFF);
        AsmSubwf(low, d);
    }
    if (!inPlace) AsmMovwf(D);
    BorrowThrough(L, D, 1, 3, inPlace, k >= 257 ? &K : nullptr);
}

// Word differences into a dword: D and DH as the word shapes form them, DHH
// from the borrow, and DHHH a copy of DHH's bit 7.
void BorrowIntoUpperWord(const std::string& D) {
    MovlwValue(0);
    AsmClrf(ByteName(D, 2));
    AsmSubwfb(ByteName(D, 2), ToF);
    AsmClrf(ByteName(D, 3));
    DoWhenBit(true, ByteName(D, 2), 7, ByteName(D, 3), [&] { AsmDecf(ByteName(D, 3), ToF); }, SubNewLabel);
}

// D and DH of L - R, never in place (D is wider than the words).
void SubWordsIntoDword(const Operation& op, const std::function<void()>& high) {
    MoveToW(op.right.text);
    AsmSubwf(op.left.text, ToW);
    AsmMovwf(op.dest.text);
    high();
    AsmMovwf(ByteName(op.dest.text, 1));
    BorrowIntoUpperWord(op.dest.text);
}

void SubBWD(const Operation& op) {
    SubWordsIntoDword(op, [&] {
        MovlwValue(0);
        AsmSubfwb(ByteName(op.right.text, 1), ToW);
    });
}

void SubWBD(const Operation& op) {
    SubWordsIntoDword(op, [&] {
        MovlwValue(0);
        AsmSubwfb(ByteName(op.left.text, 1), ToW);
    });
}

void SubWWD(const Operation& op) {
    SubWordsIntoDword(op, [&] {
        MoveToW(ByteName(op.right.text, 1));
        AsmSubwfb(ByteName(op.left.text, 1), ToW);
    });
}

void SubConstants(const Operation& op) {
    FoldConstants(op, [](uint32_t a, uint32_t b) { return a - b; });
}

constexpr Route kFold = Own(SubConstants);

// By operand pair; results A, B, T, W, D. Wider operands of narrower
// results pass their low bytes. A bit and a dword into a dword go through
// the dword shapes, as every byte of the dword counts there.
const RouteRow kSubtractionRoutes[] = {
    {"BB", {Own(ByteSub), Own(SubInPlaceByte), Own(ByteSub), Own(SubBBW), Own(SubBBD)}},
    {"BC", {Own(SubBCA), Own(SubBCB), Own(SubConstantToBit), Own(SubBCW), Own(SubBCD)}},
    {"BT", {Own(SubBitFromByte), Own(SubBitFromByte), Own(SubBitFromByte), Own(SubBTW), RightVia("BBD")}},
    {"BW", {Own(ByteSub), Own(SubInPlaceByte), Own(ByteSub), Own(SubBWW), Own(SubBWD)}},
    {"BD", {As("BWA"), As("BWB"), As("BWT"), As("BWW"), Own(SubBDD)}},
    {"CB", {Own(SubFromConstant), Own(SubFromConstant), Own(SubFromConstant), Own(SubCBW), Own(SubCBD)}},
    {"CC", {kFold, kFold, kFold, kFold, kFold}},
    {"CT", {Own(SubBitFromConstant), Own(SubBitFromConstant), Own(SubCTT), Own(SubCTW), RightVia("CBD")}},
    {"CW", {Own(SubFromConstant), Own(SubFromConstant), Own(SubFromConstant), Own(SubCWW), Own(SubCWD)}},
    {"CD", {As("CWA"), As("CWB"), As("CWT"), As("CWW"), Own(SubCDD)}},
    {"TB", {Own(SubFromBit), Own(SubFromBit), Own(SubFromBitToBit), LeftVia("BBW"), LeftVia("BBD")}},
    {"TC", {Own(SubConstantFromBit), Own(SubConstantFromBit), Own(SubTCT), Own(SubTCW), LeftVia("BCD")}},
    {"TT", {Own(SubTT), Own(SubTT), Own(StoreBitsExclusiveOr), Own(SubTTW), BothVia("BBD")}},
    {"TW", {Own(SubFromBit), Own(SubFromBit), Own(SubFromBitToBit), LeftVia("BWW"), LeftVia("BWD")}},
    {"TD", {As("TWA"), As("TWB"), Own(SubTDT), As("TWW"), LeftVia("BDD")}},
    {"WB", {Own(ByteSub), Own(ByteSub), Own(ByteSub), Own(SubWBW), Own(SubWBD)}},
    {"WC", {Own(SubWCA), Own(SubWCB), Own(SubConstantToBit), Own(SubWCW), Own(SubWCD)}},
    {"WT", {Own(SubBitFromByte), Own(SubBitFromByte), Own(SubBitFromByte), RightVia("WBW"), RightVia("WBD")}},
    {"WW", {Own(ByteSub), Own(ByteSub), Own(ByteSub), Own(SubWWW), Own(SubWWD)}},
    {"WD", {As("WWA"), As("WWB"), As("WWT"), As("WWW"), Own(SubWDD)}},
    {"DB", {As("WBA"), As("WBB"), As("WBT"), As("WBW"), Own(SubDBD)}},
    {"DC", {As("WCA"), As("WCB"), As("WCT"), As("WCW"), Own(SubDCD)}},
    {"DT", {As("WTA"), As("WTB"), As("WTT"), As("WTW"), RightVia("DBD")}},
    {"DW", {As("WWA"), As("WWB"), As("WWT"), As("WWW"), Own(SubDWD)}},
    {"DD", {As("WWA"), As("WWB"), As("WWT"), As("WWW"), Own(SubDDD)}},
};

}  // namespace

void IntSub(const Operation& op) { RunRoute("IntSub", kSubtractionRoutes, op); }
