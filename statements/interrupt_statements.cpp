#include "statements/interrupt_statements.h"

#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"
#include "statements/statement_state.h"

namespace {

// The vector jumps to the handler: a variable or a register there would be
// jumped to as an address, and a label that is never defined would only
// fail in the assembler, far from this line. In pass 4 every label and
// variable is known, wherever the program defines it, in its statements or
// in its inline text.
bool HandlerIsLabel(const std::string& name) {
    if (Driver.PassNumber < 4 || FindLabel(0, name) == 1 || Stmt.InlineLabels.count(UpperCase(name))) return true;
    if (LookupVariable(0, name))
        ReportError(1, "Interrupt handler " + name + " is a variable or a register, not a label");
    else
        ReportError(1, "Interrupt handler label " + name + " is not defined");
    return false;
}

// `ON_INTERRUPT ISR` and `ON_INTERRUPT GOTO ISR` both name ISR. A vector
// must jump somewhere: no name, or one too long for a label, is an error
// and leaves the vector unused.
bool ReadHandlerName(std::string& name) {
    GetName();
    if (Line.TokenText == "GOTO") GetName();
    if (Line.TokenText.empty()) {
        ReportError(1, "Interrupt handler label missing");
        return false;
    }
    if (!NameFitsSlot(Line.TokenText)) return false;
    const std::string written = Line.TokenText;
    if (!HandlerIsLabel(written)) return false;
    // `ON_INTERRUPT ISR X` names one handler: the rest is no part of it.
    if (!ExpectStatementEnd(Stmt.StatementKeyword + " " + written)) return false;
    name = written;
    return true;
}

}  // namespace

void CompileOnInterrupt() {
    if (ReadHandlerName(Program.HighIntHandlerName)) Program.HighIntHandlerUsed = 1;
}

void CompileOnLowInterrupt() {
    if (ReadHandlerName(Program.LowIntHandlerName)) Program.LowIntHandlerUsed = 1;
}

bool IsInterruptHandler(const std::string& label) {
    return !label.empty() &&
           (SameUpperCase(label, Program.HighIntHandlerName) || SameUpperCase(label, Program.LowIntHandlerName));
}
