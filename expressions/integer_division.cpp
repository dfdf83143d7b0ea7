// Integer division: IntDiv serves IntDiv_<code> for the 125 integer codes,
// unsigned throughout. Codes without a dword call QM_DVD16x16 and codes with
// one QM_DIV_U_32X32, except where a constant allows better: a constant
// divisor that is a power of two becomes rotates through a cleared carry,
// nibble swaps with a mask, left rotations whose mask keeps the top bits,
// or a short loop counted in QM_SV0; a constant dividend 0 gives 0; two
// constants are folded. A bit divisor is refused at 16 bits.
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "driver/banks.h"
#include "driver/errors.h"
#include "expressions/integer_conventions.h"
#include "expressions/routine_calls.h"

#include <bit>

namespace {

void DivideIn32Bits(const Operation& op) {
    CallDivU32x32(op);
    StoreFrom32("QM_SV5", op);
}

// A constant beyond 16 bits takes the 32-bit routine, which divides by it
// exactly.
void DivideIn16Bits(const Operation& op) {
    if (!ConstantsFit16Bits(op)) {
        DivideIn32Bits(op);
        return;
    }
    CallDvd16x16(op);
    const std::string& D = op.dest.text;
    switch (op.ResultLetter()) {
    case 'B': StoreW(D); break;
    case 'T': MoveWToBit(D, op.dest.bit); break;
    case 'W': StoreWAndHigh("QM_SV0", D); break;
    default: break;
    }
}

void RefuseBitDivisor(const Operation&) { ReportErrorCode(49); }

// A divisor 0 folds as 1.
void DivideConstants(const Operation& op) {
    FoldConstants(op, [](uint32_t a, uint32_t b) { return a / (b ? b : 1); });
}

// A constant dividend 0 gives 0 without a call.
void DivideConstantDividend(const Operation& op) {
    if (ConstantValue(op.left.text) != 0) {
        DivideIn16Bits(op);
        return;
    }
    const bool byByte = op.RightLetter() == 'B';
    switch (op.ResultLetter()) {
    case 'A':
        if (byByte) AsmClrw();
        else LoadW("0");
        break;
    case 'B': MoveConst8("0", op.dest.text); break;
    default: MoveConst16("0", op.dest.text); break;
    }
}

// `count` times a shift right of the byte D through a cleared carry.
void HalveByte(const std::string& D, int count) {
    for (int i = 0; i < count; ++i) {
        AsmClrc();
        AsmRrcf(D, ToF);
    }
}

// Bytes `bytes`-1 down to 0 of L shifted right one bit into the same bytes
// of D, the carry entering at the top.
void ShiftRightInto(const std::string& L, const std::string& D, int bytes) {
    for (int j = bytes - 1; j >= 0; --j) {
        AsmRrcf(ByteName(L, j), ToW);
        AsmMovwf(ByteName(D, j));
    }
}

// The byte's top bits moved to the bottom by rotating left through the
// carry, `rotations` times, and kept by `mask`.
void TopBitsOfByte(const std::string& D, int rotations, const char* mask) {
    for (int i = 0; i < rotations; ++i) AsmRlcf(D, ToF);
    AsmMovlw(mask);
    AsmAndwf(D, ToF);
}

// Byte divisors choose their shortcut by K up to 16 bits; a byte divided by
// 256 or more is 0, and by 0 is 0 as well.
uint32_t ByteDivisorKey(const std::string& K) {
    const uint32_t k = ConstantValue(K);
    return k > 0xFFFF ? 0 : k;
}

void DivBCA(const Operation& op) {
    const std::string& L = op.left.text;
    switch (ByteDivisorKey(op.right.text)) {
    case 0:
    case 256: AsmClrw(); break;
    case 1: MoveToW(L); break;
    case 2:
        AsmClrc();
        AsmRrcf(L, ToW);
        break;
    case 16:
        AsmSwapf(L, ToW);
        AsmAndlw("15");
        break;
    default: DivideIn16Bits(op);
    }
}

// In place the shifts work on D itself; otherwise the first step goes from
// L through W into D.
void DivBCB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const bool inPlace = SameVariable(D, L);
    const uint32_t k = ByteDivisorKey(op.right.text);
    switch (k) {
    case 0:
    case 256: AsmClrf(D); break;
    case 1: Move8(L, D); break;
    case 2:
    case 4:
    case 8: {
        const int shifts = std::countr_zero(k);
        if (inPlace) {
            HalveByte(D, shifts);
            break;
        }
        AsmClrc();
        AsmRrcf(L, ToW);
        AsmMovwf(D);
        HalveByte(D, shifts - 1);
        break;
    }
    case 16:
    case 32:
        AsmSwapf(inPlace ? D : L, ToW);
        AsmAndlw("15");
        AsmMovwf(D);
        if (k == 32) HalveByte(D, 1);
        break;
    case 64:
    case 128: {
        const int rotations = k == 64 ? 3 : 2;
        const char* mask = k == 64 ? "3" : "1";
        if (inPlace) {
            TopBitsOfByte(D, rotations, mask);
            break;
        }
        AsmRlcf(L, ToW);
        if (k == 64) AsmMovwf(D);
        TopBitsOfByte(D, rotations - 1, mask);
        break;
    }
    default: DivideIn16Bits(op);
    }
}

