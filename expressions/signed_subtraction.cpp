// SUB#SIGNED_<L><R>_<W>: signed subtraction of bytes, words, dwords and
// constants. A result no wider than the narrower operand is the unsigned
// difference and goes to the integer subtraction; a wider one extends each
// operand by its sign while the borrow runs up through the destination's
// bytes. Every difference is formed as wide as the destination, so none
// wraps that the destination could hold.
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "expressions/integer_conventions.h"
#include "expressions/signed_maths.h"
#include "expressions/signed_support.h"

namespace {

const SignFamily& F = kSignedSubtraction;

// The low byte of A - B, then DH = sign(A) - sign(B) - the borrow.
void SubtractBytesInto16(const SignedOperands& o) {
    const std::string DH = ByteName(o.D, 1);
    MoveToW(o.B);
    AsmSubwf(o.A, ToW);
    AsmMovwf(o.D);
    AsmMovlw("0");
    SignInto(F, o.A, DH);
    AsmBtfscBanked(o.B, 7);
    AsmMovlw("255");
    AsmSubwfb(DH, ToF);
}

void SubtractBytesInto32(const SignedOperands& o) {
    SubtractBytesInto16(o);
    FillWithSign(ByteName(o.D, 1), {ByteName(o.D, 2), ByteName(o.D, 3)});
}

// By the constant's low word: small ones subtracted, 128 and above (the
// negative ones among them) negated and added.
void SubtractConstantFromByteInto16(const SignedOperands& o) {
    const uint32_t k16 = ConstantValue(o.B) & 0xFFFF;
    const std::string DH = ByteName(o.D, 1);
    if (k16 == 0) {
        Move8(o.A, o.D);
        EmitSignExtend8To16(o.A, o.D);
        return;
    }
    if (k16 >= 128) {
        const uint32_t n = 65536 - k16;
        MovlwValue(ByteOf(n, 0));
        AsmAddwf(o.A, ToW);
        AsmMovwf(o.D);
        ChainIntoSign(F, AsmAddwfc, ByteOf(n, 1), o.A, DH);
        return;
    }
    if (k16 == 1) {
        AsmDecf(o.A, ToW);
    } else {
        MovlwValue(k16);
        AsmSubwf(o.A, ToW);
    }
    AsmMovwf(o.D);
    ChainIntoSign(F, AsmSubwfb, 0, o.A, DH);
}

// The word difference is exact for constants that keep A - K within 16
// bits; any other constant is added negated at 32 bits.
void SubtractConstantFromByteInto32(const SignedOperands& o) {
    const uint32_t k = ConstantValue(o.B);
    const int32_t s = static_cast<int32_t>(k);
    const std::string DH = ByteName(o.D, 1);
    if (k == 0) {
        Move8(o.A, o.D);
        EmitSignExtend8To32(o.A, o.D);
        return;
    }
    if (k == 1) {
        AsmDecf(o.A, ToW);
        AsmMovwf(o.D);
        ChainIntoSign(F, AsmSubwfb, 0, o.A, DH);
        AsmBtfscBanked(DH, 7);
        AsmMovlw("255");
        AsmMovwf(ByteName(o.D, 2));
        AsmMovwf(ByteName(o.D, 3));
        return;
    }
    if (s < -32640 || s > 32639) {
        AddByteConstantInto32({o.A, std::to_string(static_cast<int32_t>(0u - k)), o.D, o.form});
        return;
    }
    SubtractConstantFromByteInto16(o);
    EmitSignExtend16To32(o.D, o.D);
}

// Bytes `from` to `to` of D := Kj - the sign byte of X - the borrow.
void ConstantMinusSign(uint32_t k, const std::string& X, const std::string& D, int from, int to) {
    for (int j = from; j <= to; ++j) ChainIntoSign(F, AsmSubfwb, ByteOf(k, j), X, ByteName(D, j));
}

void SubtractByteFromConstantInto16(const SignedOperands& o) {
    MoveToW(o.B);
    AsmSublw(Decimal(ConstantByte(o.A, 0)));
    AsmMovwf(o.D);
    ConstantMinusSign(ConstantValue(o.A), o.B, o.D, 1, 1);
}

// The word difference is exact for constants that keep K - B within 16
// bits; with any other the borrow runs on through all four bytes.
void SubtractByteFromConstantInto32(const SignedOperands& o) {
    const uint32_t k = ConstantValue(o.A);
    const int32_t s = static_cast<int32_t>(k);
    SubtractByteFromConstantInto16(o);
    if (k <= 127) {
        // W still holds K1, which is 0.
        AsmBtfscBanked(ByteName(o.D, 1), 7);
        AsmMovlw("255");
        AsmMovwf(ByteName(o.D, 2));
        AsmMovwf(ByteName(o.D, 3));
    } else if (s < -32641 || s > 32639) {
        ConstantMinusSign(k, o.B, o.D, 2, 3);
    } else {
        EmitSignExtend16To32(o.D, o.D);
    }
}

void SubtractWordsInto32(const SignedOperands& o) {
    const std::string &A = o.A, &B = o.B, &D = o.D;
    MoveToW(B);
    AsmSubwf(A, ToW);
    AsmMovwf(D);
    MoveToW(ByteName(B, 1));
    AsmSubwfb(ByteName(A, 1), ToW);
    AsmMovwf(ByteName(D, 1));
    AsmMovlw("0");
    SignInto(F, ByteName(A, 1), ByteName(D, 2));
    AsmBtfscBanked(ByteName(B, 1), 7);
    AsmMovlw("255");
    AsmSubwfb(ByteName(D, 2), ToF);
    DecrementInto(F, ByteName(D, 2), ByteName(D, 3));
}

// The low word by the constant's low word K16: a constant whose bit 15 is
// clear is subtracted, any other is negated (N = 65536 - K16) and added.
// The upper word then goes on with the same operation on the sign of A and
// the upper bytes of the 32-bit K, or of -K where it was negated.
void SubtractConstantFromWordInto32(const SignedOperands& o) {
    const std::string &A = o.A, &D = o.D;
    const std::string AH = ByteName(A, 1), DH = ByteName(D, 1);
    const uint32_t k = ConstantValue(o.B), k16 = k & 0xFFFF;
    const bool negated = (k16 & 0x8000) != 0;
    const uint32_t v = negated ? 0u - k : k;  // the 32-bit value that is added or subtracted
    const uint32_t low = negated ? 65536 - k16 : k16;
    if (low == 0) {
        Move16(A, D);
    } else {
        const uint32_t v0 = ByteOf(low, 0);
        if (v0 == 0) {
            Move8(A, D);
        } else if (v0 == 1) {
            (negated ? AsmIncf : AsmDecf)(A, ToW);
        } else if (v0 == 255 && !negated) {
            AsmIncf(A, ToW);  // A - 255 = A + 1 - 256
        } else {
            MovlwValue(v0);
            (negated ? AsmAddwf : AsmSubwf)(A, ToW);
        }
        if (v0 != 0) AsmMovwf(D);
        MovlwValue(ByteOf(low, 1));
        if (v0 == 0) (negated ? AsmAddwf : AsmSubwf)(AH, ToW);
        else (negated ? AsmAddwfc : AsmSubwfb)(AH, ToW);
        AsmMovwf(DH);
    }
    if (k == 0) {
        FillWithSign(DH, {ByteName(D, 2), ByteName(D, 3)});
        return;
    }
    const auto withCarry = negated ? AsmAddwfc : AsmSubwfb;
    if (low == 0) AsmSetc();  // the low word was copied: nothing to borrow
    if (ByteOf(v, 2) == 0 && ByteOf(v, 3) == 0) {
        ChainIntoSign(F, withCarry, 0, AH, ByteName(D, 2));
        DecrementInto(F, ByteName(D, 2), ByteName(D, 3));
        return;
    }
    ChainIntoSign(F, withCarry, ByteOf(v, 2), AH, ByteName(D, 2));
    ChainIntoSign(F, withCarry, ByteOf(v, 3), AH, ByteName(D, 3));
}

// K as an unsigned 32-bit value; -1 is the complement.
void SubtractWordFromConstantInto32(const SignedOperands& o) {
    const std::string &B = o.B, &D = o.D;
    const uint32_t k = ConstantValue(o.A);
    if (k == 0xFFFFFFFF) {
        AsmComf(B, ToW);
        AsmMovwf(D);
        AsmComf(ByteName(B, 1), ToW);
        AsmMovwf(ByteName(D, 1));
        EmitSignExtend16To32(D, D);
        return;
    }
    MoveToW(B);
    AsmSublw(Decimal(ByteOf(k, 0)));
    AsmMovwf(D);
    MovlwValue(ByteOf(k, 1));
    AsmSubfwb(ByteName(B, 1), ToW);
    AsmMovwf(ByteName(D, 1));
    if (k <= 65535) {
        ChainIntoSign(F, AsmSubfwb, 0, ByteName(B, 1), ByteName(D, 2));
        DecrementInto(F, ByteName(D, 2), ByteName(D, 3));
        return;
    }
    ConstantMinusSign(k, ByteName(B, 1), D, 2, 3);
}

// A result no wider than the narrower operand: the integer code.
void Unsigned(const SignedOperands& o) { ForwardToInteger(IntSub, o); }

const SignedOpcode kSubtractionRows[] = {
    {"SUB#SIGNED_0808_08", {1, 1, 1}, Unsigned},
    {"SUB#SIGNED_08CV_08", {1, 0, 1}, Unsigned},
    {"SUB#SIGNED_CV08_08", {0, 1, 1}, Unsigned},
    {"SUB#SIGNED_0808_16", {1, 1, 2}, SubtractBytesInto16, true},
    {"SUB#SIGNED_08CV_16", {1, 0, 2}, SubtractConstantFromByteInto16, true},
    {"SUB#SIGNED_CV08_16", {0, 1, 2}, SubtractByteFromConstantInto16, true},
    {"SUB#SIGNED_0808_32", {1, 1, 4}, SubtractBytesInto32, true},
    {"SUB#SIGNED_08CV_32", {1, 0, 4}, SubtractConstantFromByteInto32, true},
    {"SUB#SIGNED_CV08_32", {0, 1, 4}, SubtractByteFromConstantInto32, true},
    {"SUB#SIGNED_1616_08", {2, 2, 1}, Unsigned},
    {"SUB#SIGNED_16CV_08", {2, 0, 1}, Unsigned},
    {"SUB#SIGNED_CV16_08", {0, 2, 1}, Unsigned},
    {"SUB#SIGNED_1616_16", {2, 2, 2}, Unsigned},
    {"SUB#SIGNED_16CV_16", {2, 0, 2}, Unsigned},
    {"SUB#SIGNED_CV16_16", {0, 2, 2}, Unsigned},
    {"SUB#SIGNED_1616_32", {2, 2, 4}, SubtractWordsInto32, true},
    {"SUB#SIGNED_16CV_32", {2, 0, 4}, SubtractConstantFromWordInto32, true},
    {"SUB#SIGNED_CV16_32", {0, 2, 4}, SubtractWordFromConstantInto32, true},
    {"SUB#SIGNED_3232_08", {4, 4, 1}, Unsigned},
    {"SUB#SIGNED_32CV_08", {4, 0, 1}, Unsigned},
    {"SUB#SIGNED_CV32_08", {0, 4, 1}, Unsigned},
    {"SUB#SIGNED_3232_16", {4, 4, 2}, Unsigned},
    {"SUB#SIGNED_32CV_16", {4, 0, 2}, Unsigned},
    {"SUB#SIGNED_CV32_16", {0, 4, 2}, Unsigned},
    {"SUB#SIGNED_3232_32", {4, 4, 4}, Unsigned},
    {"SUB#SIGNED_32CV_32", {4, 0, 4}, Unsigned},
    {"SUB#SIGNED_CV32_32", {0, 4, 4}, Unsigned},
};

}  // namespace

std::span<const SignedOpcode> SignedSubtractionRows() { return kSubtractionRows; }
