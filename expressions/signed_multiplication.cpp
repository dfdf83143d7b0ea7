// MULT#SIGNED_<L><R>_<W>: signed multiplication. The hardware multiplier
// takes unsigned bytes, so it reads a negative byte X as X + 256; for each
// negative operand the other factor is subtracted from the unsigned
// product from the byte above X's own position. A product that keeps no
// more bytes than the narrower operand needs no such correction: those
// forms go to the integer multiplication or multiply the low bytes here.
// Constants count as unsigned values (255 multiplies by +255, -1 by the
// pattern of all ones), which gives the same low bytes as the signed value.
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/banks.h"
#include "driver/errors.h"
#include "expressions/integer_conventions.h"
#include "expressions/signed_maths.h"
#include "expressions/signed_support.h"
#include "library/routine_flags.h"

namespace {

const SignFamily& F = kSignedMultiplication;

std::string NewLabel() { return NewSignedLabel(F.labelKind); }

// D:DH = PRODH:PRODL.
void StoreProduct(const std::string& D) {
    Move8("PRODL", D);
    Move8("PRODH", ByteName(D, 1));
}

// W = A and PRODH:PRODL = A x K0, into D:DH.
void MultiplyByteByLiteral(const std::string& A, uint32_t k0, const std::string& D) {
    MoveToW(A);
    AsmMullw(Decimal(k0));
    StoreProduct(D);
}

// D's bytes k and k+1 += PRODH:PRODL, the carry into byte k+1.
void AddProductAt(const std::string& D, int k) {
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, k), ToF);
    MoveToW("PRODH");
    AsmAddwfc(ByteName(D, k + 1), ToF);
}

// The correction of a negative A: `literals` subtracted from D's bytes
// from `from` up, the first without a borrow.
void SubtractWhenNegative(const std::string& A, const std::string& D, int from,
                          std::initializer_list<uint32_t> literals, const std::string& label) {
    WhenNegative(F, A, label, [&] {
        int j = from;
        for (uint32_t literal : literals) {
            MovlwValue(literal);
            (j == from ? AsmSubwf : AsmSubwfb)(ByteName(D, j), ToF);
            ++j;
        }
    });
}

// Both routines sign-extend their words and fall into QM_MULT32x32.
void CallSignedMultiply(const char* entry, const std::string& D) {
    LibraryNeeded[QM_SIGN_MULT16x16] = 1;
    NeedMult32x32();
    CallRoutine(entry);
    Move32("QM_SV0", D);
}

void MultiplyBytesInto16(const SignedOperands& o) {
    const std::string &A = o.A, &B = o.B, DH = ByteName(o.D, 1);
    const std::string afterB = NewLabel(), afterA = NewLabel();
    MoveToW(A);
    AsmMulwf(B);
    StoreProduct(o.D);
    WhenNegative(F, B, afterB, [&] { AsmSubwf(DH, ToF); });  // W still holds A
    WhenNegative(F, A, afterA, [&] {
        MoveToW(B);
        AsmSubwf(DH, ToF);
    });
}

void MultiplyBytesInto32(const SignedOperands& o) {
    MultiplyBytesInto16(o);
    FillWithSign(ByteName(o.D, 1), {ByteName(o.D, 2), ByteName(o.D, 3)});
}

// By K16, the constant as an unsigned word.
void MultiplyByteByConstantInto16(const SignedOperands& o) {
    const std::string &A = o.A, &D = o.D, DH = ByteName(D, 1);
    const uint32_t k16 = ConstantValue(o.B) & 0xFFFF, k0 = ByteOf(k16, 0);
    if (k16 == 0) {
        MoveConst16("0", D);
        return;
    }
    if (k16 == 1) {
        SignInto(F, A, DH);
        Move8(A, D);
        ResetBank();
        return;
    }
    if (k16 == 256) {
        Move8(A, DH);
        MoveConst8("0", D);
        return;
    }
    if (k16 > 256 && k16 < 512 && k0 == 1) {
        MoveToW(A);
        AsmMovwf(D);
        AsmClrf(DH);
        AsmAddwf(DH, ToF);
    } else {
        MultiplyByteByLiteral(A, k0, D);
        if (k16 >= 512) {
            AsmMullw(Decimal(ByteOf(k16, 1)));
            MoveToW("PRODL");
            AsmAddwf(DH, ToF);
        } else if (k16 > 256) {
            AsmAddwf(DH, ToF);  // A x 256
        }
    }
    SubtractWhenNegative(A, D, 1, {k0}, NewLabel());
}

