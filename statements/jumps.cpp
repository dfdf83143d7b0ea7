#include "statements/jumps.h"

#include "asmout/bank_rules.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/scanner.h"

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

void CompileGosub() {
    if (ReadTarget("GOSUB")) ResetBankAndCall(Line.TokenText);
}
