// LESSE, GTRE, LESS and GTR #SIGNED_<L><R>: jump to the label when the
// relation holds between the operands read as two's-complement values,
// else fall through. Two variables are compared by the borrow of their
// difference corrected by their signs; a constant by the operand's sign
// first and then, within one sign, by unsigned byte arithmetic. In relative
// branch mode some byte shapes use the compare-and-skip instructions.
//
// Notation of the shapes (the operands A and B, the label L):
//   J(s, X, b)     jump to L when bit b of X is s
//   Jp(s, X, b)    the same to the shape's local label P
//   SkipIfNonNegative(X), SkipIfNegative(X)   branch to P by X's sign bit
//   End            P's line, then the default bank; EndR P's line alone
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "expressions/integer_conventions.h"
#include "expressions/signed_maths.h"
#include "expressions/signed_support.h"
#include "statements/comparisons.h"

#include <vector>

namespace {

// The bytes of a value (low first).
uint32_t KByte(int64_t value, int k) { return ByteOf(static_cast<uint32_t>(value), k); }

// X - the constant's bytes with the borrow running up (movlw, subwf, then
// movlw, subwfb per byte): C is set when X >= the constant, unsigned.
void SubtractConstant(const std::string& X, int64_t value, int width) {
    for (int k = 0; k < width; ++k) {
        MovlwValue(KByte(value, k));
        (k == 0 ? AsmSubwf : AsmSubwfb)(ByteName(X, k), ToW);
    }
}

// The jumps of one shape: to the statement's label and to the local label
// P, which is drawn when first used. P's line alone (EndR) keeps the bank
// of the code before it; where a jump to P comes from another bank, the
// default bank is selected after P after all.
class Jumps {
public:
    explicit Jumps(const std::string& label) : label_(label) {}

    const std::string& P() {
        if (local_.empty()) local_ = NewSignedLabel('C');
        return local_;
    }
    // P as the target of a jump from the current bank.
    const std::string& ToP() {
        arrivals_.push_back(Asm.CurrentBank);
        return P();
    }
    void J(uint8_t sense, const std::string& reg, int bit) { BitJump(sense, reg, bit, label_); }
    void Jp(uint8_t sense, const std::string& reg, int bit) {
        BitJump(sense, reg, bit, P());
        ToP();
    }
    void SkipIfNonNegative(const std::string& X) {
        AsmBtfssBanked(X, 7);
        AsmBra(ToP());
    }
    void SkipIfNegative(const std::string& X) {
        AsmBtfscBanked(X, 7);
        AsmBra(ToP());
    }
    // X - the constant, then the jump to L when the carry is `carry` (set:
    // X >= the constant, unsigned).
    void CompareConstant(const std::string& X, int64_t value, int width, uint8_t carry) {
        SubtractConstant(X, value, width);
        J(carry, "STATUS", 0);
    }
    void Goto() { GotoLabel(label_); }
    void End() {
        EmitLine(P());
        ForceResetBank();
    }
    void EndR() {
        EmitLine(P());
        if (ArriveInOtherBanks()) ForceResetBank();
    }
    // P's line, then the default bank.
    void EndRThenResetBank() {
        EmitLine(P());
        (ArriveInOtherBanks() ? ForceResetBank : ResetBank)();
    }
    const std::string& L() const { return label_; }

private:
    bool ArriveInOtherBanks() const {
        for (uint32_t bank : arrivals_)
            if (bank != Asm.CurrentBank) return true;
        return false;
    }