// By K as an unsigned 32-bit value.
void MultiplyByteByConstantInto32(const SignedOperands& o) {
    const std::string &A = o.A, &D = o.D;
    const uint32_t k = ConstantValue(o.B), k0 = ByteOf(k, 0);
    if (k == 0) {
        MoveConst32("0", D);
        return;
    }
    if (k == 1) {
        for (int j = 3; j >= 1; --j) SignInto(F, A, ByteName(D, j));
        Move8(A, D);
        return;
    }
    if (k == 256) {
        SignInto(F, A, ByteName(D, 3));
        SignInto(F, A, ByteName(D, 2));
        Move8(A, ByteName(D, 1));
        AsmClrf(D);
        return;
    }
    if (k < 256) {
        MultiplyByteByConstantInto16(o);
        FillWithSign(ByteName(D, 1), {ByteName(D, 2), ByteName(D, 3)});
        return;
    }
    if (k < 512) {
        MultiplyByteByLiteral(A, k0, D);
        AsmClrf(ByteName(D, 2));
        AsmAddwf(ByteName(D, 1), ToF);  // A x 256
        AsmMovlw("0");
        AsmAddwfc(ByteName(D, 2), ToF);
        SubtractWhenNegative(A, D, 1, {k0, 1}, NewLabel());
        DecrementInto(F, ByteName(D, 2), ByteName(D, 3));
        return;
    }
    // A x K1:K0 into D:DH:DHH and A x K3:K2 into DHH:DHHH.
    MoveToW(A);
    AsmMullw(Decimal(ByteOf(k, 2)));
    StoreProduct(ByteName(D, 2));
    AsmMullw(Decimal(ByteOf(k, 3)));
    MoveToW("PRODL");
    AsmAddwf(ByteName(D, 3), ToF);
    MultiplyByteByLiteral(A, k0, D);
    AsmMullw(Decimal(ByteOf(k, 1)));
    AddProductAt(D, 1);
    AsmMovlw("0");
    AsmAddwfc(ByteName(D, 3), ToF);
    SubtractWhenNegative(A, D, 1, {k0, ByteOf(k, 1), ByteOf(k, 2)}, NewLabel());
}

void MultiplyWordsIntoByte(const SignedOperands& o) {
    MoveToW(o.B);
    AsmMulwf(o.A);
    Move8("PRODL", o.D);
}

void MultiplyWordByConstantIntoByte(const SignedOperands& o) {
    const uint32_t k0 = ConstantByte(o.B, 0);
    if (k0 == 0) {
        MoveConst8("0", o.D);
    } else if (k0 == 1) {
        Move8(o.A, o.D);
    } else {
        MovlwValue(k0);
        AsmMulwf(o.A);
        Move8("PRODL", o.D);
    }
}

// A shifted left one bit, into D or in place.
void DoubleWord(const std::string& A, const std::string& D) {
    AsmClrc();
    if (A == D) {
        AsmRlcf(A, ToF);
        AsmRlcf(ByteName(A, 1), ToF);
        return;
    }
    AsmRlcf(A, ToW);
    AsmMovwf(D);
    AsmRlcf(ByteName(A, 1), ToW);
    AsmMovwf(ByteName(D, 1));
}

// D = A x K16 with separate variables (the low 16 bits need no sign
// correction). 8 and 128 take the form of any other byte constant, 512
// that of the constants above 511.
void MultiplyWordByConstantApart(const std::string& A, uint32_t k16, const std::string& D) {
    const std::string AH = ByteName(A, 1), DH = ByteName(D, 1);
    const uint32_t k0 = ByteOf(k16, 0), k1 = ByteOf(k16, 1);
    switch (k16) {
    case 0: MoveConst16("0", D); return;
    case 1: Move16(A, D); return;
    case 2: DoubleWord(A, D); return;
    case 4:
        DoubleWord(A, D);
        DoubleWord(D, D);
        return;
    case 256:
        Move8(A, DH);
        AsmClrf(D);
        return;
    default: break;
    }
    if (k16 < 256) {
        MovlwValue(k0);
        AsmMulwf(A);
        StoreProduct(D);
        AsmMulwf(AH);
        MoveToW("PRODL");
        AsmAddwf(DH, ToF);
        return;
    }
    if (k16 < 512 && k0 == 1) {
        Move8(A, D);
        AsmClrf(DH);
        MoveToW(AH);
    } else {
        MultiplyByteByLiteral(A, k0, D);
        MoveToW(AH);
        AsmMullw(Decimal(k0));
        MoveToW("PRODL");
    }
    AsmAddwf(DH, ToF);  // AH x K0
    MoveToW(A);
    if (k16 >= 512) {
        AsmMullw(Decimal(k1));
        MoveToW("PRODL");
    }
    AsmAddwf(DH, ToF);  // A x K1
}

