// Integer multiplication: IntMul serves IntMul_<code> for the 125 integer
// codes with the hardware multiplier. mulwf and mullw leave the product of
// W and a byte in PRODH:PRODL and change neither W nor STATUS, so one W
// serves several partial products in a row. Word products are sums of byte
// partial products; constants get shortcuts (moves, rotates, fewer
// products); dword results the multiplier cannot build cheaply inline, and
// every product of a bit with a dword, go to QM_MULT32x32, and the bit
// results of word products to QM_MULT16x16. Every product is cut to the
// result's width, both operands unsigned, a bit counting as 0 or 1.
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "expressions/integer_conventions.h"
#include "expressions/routine_calls.h"

namespace {

void Movff(const std::string& src, const std::string& dst) { AsmMovff(src, dst, ""); }

// PRODH:PRODL = X * Y, their low bytes; W keeps X.
void Product(const std::string& x, const std::string& y) {
    MoveToW(x);
    AsmMulwf(y);
}

void ProductWithConstant(const std::string& x, uint32_t k) {
    MoveToW(x);
    AsmMullw(Decimal(k));
}

// PRODH:PRODL into D's two low bytes.
void ProductToWord(const std::string& D) {
    Movff("PRODL", D);
    Movff("PRODH", ByteName(D, 1));
}

void ProductToDword(const std::string& D) {
    ProductToWord(D);
    AsmClrf(ByteName(D, 2));
    AsmClrf(ByteName(D, 3));
}

// The product in PRODH:PRODL stored by the result letter. A word goes
// through PRODL's byte name PRODLH, the alias of PRODH that the register
// list provides.
void StoreProduct(const Operation& op) {
    const std::string& D = op.dest.text;
    switch (op.ResultLetter()) {
    case 'A': MoveToW("PRODL"); break;
    case 'B': Move8("PRODL", D); break;
    case 'T': Move8ToBit("PRODL", D, op.dest.bit); break;
    case 'W': Move16("PRODL", D); break;
    default: ProductToDword(D); break;
    }
}

// The low bytes of two bytes, words or dwords.
void MulBB(const Operation& op) {
    Product(op.left.text, op.right.text);
    StoreProduct(op);
}

void MulBBD(const Operation& op) {
    Product(op.right.text, op.left.text);
    ProductToDword(op.dest.text);
}

// A byte times a word into W or a byte.
void MulBWToByte(const Operation& op) {
    Product(op.right.text, op.left.text);
    if (op.ResultLetter() == 'A') MoveToW("PRODL");
    else Movff("PRODL", op.dest.text);
}

// A bit operand gates a value: W = the value when the bit is set, else 0.
void Gated(const std::string& value, const OperationOperand& bit) {
    MoveToW(value);
    AsmBtfssBanked(bit.text, bit.bit);
    AsmClrw();
}

// W = the constant's low byte when the bit is set, else 0.
void GatedConstant(uint32_t value, const OperationOperand& bit) {
    LoadW(Decimal(value & 0xFF));
    AsmBtfssBanked(bit.text, bit.bit);
    AsmClrw();
}

void GateLeftByRight(const Operation& op) {
    Gated(op.left.text, op.right);
    StoreWResult(op);
}

void GateRightByLeft(const Operation& op) {
    Gated(op.right.text, op.left);
    StoreWResult(op);
}

void GateConstantByRight(const Operation& op) {
    GatedConstant(ConstantValue(op.left.text), op.right);
    StoreWResult(op);
}

void GateConstantByLeft(const Operation& op) {
    GatedConstant(ConstantValue(op.right.text), op.left);
    StoreWResult(op);
}

void MulTT(const Operation& op) {
    BothBitsSetToW(op);
    StoreWResult(op);
}

// Z ends clear only when both bits are set.
void MulTTT(const Operation& op) {
    AsmClrz();
    AsmBtfssBanked(op.left.text, op.left.bit);
    AsmSetz();
    AsmBtfssBanked(op.right.text, op.right.bit);
    AsmSetz();
    ZeroTestStore(op.dest.text, op.dest.bit);
}

// An odd constant keeps the bit, an even one clears it.
void BitTimesConstantToBit(const OperationOperand& bit, const std::string& K, const Operation& op) {
    if (ConstantValue(K) & 1) MoveBitToBit(bit.text, bit.bit, op.dest.text, op.dest.bit);
    else AsmBcfBanked(op.dest.text, op.dest.bit);
}

void MulCTT(const Operation& op) { BitTimesConstantToBit(op.right, op.left.text, op); }
void MulTCT(const Operation& op) { BitTimesConstantToBit(op.left, op.right.text, op); }

// Each byte of a word gated by the bit.
void GatedWord(const std::string& word, const OperationOperand& bit, const std::string& D) {
    Gated(word, bit);
    AsmMovwf(D);
    Gated(ByteName(word, 1), bit);
    AsmMovwf(ByteName(D, 1));
}

void MulTWW(const Operation& op) { GatedWord(op.right.text, op.left, op.dest.text); }
void MulWTW(const Operation& op) { GatedWord(op.left.text, op.right, op.dest.text); }

void GatedConstantWord(const std::string& K, const OperationOperand& bit, const std::string& D) {
    const uint32_t kw = ConstantValue(K) & 0xFFFF;
    GatedConstant(kw & 0xFF, bit);
    AsmMovwf(D);
    GatedConstant(kw >> 8, bit);
    AsmMovwf(ByteName(D, 1));
}

void MulCTW(const Operation& op) { GatedConstantWord(op.left.text, op.right, op.dest.text); }
void MulTCW(const Operation& op) { GatedConstantWord(op.right.text, op.left, op.dest.text); }

// DH += the low byte of W x K1, where W holds the byte that K1 multiplies:
// for K1 = 1 that byte itself.
void AddHighPartialProduct(uint32_t k1, const std::string& D) {
    if (k1 > 1) {
        AsmMullw(Decimal(k1));
        MoveToW("PRODL");
    }
    AsmAddwf(ByteName(D, 1), ToF);
}

// The routine forms.
void MulByRoutine32(const Operation& op) {
    CallMult32x32(op);
    StoreFrom32("QM_SV0", op);
}

void MulByRoutine16(const Operation& op) {
    CallMult16x16(op);
    MoveWToBit(op.dest.text, op.dest.bit);
}

// The `bytes` low bytes of L doubled into D, through a cleared carry.
void Double(const std::string& L, const std::string& D, int bytes) {
    AsmClrc();
    const bool inPlace = SameVariable(D, L);
    for (int k = 0; k < bytes; ++k) {
        if (inPlace) {
            AsmRlcf(ByteName(D, k), ToF);
        } else {
            AsmRlcf(ByteName(L, k), ToW);
            AsmMovwf(ByteName(D, k));
        }
    }
}

// A byte times a constant: K0, Kw or K picks the shape by the result's width.

void MulBCA(const Operation& op) {
    ProductWithConstant(op.left.text, ConstantByte(op.right.text, 0));
    MoveToW("PRODL");
}

void MulBCB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k0 = ConstantByte(op.right.text, 0);
    if (k0 == 0) AsmClrf(D);
    else if (k0 == 1) Move8(L, D);
    else if (k0 == 2) Double(L, D, 1);
    else {
        ProductWithConstant(L, k0);
        Movff("PRODL", D);
    }
}

