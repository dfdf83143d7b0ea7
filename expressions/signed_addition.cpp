// ADD#SIGNED_<L><R>_<W>: signed addition of bytes, words, dwords and
// constants. A result no wider than the narrower operand is the unsigned
// sum and goes to the integer addition; a wider one extends each operand
// by its sign while the carry runs up through the destination's bytes.
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/sign_extension.h"
#include "expressions/integer_conventions.h"
#include "expressions/signed_maths.h"
#include "expressions/signed_support.h"

namespace {

const SignFamily& F = kSignedAddition;

// Byte k of D := the sign byte of X + the literal + the carry.
void AddIntoSign(uint32_t literal, const std::string& X, const std::string& Dk) {
    ChainIntoSign(F, AsmAddwfc, literal, X, Dk);
}

void AddBytes(const SignedOperands& o) {
    if (SameVariable(o.A, o.D)) {
        MoveToW(o.B);
        AsmAddwf(o.A, ToF);
        return;
    }
    MoveToW(o.A);
    AsmAddwf(o.B, ToW);
    AsmMovwf(o.D);
}

void AddByteConstant(const SignedOperands& o) {
    const uint32_t k0 = ConstantByte(o.B, 0);
    if (SameVariable(o.A, o.D)) {
        if (k0 == 1) AsmIncf(o.A, ToF);
        if (k0 <= 1) return;
        MovlwValue(k0);
        AsmAddwf(o.A, ToF);
        return;
    }
    if (k0 == 0) {
        Move8(o.A, o.D);
        return;
    }
    if (k0 == 1) {
        AsmIncf(o.A, ToW);
    } else {
        MovlwValue(k0);
        AsmAddwf(o.A, ToW);
    }
    AsmMovwf(o.D);
}

// The sum of the low bytes into D's low byte.
void AddLowBytes(const SignedOperands& o) {
    MoveToW(o.B);
    AsmAddwf(o.A, ToW);
    AsmMovwf(o.D);
}

// The byte sum, then DH = the two sign bytes + the carry. DH takes the sign
// of A by a skip only where A and DH share a bank.
void AddBytesInto16(const SignedOperands& o) {
    AddLowBytes(o);
    SignToW(o.B);
    SignInto(F, o.A, ByteName(o.D, 1));
    AsmAddwfc(ByteName(o.D, 1), ToF);
}

void AddBytesInto32(const SignedOperands& o) {
    AddBytesInto16(o);
    FillWithSign(ByteName(o.D, 1), {ByteName(o.D, 2), ByteName(o.D, 3)});
}

// The constant's low word K16, added as the 16-bit value it is: 200 adds
// 200, as every other signed opcode reads a constant, and -56 adds -56.
void AddByteConstantInto16(const SignedOperands& o) {
    const uint32_t k16 = ConstantValue(o.B) & 0xFFFF;
    const std::string DH = ByteName(o.D, 1);
    if (k16 == 0) {
        Move8(o.A, o.D);
        SignInto(F, o.A, DH);
        return;
    }
    if (k16 == 1) {
        AsmIncf(o.A, ToW);
    } else {
        MovlwValue(ByteOf(k16, 0));
        AsmAddwf(o.A, ToW);
    }
    AsmMovwf(o.D);
    AddIntoSign(ByteOf(k16, 1), o.A, DH);
}

// K as an unsigned 32-bit value (a negative constant is above 255).
void AddWordConstantInto32(const SignedOperands& o) {
    const uint32_t k = ConstantValue(o.B);
    const std::string &A = o.A, &D = o.D;
    const std::string AH = ByteName(A, 1);
    if (k == 0) {
        Move8(A, D);
        Move8(AH, ByteName(D, 1));
        SignInto(F, AH, ByteName(D, 2));
        DecrementInto(F, ByteName(D, 2), ByteName(D, 3));
        return;
    }
    if (k == 1) {
        AsmIncf(A, ToW);
    } else {
        MovlwValue(ByteOf(k, 0));
        AsmAddwf(A, ToW);
    }
    AsmMovwf(D);
    MovlwValue(ByteOf(k, 1));
    AsmAddwfc(AH, ToW);
    AsmMovwf(ByteName(D, 1));
    if (k <= 255) {
        MovlwValue(0);
        SignInto(F, AH, ByteName(D, 2));
        AsmAddwfc(ByteName(D, 2), ToF);
        DecrementInto(F, ByteName(D, 2), ByteName(D, 3));
        return;
    }
    AddIntoSign(ByteOf(k, 2), AH, ByteName(D, 2));
    AddIntoSign(ByteOf(k, 3), AH, ByteName(D, 3));
}

// A result no wider than the narrower operand: the integer code.
void Unsigned(const SignedOperands& o) { ForwardToInteger(IntAdd, o); }

void AddWordsInto32(const SignedOperands& o) {
    SignExtend_1632(o.A, "QM_SV2");
    SignExtend_1632(o.B, "QM_SV3");
    Unsigned({"QM_SV2", "QM_SV3", o.D, {4, 4, 4}});
}

// The same with the constant as the first operand of the integer addition.
void UnsignedConstantFirst(const SignedOperands& o) {
    ForwardToInteger(IntAdd, {o.B, o.A, o.D, {o.form.right, o.form.left, o.form.dest}});
}

const SignedOpcode kAdditionRows[] = {
    {"ADD#SIGNED_0808_08", {1, 1, 1}, AddBytes},
    {"ADD#SIGNED_08CV_08", {1, 0, 1}, AddByteConstant},
    {"ADD#SIGNED_0808_16", {1, 1, 2}, AddBytesInto16, true},
    {"ADD#SIGNED_08CV_16", {1, 0, 2}, AddByteConstantInto16, true},
    {"ADD#SIGNED_0808_32", {1, 1, 4}, AddBytesInto32, true},
    {"ADD#SIGNED_08CV_32", {1, 0, 4}, AddByteConstantInto32, true},
    {"ADD#SIGNED_1616_08", {2, 2, 1}, AddLowBytes},
    {"ADD#SIGNED_16CV_08", {2, 0, 1}, UnsignedConstantFirst},
    {"ADD#SIGNED_1616_16", {2, 2, 2}, Unsigned},
    {"ADD#SIGNED_16CV_16", {2, 0, 2}, UnsignedConstantFirst},
    {"ADD#SIGNED_1616_32", {2, 2, 4}, AddWordsInto32},
    {"ADD#SIGNED_16CV_32", {2, 0, 4}, AddWordConstantInto32, true},
    {"ADD#SIGNED_3232_08", {4, 4, 1}, Unsigned},
    {"ADD#SIGNED_32CV_08", {4, 0, 1}, Unsigned},
    {"ADD#SIGNED_3232_16", {4, 4, 2}, Unsigned},
    {"ADD#SIGNED_32CV_16", {4, 0, 2}, Unsigned},
    {"ADD#SIGNED_3232_32", {4, 4, 4}, Unsigned},
    {"ADD#SIGNED_32CV_32", {4, 0, 4}, Unsigned},
};

}  // namespace