    std::string label_, local_;
    std::vector<uint32_t> arrivals_;
};

bool Relative() { return Driver.RelativeBranchMode == 1; }

std::string Text(int64_t value) { return std::to_string(value); }

// The constant of a form at the form's width, as a signed value.
int64_t SignedConstant(const std::string& text, int width) {
    const uint32_t v = ConstantValue(text);
    if (width == 1) return static_cast<int8_t>(v & 0xFF);
    if (width == 2) return static_cast<int16_t>(v & 0xFFFF);
    return static_cast<int32_t>(v);
}

// Two variables: the borrow of minuend - subtrahend, corrected by the top
// bytes' signs, leaves N set exactly when subtrahend <= minuend.
void SignedDifference(const std::string& minuend, const std::string& subtrahend, const SignedOperands& o) {
    const int width = o.form.left;
    for (int k = 0; k < width; ++k) {
        MoveToW(ByteName(subtrahend, k));
        (k == 0 ? AsmSubwf : AsmSubwfb)(ByteName(minuend, k), ToW);
    }
    MoveToW(ByteName(o.A, width - 1));
    AsmXorwf(ByteName(o.B, width - 1), ToW);
    AsmSkpnc();
    AsmXorlw("128");
}

void LessEVariables(const SignedOperands& o) {
    SignedDifference(o.B, o.A, o);
    BitJump(1, "STATUS", 4, o.D);
}

void GtrEVariables(const SignedOperands& o) {
    SignedDifference(o.A, o.B, o);
    BitJump(1, "STATUS", 4, o.D);
}

void LessVariables(const SignedOperands& o) {
    SignedDifference(o.A, o.B, o);
    BitJump(0, "STATUS", 4, o.D);
}

// A <= k, bytes.
void LessEByteConstant(const SignedOperands& o) {
    const std::string& A = o.A;
    const int64_t k = SignedConstant(o.B, 1);
    Jumps j(o.D);
    if (k == 0) {
        j.J(1, A, 7);
        AsmMovf(A, ToF);
        j.J(1, "STATUS", 2);
    } else if (k > 0 && Relative()) {
        j.J(1, A, 7);
        AsmMovlw(Text(k));
        AsmCpfsgt(A);
        j.Goto();
        ResetBank();
    } else if (k > 0) {
        j.J(1, A, 7);
        AsmMovlw(Text(k + 1));
        AsmSubwf(A, ToW);
        j.J(0, "STATUS", 0);
    } else if (k == -1) {
        j.J(1, A, 7);
    } else if (k == -2 && Relative()) {
        j.Jp(0, A, 7);
        AsmIncfsz(A, ToW);
        j.Goto();
        j.EndR();
    } else if (k == -2) {
        j.Jp(0, A, 7);
        AsmMovlw("255");
        AsmSubwf(A, ToW);
        j.J(0, "STATUS", 0);
        j.End();
    } else if (Relative()) {
        j.SkipIfNonNegative(A);
        MovlwValue(KByte(k, 0));
        AsmCpfsgt(A);
        j.Goto();
        j.EndRThenResetBank();
    } else {
        j.SkipIfNonNegative(A);
        MovlwValue(KByte(k + 1, 0));
        AsmSubwf(A, ToW);
        j.J(0, "STATUS", 0);
        j.End();
    }
}

// k <= B, bytes.
void LessEConstantByte(const SignedOperands& o) {
    const std::string& Bv = o.B;
    const int64_t k = SignedConstant(o.A, 1);
    Jumps j(o.D);
    if (k == 0) {
        j.J(0, Bv, 7);
    } else if (k == 1 && Relative()) {
        j.SkipIfNegative(Bv);
        AsmTstfsz(Bv);
        j.Goto();
        j.EndR();
    } else if (k > 0) {
        j.SkipIfNegative(Bv);
        AsmMovlw(Text(k));
        AsmSubwf(Bv, ToW);
        j.J(1, "STATUS", 0);
        j.End();
    } else if (k == -1) {
        j.J(0, Bv, 7);
        if (Relative()) {
            AsmInfsnz(Bv, ToW);
            j.Goto();
        } else {
            AsmIncf(Bv, ToW);
            j.J(1, "STATUS", 2);
        }
    } else {
        j.J(0, Bv, 7);
        MovlwValue(KByte(k, 0));
        if (Relative()) {
            AsmCpfslt(Bv);
            j.Goto();
        } else {
            AsmSubwf(Bv, ToW);
            j.J(1, "STATUS", 0);
        }
    }
}

// A < k, bytes. A < -128 never holds: nothing is written for it outside
// relative branch mode.
void LessByteConstant(const SignedOperands& o) {
    const std::string& A = o.A;
    const int64_t k = SignedConstant(o.B, 1);
    Jumps j(o.D);
    if (k == 0) {
        j.J(1, A, 7);
    } else if (k > 0 && Relative()) {
        j.J(1, A, 7);
        AsmMovlw(Text(k - 1));
        AsmCpfsgt(A);
        j.Goto();
        ResetBank();
    } else if (k > 0) {
        j.J(1, A, 7);
        MoveToW(A);
        AsmSublw(Text(k - 1));
        j.J(1, "STATUS", 0);
    } else if (k == -1 && Relative()) {
        j.Jp(0, A, 7);
        AsmIncfsz(A, ToW);
        j.Goto();
        j.EndR();
    } else if (Relative()) {
        j.SkipIfNonNegative(A);
        AsmMovlw(k == -128 ? "127" : Text(KByte(k, 0) - 1));
        AsmCpfsgt(A);
        j.Goto();
        j.EndR();
    } else if (k > -128) {
        MoveToW(A);
        AsmXorlw("128");
        AsmSublw(Text((KByte(k, 0) ^ 128) - 1));
        j.J(1, "STATUS", 0);
    }
}

// k < B, bytes.
void LessConstantByte(const SignedOperands& o) {
    const std::string& Bv = o.B;
    const int64_t k = SignedConstant(o.A, 1);
    Jumps j(o.D);
    if (k == -1) {
        j.J(0, Bv, 7);
    } else if (k == 0 && Relative()) {
        j.SkipIfNegative(Bv);
        AsmTstfsz(Bv);
        j.Goto();
        j.EndR();
    } else if (k > 0 && Relative()) {
        j.SkipIfNegative(Bv);
        AsmMovlw(Text(k + 1));
        AsmCpfslt(Bv);
        j.Goto();
        j.EndR();
    } else if (k >= 0) {
        j.SkipIfNegative(Bv);
        MoveToW(Bv);
        AsmSublw(Text(k));
        j.J(0, "STATUS", 0);
        j.End();
    } else if (Relative()) {
        j.J(0, Bv, 7);
        AsmMovlw(Text(k + 1));
        AsmCpfslt(Bv);
        j.Goto();
    } else {
        MoveToW(Bv);
        AsmXorlw("128");
        AsmSublw(Text(KByte(k, 0) ^ 128));
        j.J(0, "STATUS", 0);
    }
}

// A <= k, words.
void LessEWordConstant(const SignedOperands& o) {
    const std::string &A = o.A, AH = ByteName(A, 1);
    const int64_t k = SignedConstant(o.B, 2);
    Jumps j(o.D);
    if (k == -1) {
        j.J(1, AH, 7);
    } else if (k == 0) {
        j.J(1, AH, 7);
        MoveToW(A);
        AsmIorwf(AH, ToW);
        j.J(1, "STATUS", 2);
    } else if (k == 255) {
        j.J(1, AH, 7);
        AsmMovf(AH, ToF);
        j.J(1, "STATUS", 2);
    } else if (k > 0 && k < 255) {
        j.J(1, AH, 7);
        AsmMovf(AH, ToF);
        AsmBnz(j.ToP());
        MoveToW(A);
        AsmSublw(Text(KByte(k, 0)));
        j.J(1, "STATUS", 0);
        j.End();
    } else if (k > 255) {
        j.J(1, AH, 7);
        MoveToW(AH);
        AsmSublw(Text(KByte(k, 1)));
        AsmBnc(j.ToP());
        j.J(0, "STATUS", 2);
        MoveToW(A);
        AsmSublw(Text(KByte(k, 0)));
        j.J(1, "STATUS", 0);
        j.End();
    } else {
        j.Jp(0, AH, 7);
        j.CompareConstant(A, k + 1, 2, 0);
        j.End();
    }
}

// k <= B, words.
void LessEConstantWord(const SignedOperands& o) {
    const std::string &Bv = o.B, BH = ByteName(Bv, 1);
    const int64_t k = SignedConstant(o.A, 2);
    Jumps j(o.D);
    if (k == 0) {
        j.J(0, BH, 7);
    } else if (k > 0 && k <= 255) {
        j.SkipIfNegative(BH);
        if (Relative() && k < 255) {
            MoveToW(BH);
            j.J(0, "STATUS", 2);
            AsmMovlw(Text(k));
            AsmCpfslt(Bv);
            j.Goto();
            j.EndR();
        } else if (Relative()) {
            AsmMovf(BH, ToF);
            j.J(0, "STATUS", 2);
            AsmInfsnz(Bv, ToW);
            j.Goto();
            j.EndR();
        } else {
            AsmMovf(BH, ToF);
            j.J(0, "STATUS", 2);
            MoveToW(Bv);
            AsmSublw(Text(k - 1));
            j.J(0, "STATUS", 0);
            j.End();
        }
    } else if (k > 255) {
        j.SkipIfNegative(BH);
        j.CompareConstant(Bv, k, 2, 1);
        j.End();
    } else {
        j.J(0, BH, 7);
        j.CompareConstant(Bv, k, 2, 1);
    }
}

// A < k, words.
void LessWordConstant(const SignedOperands& o) {
    const std::string &A = o.A, AH = ByteName(A, 1);
    const int64_t k = SignedConstant(o.B, 2);
    Jumps j(o.D);
    if (k < 0) {
        j.SkipIfNonNegative(AH);
        j.CompareConstant(A, k, 2, 0);
        j.End();
        return;
    }
    j.J(1, AH, 7);
    if (k == 0) return;
    if (k >= 256 && KByte(k, 0) == 0) {
        MoveToW(AH);
        AsmSublw(Text(KByte(k, 1) - 1));
        j.J(1, "STATUS", 0);
        return;
    }
    j.CompareConstant(A, k, 2, 0);
}

// k < B, words.
void LessConstantWord(const SignedOperands& o) {
    const std::string &Bv = o.B, BH = ByteName(Bv, 1);
    const int64_t k = SignedConstant(o.A, 2);
    Jumps j(o.D);
    if (k == -1) {
        j.J(0, BH, 7);
        return;
    }
    if (k < -1) {
        j.J(0, BH, 7);
        j.CompareConstant(Bv, k + 1, 2, 1);
        return;
    }
    if (k == 0) {
        j.SkipIfNegative(BH);
        MoveToW(Bv);
        AsmIorwf(BH, ToW);
        j.J(0, "STATUS", 2);
        j.End();
        return;
    }
    j.Jp(1, BH, 7);
    if (k == 254 || k == 255) {
        AsmMovf(BH, ToF);
        j.J(0, "STATUS", 2);
    }
    if (k == 254) {
        AsmIncf(Bv, ToW);
        j.J(1, "STATUS", 2);
        j.CompareConstant(Bv, 255, 2, 1);
    } else if (k != 255 && KByte(k, 0) == 255) {
        MovlwValue(KByte(k, 1) + 1);
        AsmSubwf(BH, ToW);
        j.J(1, "STATUS", 0);
    } else if (k != 255) {
        j.CompareConstant(Bv, k + 1, 2, 1);
    }
    j.End();
}

// A <= k, dwords.
void LessEDwordConstant(const SignedOperands& o) {
    const std::string &A = o.A, AHHH = ByteName(A, 3);
    const int64_t k = SignedConstant(o.B, 4);
    Jumps j(o.D);
    if (k >= -1) {
        j.J(1, AHHH, 7);
        if (k >= 0) CondJump_LEDC(A, Text(k), j.L());
        return;
    }
    j.SkipIfNonNegative(AHHH);
    j.CompareConstant(A, k + 1, 4, 0);
    j.End();
}

// k <= B, dwords.
void LessEConstantDword(const SignedOperands& o) {
    const std::string &Bv = o.B, BHHH = ByteName(Bv, 3);
    const int64_t k = SignedConstant(o.A, 4);
    Jumps j(o.D);
    if (k == 0) {
        j.J(0, BHHH, 7);
    } else if (k > 0) {
        j.SkipIfNegative(BHHH);
        CondJump_LECD(Text(k), Bv, j.L());
        j.End();
    } else {
        j.J(0, BHHH, 7);
        j.CompareConstant(Bv, k, 4, 1);
    }
}

// A < k, dwords: a positive k byte by byte from the top.
void LessDwordConstant(const SignedOperands& o) {
    const std::string& A = o.A;
    const int64_t k = SignedConstant(o.B, 4);
    Jumps j(o.D);
    if (k < 0) {
        j.Jp(0, ByteName(A, 3), 7);
        j.CompareConstant(A, k, 4, 0);
        j.End();
        return;
    }
    j.J(1, ByteName(A, 3), 7);
    if (k == 0) return;
    for (int i = 3; i >= 1; --i) {
        MovlwValue(KByte(k, i));
        AsmSubwf(ByteName(A, i), ToW);
        j.J(0, "STATUS", 0);
        j.Jp(0, "STATUS", 2);
    }
    MovlwValue(KByte(k, 0));
    AsmSubwf(A, ToW);
    j.J(0, "STATUS", 0);
    j.End();
}

// A > k, dwords. P is drawn first and placed last, whether used or not.
void GtrDwordConstant(const SignedOperands& o) {
    const std::string &A = o.A, AH = ByteName(A, 1), AHH = ByteName(A, 2), AHHH = ByteName(A, 3);
    const int64_t k = SignedConstant(o.B, 4);
    Jumps j(o.D);
    j.P();
    if (k >= 0) j.SkipIfNegative(AHHH);
    else j.J(0, AHHH, 7);
    // Z clear after ORing the bytes from `from` up: A has bits above them.
    auto upperBytesSet = [&](int from) {
        MoveToW(ByteName(A, from));
        for (int i = from + 1; i <= 3; ++i) AsmIorwf(ByteName(A, i), ToW);
        j.J(0, "STATUS", 2);
    };
    const uint32_t k0 = KByte(k, 0);
    if (k == 0) {
        upperBytesSet(0);
    } else if (k > 0 && k < 255) {
        upperBytesSet(1);
        AsmMovlw(Text(k + 1));
        AsmSubwf(A, ToW);
        j.J(1, "STATUS", 0);
    } else if (k == 255) {
        upperBytesSet(2);
        AsmMovf(AH, ToF);
        j.J(0, "STATUS", 2);
    } else if (k > 255 && k < 65535) {
        upperBytesSet(2);
        if (k0 == 255) {
            MovlwValue(KByte(k, 1) + 1);
            AsmSubwf(AH, ToW);
        } else {
            SubtractConstant(A, k + 1, 2);
        }
        j.J(1, "STATUS", 0);
    } else if (k == 65535) {
        AsmMovf(AHHH, ToF);
        j.J(0, "STATUS", 2);
        AsmMovf(AHH, ToF);
        j.J(0, "STATUS", 2);
    } else if (k == 16777215) {
        AsmMovf(AHHH, ToF);
        j.J(0, "STATUS", 2);
    } else if (k == 134217727) {
        AsmMovlw("8");
        AsmSubwf(AHHH, ToW);
        j.J(1, "STATUS", 0);
    } else if (k0 != 255) {
        j.CompareConstant(A, k + 1, 4, 1);
    } else {
        for (int i = 3; i >= 1; --i) {
            MoveToW(ByteName(A, i));
            AsmSublw(Text(KByte(k, i)));
            j.J(0, "STATUS", 0);
            AsmBnz(j.ToP());
        }
        MoveToW(A);
        AsmSublw("255");
        j.J(0, "STATUS", 0);
    }
    j.End();
}

}  // namespace

