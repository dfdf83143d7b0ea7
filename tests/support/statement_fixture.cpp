/*
 * Compiles program lines in-process and returns the code and errors, and enters symbols directly
 * for tests that skip the declarations.
 */
#include "support/statement_fixture.h"

#include "driver/compile_driver.h"
#include "driver/driver_state.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

CompiledLines CompileLines(const std::vector<std::string>& lines) {
    LoadProgramLines(lines);
    CompiledLines result;
    for (int pass : {1, 3, 4}) {
        // Errors in pass 1 skip both later passes, yet code and errors are still taken below.
        if (pass != 1 && Driver.ErrorCount != 0) break;
        Driver.PassNumber = pass;
        ResetPass();
        RunPass();
    }
    result.code = TakeCode();
    result.errors = TakeErrors();
    return result;
}

void DeclareSymbol(const std::string& name, uint8_t type, const std::string& asmText, int32_t attr,
                   uint32_t address) {
    // AddSymbol is passed only name and kind, so text, type, attribute and address must be in
    // these globals first.
    CurrentOperand.OperandText = asmText;
    CurrentOperand.OperandType = type;
    CurrentOperand.OperandAttr = attr;
    Symbols.NextRamAddress = address;
    AddSymbol(1, name, KindVariable);
    CurrentOperand = CurrentOperandRecord();
}
