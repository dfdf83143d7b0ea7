// The exponent shortcuts of a float variable times or divided by a power of
// two (2 to 2^22, and 0.25 and 0.5 through the other operation): the
// mantissa bytes are copied (nothing in place) and the exponent byte moves
// by n. They give what the routines give for the same values: a product
// past exponent 255 is the overflow result (exponent 255, the mantissa
// cleared, the sign kept) with the overflow bit; a quotient whose exponent
// would drop to 0 or below becomes zero and sets the underflow bit. A zero
// stays zero, with no bit.
//
// The branches are relative, so nothing between a branch and its target
// may select a bank: the instructions they skip touch QM_SV7 (access RAM),
// W, or the register already selected, and D's mantissa only through
// movff, which needs no bank. A branch may land on the bank selection of
// the final store into D, which both paths then run.
#include "expressions/float_shortcuts.h"

#include "asmout/asm_state.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "expressions/float_conventions.h"
#include "expressions/integer_conventions.h"

#include <cmath>

namespace {

const char* const kStatus = "QM_SV7";
constexpr uint8_t kOverflow = 1;
constexpr uint8_t kUnderflow = 2;

// n when the value is 2^n for n from 1 to 22, else 0.
int PowerOfTwo(double v) {
    for (int n = 1; n <= 22; ++n)
        if (v == std::ldexp(1.0, n)) return n;
    return 0;
}

// Sign and mantissa, highest byte first.
void CopyMantissa(const std::string& src, const std::string& dst) {
    for (int k = 3; k >= 1; --k) Move8(ByteName(src, k), ByteName(dst, k));
}

// The overflow result in D, whose mantissa bytes are R's: the sign stays,
// the mantissa is cleared, and W holds the exponent 255 for the store.
// Only movff touches D, which selects no bank (but the fix for the movff
// errata may).
void SaturateProduct(const std::string& d) {
    AsmBsf(kStatus, kOverflow);
    AsmMovff(ByteName(d, 1), "WREG", "");
    AsmAndlw("128");
    AsmMovff("WREG", ByteName(d, 1), "");
    MovlwValue(0);
    AsmMovff("WREG", ByteName(d, 2), "");
    AsmMovff("WREG", ByteName(d, 3), "");
    MovlwValue(255);
}

// D's exponent = R's + n; past 255 the overflow result. A zero R (exponent
// 0) branches straight to the store with W = 0.
void RaiseExponent(const std::string& r, int n, const std::string& d) {
    const std::string store = FloatNewLabel();
    AsmMovf(r, ToW);
    AsmBz(store);
    AsmAddlw(std::to_string(n));
    AsmBnc(store);
    const uint32_t bankOnJump = Asm.CurrentBank;
    SaturateProduct(d);
    JoinLabel(store, bankOnJump);
    AsmMovwf(d);
}

// D's exponent = L's - n. An exponent of n or less leaves the range: it
// becomes 0 and sets the underflow bit, except a zero L, which stays zero.
void LowerExponent(const std::string& l, int n, const std::string& d) {
    AsmMovf(l, ToW);
    AsmBz("$ + 12");
    AsmAddlw(std::to_string(256 - n));  // W = L - n: a carry when L >= n, zero when L = n
    AsmBnc("$ + 4");
    AsmBnz("$ + 6");
    AsmBsf(kStatus, kUnderflow);
    MovlwValue(0);
    AsmMovwf(d);
}

}  // namespace

void FloatMul_CFF(const std::string& k, const std::string& r, const std::string& d) {
    const double v = ConstantNumber(k);
    const bool inPlace = SameVariable(r, d);
    if (v == 0.25 || v == 0.5) {
        FloatDiv_FCF(r, v == 0.25 ? "4" : "2", d);
        return;
    }
    if (v == 1.0) {
        if (!inPlace) MoveFloat(r, d);
        return;
    }
    const int n = PowerOfTwo(v);
    if (n == 0) {
        NeedFloatMultiply();
        LoadFloatConstSV5(k);
        LoadSV6(r);
        CallRoutine("QM_FLOAT_MULTIPLY");
        StoreSV5(d);
        return;
    }
    if (!inPlace) CopyMantissa(r, d);
    RaiseExponent(r, n, d);
}

void FloatDiv_FCF(const std::string& l, const std::string& k, const std::string& d) {
    const double v = ConstantNumber(k);
    const bool inPlace = SameVariable(l, d);
    if (v == 0.0) {
        MoveFloatConst32("0", d);
        return;
    }
    if (v == 0.5) {
        FloatMul_CFF("2", l, d);
        return;
    }
    const int n = PowerOfTwo(v);
    if (n == 0) {
        NeedFloatDivide();
        LoadFloatConstSV6(k);
        LoadSV5(l);
        CallRoutine("QM_FLOAT_DIVIDE");
        StoreSV5(d);
        return;
    }
    if (!inPlace) CopyMantissa(l, d);
    LowerExponent(l, n, d);
}
