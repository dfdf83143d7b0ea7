#include "expressions/signed_support.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/banks.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/symbols.h"
#include "expressions/integer_conventions.h"
#include "library/routine_flags.h"

std::string NewSignedLabel(char kind) {
    return std::string("QM_") + kind + "_LBL" + std::to_string(++Asm.LabelCounter);
}

void NeedDivS8x8() { LibraryNeeded[QM_DIV_S_8X8] = 1; }
void NeedDivS16x16() { LibraryNeeded[QM_DIV_S_16X16] = 1; }
void NeedSdvd32x32() { LibraryNeeded[QM_SDVD32x32] = 1; }

namespace {

// T := the sign byte of S: by a skip over setf when no movlb can fall
// between them, else through W.
void SignByteInto(const std::string& S, const std::string& T) {
    if (NamesInSameBank(T, S)) {
        AsmClrf(T);
        AsmBtfscBanked(S, 7);
        AsmSetf(T);
        return;
    }
    FillWithSign(S, {T});
}

}  // namespace

void EmitSignExtend8To16(const std::string& S, const std::string& T) { SignByteInto(S, ByteName(T, 1)); }

void EmitSignExtend8To32(const std::string& S, const std::string& T) {
    SignByteInto(S, ByteName(T, 1));
    FillWithSign(ByteName(T, 1), {ByteName(T, 2), ByteName(T, 3)});
}

void EmitSignExtend16To32(const std::string& S, const std::string& T) {
    SignByteInto(ByteName(S, 1), ByteName(T, 2));
    SignByteInto(ByteName(T, 2), ByteName(T, 3));
}

const SignFamily kSignedAddition{'A', ForceResetBank};
const SignFamily kSignedSubtraction{'S', ResetBank};
const SignFamily kSignedMultiplication{'M', ResetBank};

void SignToW(const std::string& X) {
    AsmMovlw("0");
    AsmBtfscBanked(X, 7);
    AsmMovlw("255");
}

void FillWithSign(const std::string& X, std::initializer_list<std::string> targets) {
    SignToW(X);
    for (const std::string& T : targets) AsmMovwf(T);
}

void ChainIntoSign(const SignFamily& family, void (*withCarry)(const std::string&, int32_t), uint32_t literal,
                   const std::string& X, const std::string& T) {
    AsmMovlw(std::to_string(literal));
    SignInto(family, X, T);
    withCarry(T, ToF);
}

void WhenNegative(const SignFamily& family, const std::string& X, const std::string& label,
                  const std::function<void()>& shape) {
    AsmBtfssBanked(X, 7);
    const uint32_t branchBank = Asm.CurrentBank;
    AsmBra(label);
    shape();
    JoinLabel(label, branchBank);
    family.resetBank();
}

namespace {

// T := 0, then `set` when bit 7 of X is set.
void ClearThenWhenNegative(const SignFamily& family, const std::string& X, const std::string& T,
                           const std::function<void()>& set) {
    AsmClrf(T);
    if (NamesInSameBank(X, T)) {
        AsmBtfscBanked(X, 7);
        set();
        return;
    }
    WhenNegative(family, X, NewSignedLabel(family.labelKind), set);
}

}  // namespace

void SignInto(const SignFamily& family, const std::string& X, const std::string& T) {
    ClearThenWhenNegative(family, X, T, [&] { AsmSetf(T); });
}

void DecrementInto(const SignFamily& family, const std::string& X, const std::string& T) {
    ClearThenWhenNegative(family, X, T, [&] { AsmDecf(T, ToF); });
}

namespace {

// Byte operands that are WREG itself read from a copy in QM_SV6; true when
// one was copied.
bool KeepWreg(std::string& left, bool leftIsByte, std::string& right, bool rightIsByte) {
    bool stored = false;
    for (auto [text, isByte] : {std::pair{&left, leftIsByte}, std::pair{&right, rightIsByte}}) {
        if (!isByte || !IsWregOperand(*text)) continue;
        if (!stored) AsmMovwf("QM_SV6");
        stored = true;
        *text = "QM_SV6";
    }
    return stored;
}

// The destination shares bytes with a variable operand that the shape
// does not take for the destination itself: one at another address, or,
// for a shape that writes first, at any address. (Names that are no
// symbols are reported where the shape uses them.)
bool WritesOverAnOperand(const SignedOpcode& opcode, const SignedOperands& o) {
    const SignedForm& f = opcode.form;
    uint32_t d = 0;
    if (f.dest == 0 || !FindSymbolAddress(o.D, d)) return false;
    auto over = [&](const std::string& operand, int width) {
        uint32_t x = 0;
        if (width == 0 || !FindSymbolAddress(operand, x)) return false;
        const bool shared = d < x + static_cast<uint32_t>(width) && x < d + static_cast<uint32_t>(f.dest);
        return shared && (opcode.writesFirst || x != d);
    };
    return over(o.A, f.left) || over(o.B, f.right);
}

}  // namespace

void RunSigned(const SignedOpcode& opcode, const std::string& left, const std::string& right,
               const std::string& dest) {
    const SignedForm& f = opcode.form;
    // A comparison's third operand is where it jumps.
    if (f.dest == 0 && !IsJumpTarget(std::string(opcode.word), dest)) return;
    SignedOperands o{left, right, dest, f};
    const bool overlapping = WritesOverAnOperand(opcode, o);
    const bool keptWreg = KeepWreg(o.A, f.left == 1, o.B, f.right == 1);
    if (!overlapping) {
        opcode.shape(o);
        return;
    }
    // QM_SV6 is no signed shape's or routine's, unless it holds W's copy.
    const char* scratch = keptWreg ? "QM_SV3" : "QM_SV6";
    o.D = scratch;
    opcode.shape(o);
    (f.dest == 1 ? Move8 : f.dest == 2 ? Move16 : Move32)(scratch, dest);
}

void ForwardToInteger(Generator family, const SignedOperands& o) {
    const char code[] = {TypeLetter(o.form.left), TypeLetter(o.form.right), TypeLetter(o.form.dest), '\0'};
    family(Operation{code, {o.A}, {o.B}, {o.D}});
}
