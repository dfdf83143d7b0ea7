// DIV#SIGNED_<L><R>_<W> and MOD#SIGNED_<L><R>_<W>: every form loads its
// operands into one of the three signed division routines, calls it, and
// stores the quotient or the remainder, extended by its sign into a wider
// destination. The routines truncate the quotient toward zero and give the
// remainder of the magnitudes, never negative.
//
// A routine's quotient of the minimum over -1 (-128 / -1 at 8 bits) is the
// minimum again, its magnitude cut to the routine's width. Where the
// destination is wider, its upper bytes take the sign of the true quotient
// instead: the quotient's top bit AND the routine's sign flag (set when the
// operands' signs differ). The divisor -1 is the only one that can give it.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "asmout/sign_extension.h"
#include "expressions/integer_conventions.h"
#include "expressions/signed_maths.h"
#include "expressions/signed_support.h"

#include <algorithm>

namespace {

enum class Divider : uint8_t { S8x8, S16x16, S32x32 };

// The routine at the width at which a form divides: that of its operands,
// except that a constant dividend over a byte and a word divided into a
// dword take the next wider routine (the byte or word divisor extended).
Divider DividerFor(const SignedForm& f) {
    const int width = std::max(f.left, f.right);
    if (width == 4) return Divider::S32x32;
    if (width == 2) return f.dest == 4 && f.right != 0 ? Divider::S32x32 : Divider::S16x16;
    if (f.left == 0 && f.dest > 1) return f.dest == 2 ? Divider::S16x16 : Divider::S32x32;
    return Divider::S8x8;
}

// An operand into a routine's register of `regWidth` bytes: a constant at
// that width, a narrower variable extended by its sign.
void LoadOperand(const std::string& text, int width, const std::string& reg, int regWidth) {
    if (width == 0) {
        (regWidth == 2 ? MoveConst16 : MoveConst32)(text, reg);
    } else if (width == regWidth) {
        (regWidth == 2 ? Move16 : Move32)(text, reg);
    } else if (width == 1) {
        Move8(text, reg);
        (regWidth == 2 ? EmitSignExtend8To16 : EmitSignExtend8To32)(text, reg);
    } else {
        SignExtend_1632(text, reg);
    }
}

// W / PRODH: the divisor first, since its load may pass through W. A byte
// constant divisor is its low byte, except into a dword, where it keeps its
// text.
void CallDivide8(const SignedOperands& o) {
    NeedDivS8x8();
    if (o.form.right == 0) MoveConst8(o.form.dest == 4 ? o.B : Decimal(ConstantByte(o.B, 0)), "PRODH");
    else Move8(o.B, "PRODH");
    if (o.form.left == 0) LoadW(o.A);
    else MoveToW(o.A);
    CallRoutine("QM_DIV_S_8X8");
}

void CallDivide16(const SignedOperands& o) {
    NeedDivS16x16();
    LoadOperand(o.A, o.form.left, "QM_SV4", 2);
    LoadOperand(o.B, o.form.right, "QM_SV2", 2);
    CallRoutine("QM_DIV_S_16X16");
}

void CallDivide32(const SignedOperands& o) {
    NeedSdvd32x32();
    LoadOperand(o.A, o.form.left, "QM_SV0", 4);
    LoadOperand(o.B, o.form.right, "QM_SV2", 4);
    CallRoutine("QM_SDVD32x32");
}

// The divisor may be -1: a variable, or a constant whose low byte or word
// (as the routine reads it) is all ones.
bool MayDivideByMinusOne(const SignedOperands& o, uint32_t mask) {
    return o.form.right != 0 || (ConstantValue(o.B) & mask) == mask;
}

// W = the quotient byte.
void StoreQuotient8(const SignedOperands& o) {
    const std::string& D = o.D;
    if (o.form.dest == 1) {
        StoreW(D);
        return;
    }
    // The sign flag keeps bit 7 only where the quotient's is set too.
    const bool minusOne = MayDivideByMinusOne(o, 0xFF);
    if (minusOne) AsmAndwf("QM_SV0H", ToF);
    const std::string& sign = minusOne ? "QM_SV0H" : D;
    if (o.form.dest == 2) {
        MoveWTo16(D);
        EmitSignExtend8To16(sign, D);
    } else {
        MoveWTo32(D);
        EmitSignExtend8To32(sign, D);
    }
}

void StoreRemainder8(const SignedOperands& o) {
    const std::string& D = o.D;
    switch (o.form.dest) {
    case 1: Move8("QM_SV1", D); return;
    case 2:
        Move8To16("QM_SV1", D);
        EmitSignExtend8To16(D, D);
        return;
    default:
        Move8To32("QM_SV1", D);
        EmitSignExtend8To32(D, D);
        return;
    }
}

// W = the quotient's low byte, QM_SV0:QM_SV0H the quotient.
void StoreQuotient16(const SignedOperands& o) {
    const std::string& D = o.D;
    if (o.form.dest == 1) {
        StoreW(D);
    } else if (o.form.dest == 2) {
        StoreWAndHigh("QM_SV0", D);
    } else if (MayDivideByMinusOne(o, 0xFFFF)) {
        // The sign flag PRODH keeps bit 7 only where the quotient's is set.
        MoveToW("QM_SV0H");
        AsmAndwf("PRODH", ToF);
        Move16("QM_SV0", D);
        FillWithSign("PRODH", {ByteName(D, 2), ByteName(D, 3)});
    } else {
        Move16("QM_SV0", D);
        EmitSignExtend16To32(D, D);
    }
}

void StoreRemainder16(const SignedOperands& o) {
    const std::string& D = o.D;
    if (o.form.dest == 1) {
        Move8("QM_SV1", D);
        return;
    }
    Move16("QM_SV1", D);
    if (o.form.dest == 4) EmitSignExtend16To32(D, D);
}

// QM_SV5 the quotient, QM_SV3 the remainder: as many bytes as D holds.
void StoreResult32(const std::string& result, const SignedOperands& o) {
    (o.form.dest == 1 ? Move32To8 : o.form.dest == 2 ? Move32To16 : Move32)(result, o.D);
}
void StoreQuotient32(const SignedOperands& o) { StoreResult32("QM_SV5", o); }
void StoreRemainder32(const SignedOperands& o) { StoreResult32("QM_SV3", o); }

// Each routine: its call with the operands loaded, and the stores of its
// quotient and its remainder, in the order of Divider.
const struct {
    void (*call)(const SignedOperands&);
    void (*quotient)(const SignedOperands&);
    void (*remainder)(const SignedOperands&);
} kDividers[] = {
    {CallDivide8, StoreQuotient8, StoreRemainder8},
    {CallDivide16, StoreQuotient16, StoreRemainder16},
    {CallDivide32, StoreQuotient32, StoreRemainder32},
};

void Quotient(const SignedOperands& o) {
    const auto& divider = kDividers[static_cast<int>(DividerFor(o.form))];
    divider.call(o);
    divider.quotient(o);
}

void Remainder(const SignedOperands& o) {
    const auto& divider = kDividers[static_cast<int>(DividerFor(o.form))];
    divider.call(o);
    divider.remainder(o);
}

// A dword over 2, 4, 256, 512 or 65536 shifts instead of dividing. The
// shift rounds toward minus infinity, so a negative dividend is first
// raised by the divisor less one: the quotient is then truncated toward
// zero, as the routine's is.
void QuotientByPowerOfTwo(const SignedOperands& o, int shift) {
    const std::string& D = o.D;
    const uint32_t bias = (1u << shift) - 1;
    Move32(o.A, D);
    const std::string label = DivNewLabel();
    AsmBtfssBanked(ByteName(D, 3), 7);
    const uint32_t bankOnJump = Asm.CurrentBank;
    AsmBra(label);
    MovlwValue(ByteOf(bias, 0));
    AsmAddwf(D, ToF);
    MovlwValue(ByteOf(bias, 1));
    AsmAddwfc(ByteName(D, 1), ToF);
    if (bias > 255) AsmMovlw("0");
    AsmAddwfc(ByteName(D, 2), ToF);
    AsmAddwfc(ByteName(D, 3), ToF);
    JoinLabel(label, bankOnJump);
    // Whole bytes down, the sign into the bytes left above them.
    const int bytes = shift / 8;
    if (bytes > 0) {
        for (int j = 0; j + bytes <= 3; ++j) Move8(ByteName(D, j + bytes), ByteName(D, j));
        if (bytes == 1) FillWithSign(ByteName(D, 2), {ByteName(D, 3)});
        else FillWithSign(ByteName(D, 1), {ByteName(D, 2), ByteName(D, 3)});
    }
    // Then bit by bit, the sign entering at the top.
    for (int bit = shift % 8; bit > 0; --bit) {
        AsmRlcf(ByteName(D, 3), ToW);
        for (int j = 3; j >= 0; --j) AsmRrcf(ByteName(D, j), ToF);
    }
}

void QuotientOfDwordByConstant(const SignedOperands& o) {
    const uint32_t k = ConstantValue(o.B);
    if (k == 1) {
        Move32(o.A, o.D);
        return;
    }
    for (int shift : {1, 2, 8, 9, 16})
        if (k == 1u << shift) {
            QuotientByPowerOfTwo(o, shift);
            return;
        }
    Quotient(o);
}

const SignedOpcode kDivisionRows[] = {
    {"DIV#SIGNED_0808_08", {1, 1, 1}, Quotient},
    {"DIV#SIGNED_0808_16", {1, 1, 2}, Quotient},
    {"DIV#SIGNED_0808_32", {1, 1, 4}, Quotient},
    {"DIV#SIGNED_08CV_08", {1, 0, 1}, Quotient},
    {"DIV#SIGNED_08CV_16", {1, 0, 2}, Quotient},
    {"DIV#SIGNED_08CV_32", {1, 0, 4}, Quotient},
    {"DIV#SIGNED_CV08_08", {0, 1, 1}, Quotient},
    {"DIV#SIGNED_CV08_16", {0, 1, 2}, Quotient},
    {"DIV#SIGNED_CV08_32", {0, 1, 4}, Quotient},
    {"DIV#SIGNED_1616_08", {2, 2, 1}, Quotient},
    {"DIV#SIGNED_1616_16", {2, 2, 2}, Quotient},
    {"DIV#SIGNED_1616_32", {2, 2, 4}, Quotient},
    {"DIV#SIGNED_16CV_08", {2, 0, 1}, Quotient},
    {"DIV#SIGNED_16CV_16", {2, 0, 2}, Quotient},
    {"DIV#SIGNED_16CV_32", {2, 0, 4}, Quotient},
    {"DIV#SIGNED_CV16_08", {0, 2, 1}, Quotient},
    {"DIV#SIGNED_CV16_16", {0, 2, 2}, Quotient},
    {"DIV#SIGNED_CV16_32", {0, 2, 4}, Quotient},
    {"DIV#SIGNED_3232_08", {4, 4, 1}, Quotient},
    {"DIV#SIGNED_3232_16", {4, 4, 2}, Quotient},
    {"DIV#SIGNED_3232_32", {4, 4, 4}, Quotient},
    {"DIV#SIGNED_32CV_08", {4, 0, 1}, Quotient},
    {"DIV#SIGNED_32CV_16", {4, 0, 2}, Quotient},
    {"DIV#SIGNED_32CV_32", {4, 0, 4}, QuotientOfDwordByConstant},
    {"DIV#SIGNED_CV32_08", {0, 4, 1}, Quotient},
    {"DIV#SIGNED_CV32_16", {0, 4, 2}, Quotient},
    {"DIV#SIGNED_CV32_32", {0, 4, 4}, Quotient},
    {"MOD#SIGNED_0808_08", {1, 1, 1}, Remainder},
    {"MOD#SIGNED_0808_16", {1, 1, 2}, Remainder},
    {"MOD#SIGNED_0808_32", {1, 1, 4}, Remainder},
    {"MOD#SIGNED_08CV_08", {1, 0, 1}, Remainder},
    {"MOD#SIGNED_08CV_16", {1, 0, 2}, Remainder},
    {"MOD#SIGNED_08CV_32", {1, 0, 4}, Remainder},
    {"MOD#SIGNED_CV08_08", {0, 1, 1}, Remainder},
    {"MOD#SIGNED_CV08_16", {0, 1, 2}, Remainder},
    {"MOD#SIGNED_CV08_32", {0, 1, 4}, Remainder},
    {"MOD#SIGNED_1616_08", {2, 2, 1}, Remainder},
    {"MOD#SIGNED_1616_16", {2, 2, 2}, Remainder},
    {"MOD#SIGNED_1616_32", {2, 2, 4}, Remainder},
    {"MOD#SIGNED_16CV_08", {2, 0, 1}, Remainder},
    {"MOD#SIGNED_16CV_16", {2, 0, 2}, Remainder},
    {"MOD#SIGNED_16CV_32", {2, 0, 4}, Remainder},
    {"MOD#SIGNED_CV16_08", {0, 2, 1}, Remainder},
    {"MOD#SIGNED_CV16_16", {0, 2, 2}, Remainder},
    {"MOD#SIGNED_CV16_32", {0, 2, 4}, Remainder},
    {"MOD#SIGNED_3232_08", {4, 4, 1}, Remainder},
    {"MOD#SIGNED_3232_16", {4, 4, 2}, Remainder},
    {"MOD#SIGNED_3232_32", {4, 4, 4}, Remainder},
    {"MOD#SIGNED_32CV_08", {4, 0, 1}, Remainder},
    {"MOD#SIGNED_32CV_16", {4, 0, 2}, Remainder},
    {"MOD#SIGNED_32CV_32", {4, 0, 4}, Remainder},
    {"MOD#SIGNED_CV32_08", {0, 4, 1}, Remainder},
    {"MOD#SIGNED_CV32_16", {0, 4, 2}, Remainder},
    {"MOD#SIGNED_CV32_32", {0, 4, 4}, Remainder},
};

}  // namespace

std::span<const SignedOpcode> SignedDivisionRows() { return kDivisionRows; }