void DivBCW(const Operation& op) {
    DivBCB(WithCode(op, "BCB"));
    AsmClrf(ByteName(op.dest.text, 1));
}

void DivWCA(const Operation& op) {
    const std::string& L = op.left.text;
    switch (ConstantValue(op.right.text)) {
    case 0: AsmClrw(); break;
    case 1: Move16ToW(L); break;
    // The first rotation only moves LH's bit 0 into the carry.
    case 2:
        AsmRrcf(ByteName(L, 1), ToW);
        AsmRrcf(L, ToW);
        break;
    case 256: MoveToW(ByteName(L, 1)); break;
    default: DivideIn16Bits(op);
    }
}

// The loop of the word divisors 8 to 128: `count` shifts right of D's low
// byte with QM_SV0H above it, counted down in QM_SV0. The carry is not
// cleared: what it brings into the top of QM_SV0H cannot reach D within
// seven rounds.
void WordToByteLoop(const Operation& op, int count) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const std::string label = DivNewLabel();
    MoveToW(L);
    AsmMovwf(D);
    MoveToW(ByteName(L, 1));
    AsmMovwf("QM_SV0H");
    MovlwValue(count);
    AsmMovwf("QM_SV0");
    PlaceLocalLabel(label);
    AsmRrcf("QM_SV0H", ToF);
    AsmRrcf(D, ToF);
    AsmDecf("QM_SV0", ToF);
    AsmBnz(label);
}

// The power of two of K from 8 to 128 (3 to 7), else 0.
int LoopCount(uint32_t k) { return k >= 8 && k <= 128 && std::has_single_bit(k) ? std::countr_zero(k) : 0; }

// A word divided by K from 256 to 0x8000 is its high byte `high` divided
// by K / 256, into the byte D: a copy with shifts through a cleared carry,
// a nibble swap, or left rotations with a mask. `clear` (DH of a word
// destination, or none) is cleared after the copy or at the end. False
// for any other K.
bool QuotientOfHighByte(const std::string& high, uint32_t k, const std::string& D, const std::string& clear) {
    switch (k) {
    case 256:
    case 512:
    case 1024:
    case 2048:
        MoveToW(high);
        AsmMovwf(D);
        if (!clear.empty()) AsmClrf(clear);
        HalveByte(D, std::countr_zero(k) - 8);
        return true;
    case 4096:
    case 8192:
        AsmSwapf(high, ToW);
        AsmAndlw("15");
        AsmMovwf(D);
        if (k == 8192) HalveByte(D, 1);
        break;
    case 0x4000:
        AsmRlcf(high, ToW);
        AsmMovwf(D);
        TopBitsOfByte(D, 2, "3");
        break;
    case 0x8000:
        AsmRlcf(high, ToW);
        TopBitsOfByte(D, 1, "1");
        break;
    default: return false;
    }
    if (!clear.empty()) AsmClrf(clear);
    return true;
}

void DivWCB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(op.right.text);
    if (const int n = LoopCount(k)) {
        WordToByteLoop(op, n);
        return;
    }
    if (QuotientOfHighByte(ByteName(L, 1), k, D, "")) return;
    switch (k) {
    case 0: MoveConst8("0", D); break;
    case 1: Move8(L, D); break;
    case 2:
        AsmRrcf(ByteName(L, 1), ToW);
        AsmRrcf(L, ToW);
        AsmMovwf(D);
        break;
    case 4:
        AsmRrcf(ByteName(L, 1), ToW);
        AsmMovwf("QM_SV0");
        AsmRrcf(L, ToW);
        AsmMovwf(D);
        AsmRrcf("QM_SV0", ToF);
        AsmRrcf(D, ToF);
        break;
    case 0x10000: AsmClrf(D); break;
    default: DivideIn16Bits(op);
    }
}

