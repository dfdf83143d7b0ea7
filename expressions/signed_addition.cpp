// ADD#SIGNED_<L><R>_<W>: signed addition of bytes, words, dwords and
// constants. A result no wider than the narrower operand is the unsigned
// sum and goes to the integer addition; a wider one extends each operand
// by its sign while the carry runs up through the destination's bytes.
#include "asmout/byte_moves.h"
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
    SignInto(F, o.A, Byte(o.D, 1));
    AsmAddwfc(Byte(o.D, 1), ToF);
}

void AddBytesInto32(const SignedOperands& o) {
    AddBytesInto16(o);
    FillWithSign(Byte(o.D, 1), {Byte(o.D, 2), Byte(o.D, 3)});
}

// The constant's low word K16, added as the 16-bit value it is: 200 adds
// 200, as every other signed opcode reads a constant, and -56 adds -56.
void AddByteConstantInto16(const SignedOperands& o) {
    const uint32_t k16 = ConstantValue(o.B) & 0xFFFF;
    const std::string DH = Byte(o.D, 1);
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
        AddIntoSign(signOf(7), A, Byte(D, 1));
        FillWithSign(Byte(D, 1), {Byte(D, 2), Byte(D, 3)});
    } else if (s >= -32767 && s <= 32767) {
        AddIntoSign(ByteOf(k, 1), A, Byte(D, 1));
        AddIntoSign(signOf(15), A, Byte(D, 2));
        DecrementInto(F, Byte(D, 2), Byte(D, 3));
    } else if (s >= -8388607 && s <= 8388607) {
        AddIntoSign(ByteOf(k, 1), A, Byte(D, 1));
        AddIntoSign(ByteOf(k, 2), A, Byte(D, 2));
        AddIntoSign(signOf(23), A, Byte(D, 3));
    } else {
        for (int j = 1; j <= 3; ++j) AddIntoSign(ByteOf(k, j), A, Byte(D, j));
    }
}

// K as an unsigned 32-bit value (a negative constant is above 255).
void AddWordConstantInto32(const SignedOperands& o) {
    const uint32_t k = ConstantValue(o.B);
    const std::string &A = o.A, &D = o.D;
    const std::string AH = Byte(A, 1);
    if (k == 0) {
        Move8(A, D);
        Move8(AH, Byte(D, 1));
        SignInto(F, AH, Byte(D, 2));
        DecrementInto(F, Byte(D, 2), Byte(D, 3));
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
    AsmMovwf(Byte(D, 1));
    if (k <= 255) {
        MovlwValue(0);
        SignInto(F, AH, Byte(D, 2));
        AsmAddwfc(Byte(D, 2), ToF);
        DecrementInto(F, Byte(D, 2), Byte(D, 3));
        return;
    }
    AddIntoSign(ByteOf(k, 2), AH, Byte(D, 2));
    AddIntoSign(ByteOf(k, 3), AH, Byte(D, 3));
}

void AddWordsInto32(const SignedOperands& o) {
    SignExtend_1632(o.A, "QM_SV2");
    SignExtend_1632(o.B, "QM_SV3");
    AddSigned_3232_32("QM_SV2", "QM_SV3", o.D);
}

}  // namespace

// The operand texts, as the statement compiler passes them.
using Arg = const std::string&;

void AddSigned_0808_08(Arg a, Arg b, Arg d) { RunSigned("0808_08", AddBytes, {a, b, d}); }
void AddSigned_08CV_08(Arg a, Arg b, Arg d) { RunSigned("08CV_08", AddByteConstant, {a, b, d}); }
void AddSigned_0808_16(Arg a, Arg b, Arg d) { RunSigned("0808_16", AddBytesInto16, {a, b, d}, true); }
void AddSigned_08CV_16(Arg a, Arg b, Arg d) { RunSigned("08CV_16", AddByteConstantInto16, {a, b, d}, true); }
void AddSigned_0808_32(Arg a, Arg b, Arg d) { RunSigned("0808_32", AddBytesInto32, {a, b, d}, true); }
void AddSigned_08CV_32(Arg a, Arg b, Arg d) { RunSigned("08CV_32", AddByteConstantInto32, {a, b, d}, true); }
void AddSigned_1616_08(Arg a, Arg b, Arg d) { RunSigned("1616_08", AddLowBytes, {a, b, d}); }
void AddSigned_16CV_08(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "CWB", b, a, d); }
void AddSigned_1616_16(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "WWW", a, b, d); }
void AddSigned_16CV_16(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "CWW", b, a, d); }
void AddSigned_1616_32(Arg a, Arg b, Arg d) { RunSigned("1616_32", AddWordsInto32, {a, b, d}); }
void AddSigned_16CV_32(Arg a, Arg b, Arg d) { RunSigned("16CV_32", AddWordConstantInto32, {a, b, d}, true); }
void AddSigned_3232_08(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "DDB", a, b, d); }
void AddSigned_32CV_08(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "DCB", a, b, d); }
void AddSigned_3232_16(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "DDW", a, b, d); }
void AddSigned_32CV_16(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "DCW", a, b, d); }
void AddSigned_3232_32(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "DDD", a, b, d); }
void AddSigned_32CV_32(Arg a, Arg b, Arg d) { ForwardToInteger(IntAdd, "DCD", a, b, d); }
