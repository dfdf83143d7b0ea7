#include "statements/jumps.h"

#include "asmout/bank_rules.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "statements/statement_state.h"

namespace {

// The target of GOTO or GOSUB. Whether the label exists is the assembler's
// to say; a missing one is reported here, at the statement's own line.
bool ReadTarget(const char* statement) {
    GetName();
    if (!Line.TokenText.empty()) return true;
    ReportError(1, std::string(statement) + " without a label");
    return false;
}

}  // namespace

// The listing stage sizes each request to the shortest form that reaches.
void CompileGoto() {
    if (!ReadTarget("GOTO")) return;
    const std::string label = Line.TokenText;
    ResetBank();
    ResetBankAndGoto(label);
}

// RETURN selects the default bank before it returns, and the code after
// the call relies on it. A program that also returns by inline code
// (ASM#RETURN, `@ return`, a return in an ASM block), which keeps whatever
// bank it selected, finds the bank unknown after every call.
void CompileGosub() {
    if (!ReadTarget("GOSUB")) return;
    ResetBankAndCall(Line.TokenText);
    if (Stmt.InlineReturns) ForgetBank();
}
