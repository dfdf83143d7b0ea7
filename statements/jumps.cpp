#include "statements/jumps.h"

#include "asmout/bank_rules.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/scanner.h"

// Whether the label exists is the assembler's to say; the listing stage
// sizes each request to the shortest form that reaches.
void CompileGoto() {
    GetName();
    const std::string label = Line.TokenText;
    ResetBank();
    ResetBankAndGoto(label);
}

void CompileGosub() {
    GetName();
    ResetBankAndCall(Line.TokenText);
}
