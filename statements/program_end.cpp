/*
 * Ends a program in an endless loop: each statement writes a fresh label, then branches back to
 * the text EmitGlobalLabel left in Asm.
 */
#include "statements/program_end.h"

#include "asmout/asm_state.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"

#include <string>

namespace {

// Makes the next QMGLB label (left in GlobalLabelText) and writes it.
void EmitGlobalLabel() {
    ++Asm.GlobalLabelCounter;
    Asm.GlobalLabelText = "QMGLB" + std::to_string(Asm.GlobalLabelCounter);
    EmitLine(Asm.GlobalLabelText);
}

}  // namespace

void CompileEnd() {
    if (!ExpectStatementEnd("END")) return;
    EmitGlobalLabel();
    EmitLine("    sleep");
    // A wake-up resumes after the sleep, so this branch puts the device back to sleep.
    AsmBra(Asm.GlobalLabelText);
}

void CompileStop() {
    if (!ExpectStatementEnd("STOP")) return;
    EmitGlobalLabel();
    if (Program.WatchdogOn) AsmClrwdt();
    AsmBra(Asm.GlobalLabelText);
}