// The word D shifted right `count` times, counted down in QM_SV0; a copy of
// L first unless in place.
void WordLoop(const Operation& op, int count, bool inPlace) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const std::string label = DivNewLabel();
    if (!inPlace) {
        MoveToW(L);
        AsmMovwf(D);
        MoveToW(ByteName(L, 1));
        AsmMovwf(ByteName(D, 1));
    }
    MovlwValue(count);
    AsmMovwf("QM_SV0");
    PlaceLocalLabel(label);
    // Each round ends in D's bank; a D whose high byte lies in another bank
    // needs DH's bank selected again at the top of the loop.
    if (!NamesInSameBank(D, ByteName(D, 1))) SetBankFor(ByteName(D, 1));
    AsmClrc();
    AsmRrcf(ByteName(D, 1), ToF);
    AsmRrcf(D, ToF);
    // In place by 64 the loop closes with decfsz over a two-word goto,
    // which the skip passes over whole.
    if (inPlace && count == 6) {
        AsmDecfsz("QM_SV0", ToF);
        AsmGoto(label);
        return;
    }
    AsmDecf("QM_SV0", ToF);
    AsmBnz(label);
}

void HalveWord(const std::string& D) {
    AsmClrc();
    AsmRrcf(ByteName(D, 1), ToF);
    AsmRrcf(D, ToF);
}

void DivWCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = ConstantValue(op.right.text);
    const bool inPlace = SameVariable(D, L);
    const std::string& X = inPlace ? D : L;
    if (const int n = LoopCount(k)) {
        WordLoop(op, n, inPlace);
        return;
    }
    if (QuotientOfHighByte(ByteName(X, 1), k, D, ByteName(D, 1))) return;
    switch (k) {
    case 0: MoveConst16("0", D); break;
    case 1: Move16(L, D); break;
    case 2:
    case 4:
        if (inPlace) {
            HalveWord(D);
        } else {
            AsmClrc();
            ShiftRightInto(L, D, 2);
        }
        if (k == 4) HalveWord(D);
        break;
    case 0x10000:
        AsmClrf(ByteName(D, 1));
        AsmClrf(D);
        break;
    default: DivideIn16Bits(op);
    }
}

void DivWCD(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    switch (ConstantValue(op.right.text)) {
    case 1: Move16To32(L, D); break;
    case 2:
        AsmClrf(ByteName(D, 3));
        AsmClrf(ByteName(D, 2));
        AsmClrc();
        ShiftRightInto(L, D, 2);
        break;
    case 256:
        AsmMovff(ByteName(L, 1), D, "");
        for (int j = 1; j <= 3; ++j) AsmClrf(ByteName(D, j));
        break;
    default: DivideIn32Bits(op);
    }
}

void DivBCD(const Operation& op) {
    switch (ConstantValue(op.right.text)) {
    case 0: MoveConst32("0", op.dest.text); break;
    case 1: Move8To32(op.left.text, op.dest.text); break;
    default: DivideIn32Bits(op);
    }
}

void DivDCA(const Operation& op) {
    switch (ConstantValue(op.right.text)) {
    case 0: LoadW("0"); break;
    case 1: Move32ToW(op.left.text); break;
    default: DivideIn32Bits(op);
    }
}

void DivDCB(const Operation& op) {
    if (ConstantValue(op.right.text) == 1) Move32To8(op.left.text, op.dest.text);
    else DivideIn32Bits(op);
}

void DivDCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    switch (const uint32_t k = ConstantValue(op.right.text)) {
    case 1: Move32To16(L, D); break;
    case 2:
        AsmRrcf(ByteName(L, 2), ToW);
        ShiftRightInto(L, D, 2);
        break;
    case 256:
    case 512:
        MoveToW(ByteName(L, 1));
        AsmMovwf(D);
        MoveToW(ByteName(L, 2));
        AsmMovwf(ByteName(D, 1));
        if (k == 256) break;
        MoveToW(ByteName(L, 3));
        AsmRrcf("WREG", ToF);
        AsmRrcf(ByteName(D, 1), ToF);
        AsmRrcf(D, ToF);
        break;
    default: DivideIn32Bits(op);
    }
}

