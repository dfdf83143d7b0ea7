// Integer modulus: IntMod serves IntMod_<code> for the 125 integer codes,
// unsigned throughout. The remainder comes from the division routines:
// QM_DVD16x16 leaves it in QM_SV2 for the codes without a dword,
// QM_DIV_U_32X32 in QM_SV3 for those with one. A byte or word modulo a
// power of two is a mask; two constants are folded; most bit operands are
// refused at 16 bits.
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "driver/errors.h"
#include "expressions/integer_conventions.h"
#include "expressions/routine_calls.h"

namespace {

void RemainderIn32Bits(const Operation& op) {
    CallDivU32x32(op);
    StoreFrom32("QM_SV3", op);
}

// A constant beyond 16 bits takes the 32-bit routine, which divides by it
// exactly.
void RemainderIn16Bits(const Operation& op) {
    if (!ConstantsFit16Bits(op)) {
        RemainderIn32Bits(op);
        return;
    }
    CallDvd16x16(op);
    const std::string& D = op.dest.text;
    switch (op.ResultLetter()) {
    case 'A': MoveToW("QM_SV2"); break;
    case 'B': Move8("QM_SV2", D); break;
    case 'T': Move8ToBit("QM_SV2", D, op.dest.bit); break;
    default: Move16("QM_SV2", D); break;
    }
}

void RefuseBitOperand(const Operation&) { ReportErrorCode(52); }

// A divisor 0 folds as 1, so the remainder is 0.
void RemainderOfConstants(const Operation& op) {
    FoldConstants(op, [](uint32_t a, uint32_t b) { return a % (b ? b : 1); });
}

bool IsMaskPower(uint32_t k) { return k >= 2 && k <= 128 && (k & (k - 1)) == 0; }

// The low byte of L AND K-1 into D: in place, or through W.
void MaskByte(const std::string& L, uint32_t k, const std::string& D) {
    MovlwValue(k - 1);
    if (SameVariable(D, L)) {
        AsmAndwf(D, ToF);
        return;
    }
    AsmAndwf(L, ToW);
    AsmMovwf(D);
}

void ModBCA(const Operation& op) {
    const uint32_t k = ConstantValue(op.right.text);
    if (!IsMaskPower(k)) {
        RemainderIn16Bits(op);
        return;
    }
    MoveToW(op.left.text);
    AsmAndlw(Decimal(k - 1));
}

// The byte shapes of BCB and BCW; false when K has none.
bool ByteRemainderShape(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(op.right.text);
    if (k == 1) {
        AsmClrf(D);
    } else if (IsMaskPower(k)) {
        MaskByte(L, k, D);
    } else if (k == 256) {
        if (!SameVariable(D, L)) AsmMovff(L, D, "");
    } else {
        return false;
    }
    return true;
}

void ModBCB(const Operation& op) {
    if (!ByteRemainderShape(op)) RemainderIn16Bits(op);
}

void ModBCW(const Operation& op) {
    if (ByteRemainderShape(op)) AsmClrf(ByteName(op.dest.text, 1));
    else RemainderIn16Bits(op);
}

void ModWCA(const Operation& op) {
    switch (ConstantValue(op.right.text)) {
    case 1: AsmClrw(); break;
    case 2:
        MoveToW(op.left.text);
        AsmAndlw("1");
        break;
    default: RemainderIn16Bits(op);
    }
}

void ModWCB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(op.right.text);
    if (k == 1) {
        AsmClrf(D);
    } else if (IsMaskPower(k)) {
        MovlwValue(k - 1);
        AsmAndwf(L, ToW);
        AsmMovwf(D);
    } else {
        RemainderIn16Bits(op);
    }
}

void ModWCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(op.right.text);
    const bool inPlace = SameVariable(D, L);
    if (k == 1) {
        AsmClrf(D);
        AsmClrf(ByteName(D, 1));
    } else if (IsMaskPower(k)) {
        MaskByte(L, k, D);
        AsmClrf(ByteName(D, 1));
    } else if (k == 256) {
        if (!inPlace) AsmMovff(L, D, "");
        AsmClrf(ByteName(D, 1));
    } else if (k >= 512 && k <= 0x8000 && (k & (k - 1)) == 0) {
        // The high byte keeps its bits below K / 256.
        if (inPlace) {
            MovlwValue(k / 256 - 1);
            AsmAndwf(ByteName(D, 1), ToF);
            return;
        }
        AsmMovff(L, D, "");
        MovlwValue(k / 256 - 1);
        AsmAndwf(ByteName(L, 1), ToW);
        AsmMovwf(ByteName(D, 1));
    } else if (k == 0x10000) {
        if (inPlace) return;
        AsmMovff(L, D, "");
        AsmMovff(ByteName(L, 1), ByteName(D, 1), "");
    } else {
        RemainderIn16Bits(op);
    }
}

constexpr Route k16 = Own(RemainderIn16Bits);
constexpr Route k32 = Own(RemainderIn32Bits);
constexpr Route kFold = Own(RemainderOfConstants);
constexpr Route kRefuse = Own(RefuseBitOperand);

// By operand pair; results A, B, T, W, D. A dword divisor takes the 32-bit
// routine whatever the result, so that it divides by all 32 bits.
const RouteRow kModulusRoutes[] = {
    {"BB", {k16, k16, k16, k16, k32}},
    {"BC", {Own(ModBCA), Own(ModBCB), k16, Own(ModBCW), k32}},
    {"BT", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"BW", {k16, k16, k16, k16, k32}},
    {"BD", {k32, k32, k32, k32, k32}},
    {"CB", {k16, k16, k16, k16, k32}},
    {"CC", {kFold, kFold, kFold, kFold, kFold}},
    {"CT", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"CW", {k16, k16, k16, k16, k32}},
    {"CD", {k32, k32, k32, k32, k32}},
    {"TB", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"TC", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"TT", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"TW", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"TD", {k32, k32, k32, k32, k32}},
    {"WB", {k16, k16, k16, k16, k32}},
    {"WC", {Own(ModWCA), Own(ModWCB), k16, Own(ModWCW), k32}},
    {"WT", {k16, kRefuse, kRefuse, kRefuse, k32}},
    {"WW", {k16, k16, k16, k16, k32}},
    {"WD", {k32, k32, k32, k32, k32}},
    {"DB", {k32, k32, k32, k32, k32}},
    {"DC", {k32, k32, k32, k32, k32}},
    {"DT", {k32, k32, k32, k32, k32}},
    {"DW", {k32, k32, k32, k32, k32}},
    {"DD", {k32, k32, k32, k32, k32}},
};

}  // namespace

void IntMod(const Operation& op) { RunRoute("IntMod", kModulusRoutes, op); }