// A = A x K16 in place: every partial product that reads A is formed
// before A is written (or A is kept in PRODH:PRODL).
void MultiplyWordByConstantInPlace(const std::string& A, uint32_t k16) {
    const std::string AH = ByteName(A, 1);
    const uint32_t k0 = ByteOf(k16, 0), k1 = ByteOf(k16, 1);
    switch (k16) {
    case 0: MoveConst16("0", A); return;
    case 1: return;
    case 2: DoubleWord(A, A); return;
    case 4:
        DoubleWord(A, A);
        DoubleWord(A, A);
        return;
    case 8: {
        // Three doublings in a loop counted in W. With A's bytes in two
        // banks the loop selects A's bank at its start, where it comes back.
        const std::string loop = NewLabel();
        AsmMovlw("3");
        EmitLine(loop);
        if (!NamesInSameBank(A, AH)) SetBankFor(A);
        DoubleWord(A, A);
        AsmDecfsz("WREG", ToF);
        AsmBra(loop);
        return;
    }
    case 128:
        AsmRrcf(AH, ToW);
        AsmRrcf(A, ToW);
        AsmMovwf(AH);
        AsmClrf(A);
        AsmRrcf(A, ToF);
        return;
    case 256:
        Move8(A, AH);
        AsmClrf(A);
        return;
    case 512:
        Move8(A, AH);
        AsmClrf(A);
        AsmClrc();
        AsmRlcf(AH, ToF);
        return;
    default: break;
    }
    if (k16 > 256 && k16 < 512 && k0 == 1) {
        Move8(AH, "PRODH");
        MoveToW(A);
        AsmMovwf("PRODL");
        AsmMovwf(A);
        AsmClrf(AH);
        MoveToW("PRODH");
        AsmAddwf(AH, ToF);
        MoveToW("PRODL");
        AsmAddwf(AH, ToF);
        return;
    }
    // AH x K0, and A x K1 (A itself for K1 = 1), into AH before A changes;
    // then A x K0 into both bytes.
    MoveToW(AH);
    AsmMullw(Decimal(k0));
    Move8("PRODL", AH);
    if (k16 > 256) {
        MoveToW(A);
        if (k16 >= 512) {
            AsmMullw(Decimal(k1));
            MoveToW("PRODL");
        }
        AsmAddwf(AH, ToF);
    }
    MoveToW(A);
    AsmMullw(Decimal(k0));
    Move8("PRODL", A);
    MoveToW("PRODH");
    AsmAddwf(AH, ToF);
}

void MultiplyWordByConstantInto16(const SignedOperands& o) {
    const uint32_t k16 = ConstantValue(o.B) & 0xFFFF;
    if (SameVariable(o.A, o.D)) MultiplyWordByConstantInPlace(o.A, k16);
    else MultiplyWordByConstantApart(o.A, k16, o.D);
}

void MultiplyWordsInto32(const SignedOperands& o) {
    Move16(o.A, "QM_SV0");
    Move16(o.B, "QM_SV2");
    CallSignedMultiply("QM_SIGN_MULT16x16", o.D);
}