void MulBCT(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k0 = ConstantByte(op.right.text, 0);
    if (k0 == 0) {
        MoveConstToBit("0", D, op.dest.bit);
    } else if (k0 == 1) {
        Move8ToBit(L, D, op.dest.bit);
    } else {
        ProductWithConstant(L, k0);
        Move8ToBit("PRODL", D, op.dest.bit);
    }
}

void MulBCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t kw = ConstantValue(op.right.text) & 0xFFFF, k0 = kw & 0xFF, k1 = kw >> 8;
    if (kw == 0) {
        AsmClrf(D);
        AsmClrf(ByteName(D, 1));
    } else if (kw == 1) {
        Move8To16(L, D);
    } else if (kw <= 255) {
        ProductWithConstant(L, kw);
        ProductToWord(D);
    } else if (kw == 256 || kw == 512) {
        Movff(L, ByteName(D, 1));
        AsmClrf(D);
        if (kw == 512) {
            AsmClrc();
            AsmRlcf(ByteName(D, 1), ToF);
        }
    } else {
        ProductWithConstant(L, k0);
        ProductToWord(D);
        AddHighPartialProduct(k1, D);  // W still holds L
    }
}

void MulBCD(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(op.right.text);
    switch (k) {
    case 0: MoveConst32("0", D); return;
    case 1: Move8To32(L, D); return;
    case 2:
        AsmClrc();
        AsmRlcf(L, ToW);
        AsmMovwf(D);
        AsmClrf(ByteName(D, 1));
        AsmRlcf(ByteName(D, 1), ToF);
        AsmClrf(ByteName(D, 2));
        AsmClrf(ByteName(D, 3));
        return;
    case 256:
    case 512:
        AsmClrf(ByteName(D, 3));
        AsmClrf(ByteName(D, 2));
        if (k == 256) {
            MoveToW(L);
            AsmMovwf(ByteName(D, 1));
            AsmClrf(D);
            return;
        }
        Movff(L, ByteName(D, 1));
        AsmClrf(D);
        AsmClrc();
        AsmRlcf(ByteName(D, 1), ToF);
        AsmRlcf(ByteName(D, 2), ToF);
        return;
    case 1024:
    case 2048:
    case 4096:
    case 8192:
        ProductWithConstant(L, k / 256);
        Movff("PRODL", ByteName(D, 1));
        Movff("PRODH", ByteName(D, 2));
        AsmClrf(ByteName(D, 3));
        AsmClrf(D);
        return;
    default:
        if (k <= 255) {
            ProductWithConstant(L, k);
            ProductToDword(D);
        } else {
            MulByRoutine32(op);
        }
    }
}

