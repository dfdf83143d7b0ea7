#include "statements/jumps.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/scanner.h"
#include "statements/inline_instructions.h"
#include "statements/statement_state.h"

namespace {

// The target of GOTO or GOSUB, alone in its statement (`GOTO START + 2`
// would jump to START). A missing target, or one that is no label, is
// reported here, at the statement's own line; a name that nothing in the
// program declares is the assembler's to report.
bool ReadTarget(const char* statement, std::string& target) {
    GetName();
    target = Line.TokenText;
    if (target.empty()) {
        ReportError(1, std::string(statement) + " without a label");
        return false;
    }
    return IsJumpTarget(statement, target) && ExpectStatementEnd(std::string(statement) + " " + target);
}

}  // namespace

// A GOTO, GOSUB or RETURN that a program's skip guards is the one
// instruction the skip skips: no bank select may come between them, and one
// before the skip would change what a skip on banked RAM tests. It leaves
// with the bank it finds, so its label (the subroutine's start) assumes no
// bank, and such a RETURN counts as an inline return.

// The listing stage sizes each request to the shortest form that reaches.
void CompileGoto() {
    std::string label;
    if (!ReadTarget("GOTO", label)) return;
    if (Stmt.ProgramSkipPending) {
        NoteInlineJumpTarget(label);
        GotoLabel(label);
        return;
    }
    ResetBank();
    ResetBankAndGoto(label);
}

// RETURN selects the default bank before it returns, and the code after
// the call relies on it. A program that also returns by inline code
// (ASM#RETURN, `@ return`, a return in an ASM block), which keeps whatever
// bank it selected, finds the bank unknown after every call.
void CompileGosub() {
    std::string label;
    if (!ReadTarget("GOSUB", label)) return;
    if (Stmt.ProgramSkipPending) {
        // After the call the skipped path still has the bank it had.
        const uint32_t bankWhenSkipped = Asm.CurrentBank;
        NoteInlineJumpTarget(label);
        CallRoutine(label);
        Asm.CurrentBank = DefaultBank();
        JoinBanks(bankWhenSkipped);
    } else {
        ResetBankAndCall(label);
    }
    if (Stmt.InlineReturns) ForgetBank();
}

void CompileReturn() {
    if (!ExpectStatementEnd("RETURN")) return;
    if (!Stmt.ProgramSkipPending) {
        AsmReturn();
        return;
    }
    NoteInlineReturn();
    EmitLine("    return 0");
}
