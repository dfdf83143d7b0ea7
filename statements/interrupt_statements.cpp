#include "statements/interrupt_statements.h"

#include "driver/errors.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"

namespace {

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
    name = Line.TokenText;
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
    const std::string upper = UpperCase(label);
    return !label.empty() && (upper == UpperCase(Program.HighIntHandlerName) || upper == UpperCase(Program.LowIntHandlerName));
}