// A word times a constant into a word. Every shape but the last reads each
// byte of L before it writes D's byte at the same address, so D = L needs
// no copy; the moves name D as their source then, the same register.
void MulWCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t kw = ConstantValue(op.right.text) & 0xFFFF, k0 = kw & 0xFF, k1 = kw >> 8;
    const bool inPlace = SameVariable(D, L);
    const std::string& source = inPlace ? D : L;
    switch (kw) {
    case 0:
        AsmClrf(D);
        AsmClrf(ByteName(D, 1));
        return;
    case 1: Move16(L, D); return;
    case 2: Double(L, D, 2); return;
    case 4:
        Double(L, D, 2);
        Double(D, D, 2);
        return;
    case 128:
        AsmRrcf(ByteName(L, 1), ToW);
        AsmRrcf(L, ToW);
        AsmMovwf(ByteName(D, 1));
        AsmClrf(D);
        AsmRrcf(D, ToF);
        return;
    case 256:
    case 512:
        Movff(source, ByteName(D, 1));
        AsmClrf(D);
        if (kw == 512) {
            AsmClrc();
            AsmRlcf(ByteName(D, 1), ToF);
        }
        return;
    case 1024:
    case 2048:
    case 8192:
    case 16384:
        ProductWithConstant(L, kw / 256);
        Movff("PRODL", ByteName(D, 1));
        AsmClrf(D);
        return;
    case 4096:
        AsmSwapf(L, ToW);
        AsmAndlw("240");
        AsmMovwf(ByteName(D, 1));
        AsmClrf(D);
        return;
    case 32768:
        AsmRrcf(source, ToW);
        AsmRrcf(ByteName(D, 1), ToF);
        AsmMovlw("128");
        AsmAndwf(ByteName(D, 1), ToF);
        AsmClrf(D);
        return;
    default: break;
    }
    if (kw <= 255) {
        ProductWithConstant(ByteName(L, 1), kw);
        Movff("PRODL", ByteName(D, 1));
        ProductWithConstant(L, kw);
        Movff("PRODL", D);
        MoveToW("PRODH");
        AsmAddwf(ByteName(D, 1), ToF);
        return;
    }
    // D's bytes are written before L's high byte is read: an L at D's
    // address is copied to QM_SV0 first.
    std::string low = L, high = ByteName(L, 1);
    if (inPlace) {
        Movff(ByteName(D, 1), "QM_SV0H");
        MoveToW(D);
        AsmMovwf("QM_SV0");
        low = "QM_SV0";
        high = "QM_SV0H";
    } else {
        MoveToW(L);
    }
    AsmMullw(Decimal(k0));
    ProductToWord(D);
    ProductWithConstant(high, k0);
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, 1), ToF);
    MoveToW(low);
    AddHighPartialProduct(k1, D);
}

// L x R = (LH x R + L x RH) x 256 + L x R of the low bytes, modulo 2^16.
// When D is an operand, that operand is copied to QM_SV0 first, so that no
// operand byte is read after D's byte at its address has been written.
void MulWWW(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool intoLeft = SameVariable(D, L);
    if (!intoLeft && !SameVariable(D, R)) {
        Product(L, R);
        ProductToWord(D);
        Product(ByteName(L, 1), R);
        MoveToW("PRODL");
        AsmAddwf(ByteName(D, 1), ToF);
        Product(L, ByteName(R, 1));
        MoveToW("PRODL");
        AsmAddwf(ByteName(D, 1), ToF);
        return;
    }
    const std::string& other = intoLeft ? R : L;
    const bool square = SameVariable(other, D);
    const std::string o = square ? "QM_SV0" : other, oh = square ? "QM_SV0H" : ByteName(other, 1);
    MoveToW(ByteName(D, 1));
    AsmMovwf("QM_SV0H");
    MoveToW(D);
    AsmMovwf("QM_SV0");
    AsmMulwf(o);
    ProductToWord(D);
    Product("QM_SV0H", o);
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, 1), ToF);
    Product("QM_SV0", oh);
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, 1), ToF);
}