// By K as an unsigned 32-bit value.
void MultiplyWordByConstantInto32(const SignedOperands& o) {
    const std::string &A = o.A, &D = o.D, AH = ByteName(A, 1);
    const uint32_t k = ConstantValue(o.B), k0 = ByteOf(k, 0);
    if (k == 0) {
        MoveConst32("0", D);
        return;
    }
    if (k == 1) {
        SignInto(F, AH, ByteName(D, 3));
        SignInto(F, AH, ByteName(D, 2));
        Move8(AH, ByteName(D, 1));
        Move8(A, D);
        return;
    }
    if (k == 256) {
        SignInto(F, AH, ByteName(D, 3));
        Move8(AH, ByteName(D, 2));
        Move8(A, ByteName(D, 1));
        AsmClrf(D);
        return;
    }
    if (k < 256) {
        MultiplyByteByLiteral(A, k0, D);
        AsmClrf(ByteName(D, 2));
        MoveToW(AH);
        AsmMullw(Decimal(k0));
        AddProductAt(D, 1);
        SubtractWhenNegative(AH, D, 2, {k0}, NewLabel());
        DecrementInto(F, ByteName(D, 2), ByteName(D, 3));
        return;
    }
    if (k < 512) {
        // AH x 65536 and A x 256 with A x K0, then a negative A's
        // correction K x 65536.
        MoveToW(AH);
        AsmMovwf(ByteName(D, 2));
        AsmClrf(ByteName(D, 3));
        MultiplyByteByLiteral(A, k0, D);
        MoveToW(AH);
        AsmMullw(Decimal(k0));
        AddProductAt(D, 1);
        AsmMovlw("0");
        AsmAddwfc(ByteName(D, 3), ToF);
        MoveToW(A);
        AsmAddwf(ByteName(D, 1), ToF);
        AsmMovlw("0");
        AsmAddwfc(ByteName(D, 2), ToF);
        AsmAddwfc(ByteName(D, 3), ToF);
        SubtractWhenNegative(AH, D, 2, {k0, 1}, NewLabel());
        return;
    }
    MoveConst32(o.B, "QM_SV0");
    Move16(A, "QM_SV2");
    CallSignedMultiply("QM_SIGN_MULT_NUM_16x16", D);
}

// The low 16 bits of the product of the low words.
void MultiplyDwordsInto16(const SignedOperands& o) {
    const std::string &A = o.A, &B = o.B, DH = ByteName(o.D, 1);
    MoveToW(A);
    AsmMulwf(B);
    StoreProduct(o.D);
    MoveToW(ByteName(A, 1));
    AsmMulwf(B);
    MoveToW("PRODL");
    AsmAddwf(DH, ToF);
    MoveToW(A);
    AsmMulwf(ByteName(B, 1));
    MoveToW("PRODL");
    AsmAddwf(DH, ToF);
}

// A result no wider than the narrower operand: the integer code.
void Unsigned(const SignedOperands& o) { ForwardToInteger(IntMul, o); }

const SignedOpcode kMultiplicationRows[] = {
    {"MULT#SIGNED_0808_08", {1, 1, 1}, Unsigned},
    {"MULT#SIGNED_08CV_08", {1, 0, 1}, Unsigned},
    {"MULT#SIGNED_0808_16", {1, 1, 2}, MultiplyBytesInto16, true},
    {"MULT#SIGNED_08CV_16", {1, 0, 2}, MultiplyByteByConstantInto16, true},
    {"MULT#SIGNED_0808_32", {1, 1, 4}, MultiplyBytesInto32, true},
    {"MULT#SIGNED_08CV_32", {1, 0, 4}, MultiplyByteByConstantInto32, true},
    {"MULT#SIGNED_1616_08", {2, 2, 1}, MultiplyWordsIntoByte},
    {"MULT#SIGNED_16CV_08", {2, 0, 1}, MultiplyWordByConstantIntoByte},
    {"MULT#SIGNED_1616_16", {2, 2, 2}, Unsigned},
    {"MULT#SIGNED_16CV_16", {2, 0, 2}, MultiplyWordByConstantInto16},
    {"MULT#SIGNED_1616_32", {2, 2, 4}, MultiplyWordsInto32},
    {"MULT#SIGNED_16CV_32", {2, 0, 4}, MultiplyWordByConstantInto32, true},
    {"MULT#SIGNED_3232_08", {4, 4, 1}, Unsigned},
    {"MULT#SIGNED_32CV_08", {4, 0, 1}, Unsigned},
    {"MULT#SIGNED_3232_16", {4, 4, 2}, MultiplyDwordsInto16, true},
    {"MULT#SIGNED_32CV_16", {4, 0, 2}, Unsigned},
    {"MULT#SIGNED_3232_32", {4, 4, 4}, Unsigned},
    {"MULT#SIGNED_32CV_32", {4, 0, 4}, Unsigned},
};

}  // namespace

std::span<const SignedOpcode> SignedMultiplicationRows() { return kMultiplicationRows; }
