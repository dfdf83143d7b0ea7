#include "statements/toggle.h"

#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "driver/errors.h"
#include "driver/operand_resolver.h"
#include "driver/port_names.h"
#include "driver/scanner.h"
#include "driver/symbols.h"

namespace {

// Bits 8 to 15 lie in the high byte.
void EmitToggleBit(const std::string& name, int32_t bit) {
    if (bit & 8) AsmBtgBanked(name + "H", static_cast<uint8_t>(bit - 8));
    else AsmBtgBanked(name, static_cast<uint8_t>(bit));
}

// A port pin is made an output as well, so that the toggle shows on the
// pin. Any other bit (of RAM, of a latch) is only toggled: it has no
// direction register to set.
void ToggleBit(const std::string& name, int32_t bit) {
    EmitToggleBit(name, bit);
    if (!IsPortName(name)) return;
    const std::string tris = TrisOfPort(name);
    SelectBankFor(tris);
    AsmBcf(tris, static_cast<uint8_t>(bit));
}

}  // namespace

void CompileToggle() {
    GetDottedName();
    const std::string written = Line.TokenText;
    if (written.empty()) {
        ReportErrorCode(15);
        return;
    }
    CurrentOperand.OperandType = TypeNone;
    ResolveOperand(1, written);
    if (StatementHasFailed()) return;  // the operand has said what is wrong
    switch (CurrentOperand.OperandType) {
    case TypeBit:
        if (ExpectStatementEnd("TOGGLE " + written)) ToggleBit(CurrentOperand.OperandText, CurrentOperand.OperandAttr);
        return;
    default:
        // Only a bit can be toggled: a whole byte, word, 32-bit or
        // floating-point value, a constant or a label, is refused with a
        // message that says so (the error code of such operands carries
        // none).
        ReportError(1, "Cannot TOGGLE " + written + ": only a bit can be toggled");
        return;
    }
}