// L the byte, R the word. RH is read after DH is written, so an R at D's
// address has its high byte copied to QM_SV0 first.
std::string WordHighByteBeforeWrite(const std::string& R, const std::string& D) {
    if (!SameVariable(D, R)) return ByteName(R, 1);
    Movff(ByteName(R, 1), "QM_SV0");
    return "QM_SV0";
}

void MulBWW(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text;
    const std::string high = WordHighByteBeforeWrite(R, D);
    Product(op.left.text, R);
    ProductToWord(D);
    AsmMulwf(high);
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, 1), ToF);
}

void MulBWD(const Operation& op) {
    const std::string &R = op.right.text, &D = op.dest.text;
    const std::string high = WordHighByteBeforeWrite(R, D);
    Product(op.left.text, R);
    ProductToWord(D);
    AsmClrf(ByteName(D, 2));
    AsmMulwf(high);
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, 1), ToF);
    MoveToW("PRODH");
    AsmAddwfc(ByteName(D, 2), ToF);
    AsmClrf(ByteName(D, 3));
}

// The byte factor of a dword times a byte: a variable R (mulwf) or a
// constant K (mullw).
struct ByteFactor {
    const std::string* variable;
    uint32_t k;

    void ToW() const {
        if (variable) MoveToW(*variable);
        else MovlwValue(k);
    }
    void MultiplyW() const {
        if (variable) AsmMulwf(*variable);
        else AsmMullw(Decimal(k));
    }
};

// The factor times the four bytes of L. In place it goes from the top byte
// down, so that each byte is read before it is written.
void DwordTimesByte(const std::string& L, const ByteFactor& factor, const std::string& D) {
    if (SameVariable(D, L)) {
        MoveToW(ByteName(D, 3));
        factor.MultiplyW();
        Movff("PRODL", ByteName(D, 3));
        for (int k = 2; k >= 0; --k) {
            MoveToW(ByteName(D, k));
            factor.MultiplyW();
            Movff("PRODL", ByteName(D, k));
            MoveToW("PRODH");
            AsmAddwf(ByteName(D, k + 1), ToF);
            if (k == 2) continue;
            MovlwValue(0);
            for (int j = k + 2; j <= 3; ++j) AsmAddwfc(ByteName(D, j), ToF);
        }
        return;
    }
    factor.ToW();
    AsmMulwf(ByteName(L, 2));
    Movff("PRODL", ByteName(D, 2));
    Movff("PRODH", ByteName(D, 3));
    AsmMulwf(ByteName(L, 3));
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, 3), ToF);
    factor.ToW();
    AsmMulwf(L);
    ProductToWord(D);
    AsmMulwf(ByteName(L, 1));
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, 1), ToF);
    MoveToW("PRODH");
    AsmAddwfc(ByteName(D, 2), ToF);
    MovlwValue(0);
    AsmAddwfc(ByteName(D, 3), ToF);
}

void MulDBD(const Operation& op) { DwordTimesByte(op.left.text, {&op.right.text, 0}, op.dest.text); }

void MulDCD(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(op.right.text);
    const bool inPlace = SameVariable(D, L);
    const std::string& source = inPlace ? D : L;
    switch (k) {
    case 0: MoveConst32("0", D); return;
    case 1: Move32(L, D); return;
    case 2: Double(L, D, 4); return;
    case 4:
        Double(L, D, 4);
        Double(D, D, 4);
        return;
    case 256:
        for (int j = 3; j >= 1; --j) Movff(ByteName(source, j - 1), ByteName(D, j));
        AsmClrf(D);
        return;
    case 512:
        // The cleared carry survives the moves up to the first rlcf.
        AsmClrc();
        if (inPlace) {
            for (int j = 3; j >= 1; --j) Movff(ByteName(D, j - 1), ByteName(D, j));
            AsmClrf(D);
            for (int j = 1; j <= 3; ++j) AsmRlcf(ByteName(D, j), ToF);
            return;
        }
        AsmClrf(D);
        for (int j = 1; j <= 3; ++j) {
            AsmRlcf(ByteName(L, j - 1), ToW);
            AsmMovwf(ByteName(D, j));
        }
        return;
    case 65536:
        Movff(ByteName(source, 1), ByteName(D, 3));
        Movff(source, ByteName(D, 2));
        AsmClrf(D);
        AsmClrf(ByteName(D, 1));
        return;
    default:
        if (k <= 255) DwordTimesByte(L, {nullptr, k}, D);
        else MulByRoutine32(op);
    }
}