// The four bytes of D rotated right through the carry, from the top.
void RotateDwordRight(const std::string& D) {
    for (int j = 3; j >= 0; --j) AsmRrcf(ByteName(D, j), ToF);
}

void DivDCD(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const bool inPlace = SameVariable(D, L);
    const std::string& X = inPlace ? D : L;
    switch (const uint32_t k = ConstantValue(op.right.text)) {
    case 1: Move32(L, D); break;
    case 2:
    case 4:
        // Dividing by 4 clears no carry: the mask removes what the two
        // rotations bring in at the top.
        if (k == 2) AsmClrc();
        if (inPlace) RotateDwordRight(D);
        else ShiftRightInto(L, D, 4);
        if (k == 2) break;
        RotateDwordRight(D);
        AsmMovlw("63");
        AsmAndwf(ByteName(D, 3), ToF);
        break;
    case 256:
        for (int j = 0; j <= 2; ++j) AsmMovff(ByteName(X, j + 1), ByteName(D, j), "");
        AsmClrf(ByteName(D, 3));
        break;
    case 512:
        if (inPlace) {
            for (int j = 0; j <= 2; ++j) AsmMovff(ByteName(D, j + 1), ByteName(D, j), "");
            AsmClrf(ByteName(D, 3));
            AsmClrc();
            RotateDwordRight(D);
            break;
        }
        AsmClrc();
        AsmClrf(ByteName(D, 3));
        ShiftRightInto(ByteName(L, 1), D, 3);  // L's bytes 3 to 1 into D's 2 to 0
        break;
    case 0x10000:
        AsmMovff(ByteName(X, 2), D, "");
        AsmMovff(ByteName(X, 3), ByteName(D, 1), "");
        AsmClrf(ByteName(D, 2));
        AsmClrf(ByteName(D, 3));
        break;
    default: DivideIn32Bits(op);
    }
}

constexpr Route k16 = Own(DivideIn16Bits);
constexpr Route k32 = Own(DivideIn32Bits);
constexpr Route kZeroTest = Own(DivideConstantDividend);
constexpr Route kFold = Own(DivideConstants);
constexpr Route kRefuse = Own(RefuseBitDivisor);

// By operand pair; results A, B, T, W, D. A dword divisor takes the 32-bit
// routine whatever the result, so that it divides by all 32 bits.
const RouteRow kDivisionRoutes[] = {
    {"BB", {k16, k16, k16, k16, k32}},
    {"BC", {Own(DivBCA), Own(DivBCB), k16, Own(DivBCW), Own(DivBCD)}},
    {"BT", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"BW", {k16, k16, k16, k16, k32}},
    {"BD", {k32, k32, k32, k32, k32}},
    {"CB", {kZeroTest, kZeroTest, k16, kZeroTest, k32}},
    {"CC", {kFold, kFold, kFold, kFold, kFold}},
    {"CT", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"CW", {kZeroTest, kZeroTest, k16, kZeroTest, k32}},
    {"CD", {k32, k32, k32, k32, k32}},
    {"TB", {k16, k16, k16, k16, k32}},
    {"TC", {k16, k16, k16, k16, k32}},
    {"TT", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"TW", {k16, k16, k16, k16, k32}},
    {"TD", {k32, k32, k32, k32, k32}},
    {"WB", {k16, k16, k16, k16, k32}},
    {"WC", {Own(DivWCA), Own(DivWCB), k16, Own(DivWCW), Own(DivWCD)}},
    {"WT", {kRefuse, kRefuse, kRefuse, kRefuse, k32}},
    {"WW", {k16, k16, k16, k16, k32}},
    {"WD", {k32, k32, k32, k32, k32}},
    {"DB", {k32, k32, k32, k32, k32}},
    {"DC", {Own(DivDCA), Own(DivDCB), k32, Own(DivDCW), Own(DivDCD)}},
    {"DT", {k32, k32, k32, k32, k32}},
    {"DW", {k32, k32, k32, k32, k32}},
    {"DD", {k32, k32, k32, k32, k32}},
};

}  // namespace

void IntDiv(const Operation& op) { RunRoute("IntDiv", kDivisionRoutes, op); }