// A relation without a shape of its own is its mirror with the operands
// exchanged: a > b is b < a, a >= b is b <= a.
// The operand texts, as the statement compiler passes them.
using Arg = const std::string&;

void LessESigned_0808(Arg a, Arg b, Arg l) { RunSigned({"", {1, 1, 0}, LessEVariables}, a, b, l); }
void LessESigned_08CV(Arg a, Arg b, Arg l) { RunSigned({"", {1, 0, 0}, LessEByteConstant}, a, b, l); }
void LessESigned_CV08(Arg a, Arg b, Arg l) { RunSigned({"", {0, 1, 0}, LessEConstantByte}, a, b, l); }
void LessESigned_1616(Arg a, Arg b, Arg l) { RunSigned({"", {2, 2, 0}, LessEVariables}, a, b, l); }
void LessESigned_16CV(Arg a, Arg b, Arg l) { RunSigned({"", {2, 0, 0}, LessEWordConstant}, a, b, l); }
void LessESigned_CV16(Arg a, Arg b, Arg l) { RunSigned({"", {0, 2, 0}, LessEConstantWord}, a, b, l); }
void LessESigned_3232(Arg a, Arg b, Arg l) { RunSigned({"", {4, 4, 0}, LessEVariables}, a, b, l); }
void LessESigned_32CV(Arg a, Arg b, Arg l) { RunSigned({"", {4, 0, 0}, LessEDwordConstant}, a, b, l); }
void LessESigned_CV32(Arg a, Arg b, Arg l) { RunSigned({"", {0, 4, 0}, LessEConstantDword}, a, b, l); }
void GtrESigned_0808(Arg a, Arg b, Arg l) { RunSigned({"", {1, 1, 0}, GtrEVariables}, a, b, l); }
void GtrESigned_08CV(Arg a, Arg b, Arg l) { RunSigned({"", {0, 1, 0}, LessEConstantByte}, b, a, l); }
void GtrESigned_CV08(Arg a, Arg b, Arg l) { RunSigned({"", {1, 0, 0}, LessEByteConstant}, b, a, l); }
void GtrESigned_1616(Arg a, Arg b, Arg l) { RunSigned({"", {2, 2, 0}, GtrEVariables}, a, b, l); }
void GtrESigned_16CV(Arg a, Arg b, Arg l) { RunSigned({"", {0, 2, 0}, LessEConstantWord}, b, a, l); }
void GtrESigned_CV16(Arg a, Arg b, Arg l) { RunSigned({"", {2, 0, 0}, LessEWordConstant}, b, a, l); }
void GtrESigned_3232(Arg a, Arg b, Arg l) { RunSigned({"", {4, 4, 0}, GtrEVariables}, a, b, l); }
void GtrESigned_32CV(Arg a, Arg b, Arg l) { RunSigned({"", {0, 4, 0}, LessEConstantDword}, b, a, l); }
void GtrESigned_CV32(Arg a, Arg b, Arg l) { RunSigned({"", {4, 0, 0}, LessEDwordConstant}, b, a, l); }
void LessSigned_0808(Arg a, Arg b, Arg l) { RunSigned({"", {1, 1, 0}, LessVariables}, a, b, l); }
void LessSigned_08CV(Arg a, Arg b, Arg l) { RunSigned({"", {1, 0, 0}, LessByteConstant}, a, b, l); }
void LessSigned_CV08(Arg a, Arg b, Arg l) { RunSigned({"", {0, 1, 0}, LessConstantByte}, a, b, l); }
void LessSigned_1616(Arg a, Arg b, Arg l) { RunSigned({"", {2, 2, 0}, LessVariables}, a, b, l); }
void LessSigned_16CV(Arg a, Arg b, Arg l) { RunSigned({"", {2, 0, 0}, LessWordConstant}, a, b, l); }
void LessSigned_CV16(Arg a, Arg b, Arg l) { RunSigned({"", {0, 2, 0}, LessConstantWord}, a, b, l); }
void LessSigned_3232(Arg a, Arg b, Arg l) { RunSigned({"", {4, 4, 0}, LessVariables}, a, b, l); }
void LessSigned_32CV(Arg a, Arg b, Arg l) { RunSigned({"", {4, 0, 0}, LessDwordConstant}, a, b, l); }
void LessSigned_CV32(Arg a, Arg b, Arg l) { RunSigned({"", {4, 0, 0}, GtrDwordConstant}, b, a, l); }
void GtrSigned_0808(Arg a, Arg b, Arg l) { RunSigned({"", {1, 1, 0}, LessVariables}, b, a, l); }
void GtrSigned_08CV(Arg a, Arg b, Arg l) { RunSigned({"", {0, 1, 0}, LessConstantByte}, b, a, l); }
void GtrSigned_CV08(Arg a, Arg b, Arg l) { RunSigned({"", {1, 0, 0}, LessByteConstant}, b, a, l); }
void GtrSigned_1616(Arg a, Arg b, Arg l) { RunSigned({"", {2, 2, 0}, LessVariables}, b, a, l); }
void GtrSigned_16CV(Arg a, Arg b, Arg l) { RunSigned({"", {0, 2, 0}, LessConstantWord}, b, a, l); }
void GtrSigned_CV16(Arg a, Arg b, Arg l) { RunSigned({"", {2, 0, 0}, LessWordConstant}, b, a, l); }
void GtrSigned_3232(Arg a, Arg b, Arg l) { RunSigned({"", {4, 4, 0}, LessVariables}, b, a, l); }
void GtrSigned_32CV(Arg a, Arg b, Arg l) { RunSigned({"", {4, 0, 0}, GtrDwordConstant}, a, b, l); }
void GtrSigned_CV32(Arg a, Arg b, Arg l) { RunSigned({"", {4, 0, 0}, LessDwordConstant}, b, a, l); }