// A constant 0 or 1 times a word or dword into a dword needs no routine.
void ConstantTimesToDword(const Operation& op, const std::string& K, const std::string& variable, bool dword) {
    const uint32_t k = ConstantValue(K);
    if (k == 0) MoveConst32("0", op.dest.text);
    else if (k == 1 && dword) Move32(variable, op.dest.text);
    else if (k == 1) Move16To32(variable, op.dest.text);
    else MulByRoutine32(op);
}

void MulCWD(const Operation& op) { ConstantTimesToDword(op, op.left.text, op.right.text, false); }
void MulWCD(const Operation& op) { ConstantTimesToDword(op, op.right.text, op.left.text, false); }
void MulCDD(const Operation& op) { ConstantTimesToDword(op, op.left.text, op.right.text, true); }

void MulConstants(const Operation& op) {
    FoldConstants(op, [](uint32_t a, uint32_t b) { return a * b; });
}

constexpr Route kFold = Own(MulConstants);
constexpr Route k32 = Own(MulByRoutine32);
constexpr Route k16 = Own(MulByRoutine16);

// By operand pair; results A, B, T, W, D.
const RouteRow kMultiplicationRoutes[] = {
    {"BB", {Own(MulBB), Own(MulBB), Own(MulBB), Own(MulBB), Own(MulBBD)}},
    {"BC", {Own(MulBCA), Own(MulBCB), Own(MulBCT), Own(MulBCW), Own(MulBCD)}},
    {"BT", {Own(GateLeftByRight), Own(GateLeftByRight), Own(GateLeftByRight), Own(GateLeftByRight), k32}},
    {"BW", {Own(MulBWToByte), Own(MulBWToByte), k16, Own(MulBWW), Own(MulBWD)}},
    {"BD", {As("BWA"), As("BWB"), As("BWT"), As("BWW"), k32}},
    {"CB", {Mirror, Mirror, Mirror, Mirror, Mirror}},
    {"CC", {kFold, kFold, kFold, kFold, kFold}},
    {"CT", {Own(GateConstantByRight), Own(GateConstantByRight), Own(MulCTT), Own(MulCTW), k32}},
    {"CW", {Mirror, Mirror, k16, Mirror, Own(MulCWD)}},
    {"CD", {As("CWA"), As("CWB"), As("CWT"), As("CWW"), Own(MulCDD)}},
    {"TB", {Own(GateRightByLeft), Own(GateRightByLeft), Own(GateRightByLeft), Own(GateRightByLeft), k32}},
    {"TC", {Own(GateConstantByLeft), Own(GateConstantByLeft), Own(MulTCT), Own(MulTCW), k32}},
    {"TT", {Own(MulTT), Own(MulTT), Own(MulTTT), Own(MulTT), k32}},
    {"TW", {Own(GateRightByLeft), Own(GateRightByLeft), Own(GateRightByLeft), Own(MulTWW), k32}},
    {"TD", {k32, k32, k32, k32, k32}},
    {"WB", {As("BBA"), Swapped("BWB"), As("BBT"), Swapped("BWW"), Swapped("BWD")}},
    {"WC", {As("BCA"), As("BCB"), k16, Own(MulWCW), Own(MulWCD)}},
    {"WT", {Own(GateLeftByRight), Own(GateLeftByRight), Own(GateLeftByRight), Own(MulWTW), k32}},
    {"WW", {As("BBA"), As("BBB"), As("BBT"), Own(MulWWW), k32}},
    {"WD", {As("WWA"), As("WWB"), As("WWT"), As("WWW"), k32}},
    {"DB", {As("WBA"), As("WBB"), Swapped("WBT"), Swapped("BDW"), Own(MulDBD)}},
    {"DC", {As("WCA"), As("WCB"), As("WCT"), As("WCW"), Own(MulDCD)}},
    {"DT", {k32, k32, k32, k32, k32}},
    {"DW", {As("WWA"), As("WWB"), As("WWT"), As("WWW"), k32}},
    {"DD", {As("WWA"), As("WWB"), As("WWT"), As("WWW"), k32}},
};

}  // namespace

void IntMul(const Operation& op) { RunRoute("IntMul", kMultiplicationRoutes, op); }
