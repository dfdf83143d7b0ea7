#include "statements/jumps.h"

#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/scanner.h"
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

// The listing stage sizes each request to the shortest form that reaches.
void CompileGoto() {
    std::string label;
    if (!ReadTarget("GOTO", label)) return;
    ResetBank();
    ResetBankAndGoto(label);
}

// RETURN selects the default bank before it returns, and the code after
// the call relies on it. A program that also returns by inline code
// (ASM#RETURN, `@ return`, a return in an ASM block), which keeps whatever
// bank it selected, finds the bank unknown after every call.
void CompileGosub() {
    std::string name;
    if (!ReadTarget("GOSUB", name)) return;
    ResetBankAndCall(name);
    if (Stmt.InlineReturns) ForgetBank();
}

void CompileReturn() {
    if (ExpectStatementEnd("RETURN")) AsmReturn();
}