// K as a signed 32-bit value: the bytes above the constant's own width add
// its sign byte, and the bytes above the sum's width copy the sign of the
// byte below them.
void AddByteConstantInto32(const SignedOperands& o) {
    const uint32_t k = ConstantValue(o.B);
    const int32_t s = static_cast<int32_t>(k);
    const std::string &A = o.A, &D = o.D;
    if (k == 0) {
        Move8(A, D);
        EmitSignExtend8To32(A, D);
        return;
    }
    // The low byte. A low byte 1 is an incf (which sets the carry as the
    // addition would) except in the widest case; a low byte 0 is added as
    // any other, since a plain copy would leave a stale carry for DH.
    const bool shortcut = s >= -8388607 && s <= 8388607 && (s < -127 || s > 127);
    if (k == 1 || (shortcut && ByteOf(k, 0) == 1)) {
        AsmIncf(A, ToW);
    } else {
        MovlwValue(ByteOf(k, 0));
        AsmAddwf(A, ToW);
    }
    AsmMovwf(D);
    auto signOf = [&](int bit) { return (k >> bit) & 1 ? 255u : 0u; };
    if (s >= -127 && s <= 127) {
        AddIntoSign(signOf(7), A, ByteName(D, 1));
        FillWithSign(ByteName(D, 1), {ByteName(D, 2), ByteName(D, 3)});
    } else if (s >= -32767 && s <= 32767) {
        AddIntoSign(ByteOf(k, 1), A, ByteName(D, 1));
        AddIntoSign(signOf(15), A, ByteName(D, 2));
        DecrementInto(F, ByteName(D, 2), ByteName(D, 3));
    } else if (s >= -8388607 && s <= 8388607) {
        AddIntoSign(ByteOf(k, 1), A, ByteName(D, 1));
        AddIntoSign(ByteOf(k, 2), A, ByteName(D, 2));
        AddIntoSign(signOf(23), A, ByteName(D, 3));
    } else {
        for (int j = 1; j <= 3; ++j) AddIntoSign(ByteOf(k, j), A, ByteName(D, j));
    }
}

std::span<const SignedOpcode> SignedAdditionRows() { return kAdditionRows; }
