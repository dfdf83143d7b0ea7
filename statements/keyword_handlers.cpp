#include "statements/keyword_handlers.h"

#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "statements/assignment.h"
#include "statements/inline_assembly.h"
#include "statements/operand_readers.h"
#include "statements/statement_state.h"
#include "statements/switches.h"

void CompileLet() {
    GetDottedName();
    Stmt.StatementKeyword = Line.TokenText;
    CompileAssignment();
}

// `ASM-` is read as the word ASM with the scan position on the `-`.
void CompileAsmKeyword() {
    ++Line.LinePos;
    CompileAsmBlock(Line.LineNumber);
}

// A variable selects its own bank; any other text is left to BANKSEL, a
// number in decimal.
void CompileSetBank() {
    PeekName();
    CurrentOperand.OperandType = TypeNone;
    ResolveOperand(0, Line.TokenText);
    if (LookupVariable(0, Line.TokenText)) {
        GetName();
        SetBankFor(CurrentOperand.OperandText);
    } else {
        GetRawText();
        AsmBanksel(AssemblerLiteral(Line.TokenText));
    }
}

// RETFIE, RETFIE 0, RETFIE 1 or RETFIE FAST, and nothing more.
void CompileRetfie() {
    PeekChar();
    PeekName();
    const bool fast = Line.TokenText == "FAST" || Line.TokenText == "1";
    if (fast || Line.TokenText == "0") GetName();
    if (ExpectStatementEnd("RETFIE")) AsmRetfie(fast ? 1 : 0);
}

void CompileDeclareStatement() { CompileDeclare(1); }

void CompileSwitchStatement() { CompileDeclare(0); }

void CompileConst() { Driver.InConstBlock = Driver.HasConstData = 1; }

void CompileEndConst() { Driver.InConstBlock = 0; }

void CompileNothing() {}

void IgnoreOperand(const std::string&) {}

void RefuseCodeGetBit(const std::string&, const std::string&, const std::string&) {
    ReportError(1, "CODEGET#BIT not supported");
}

void RefuseCodeGetBitConst(const std::string&, const std::string&, const std::string&) {
    ReportError(1, "CODEGET#BITCONST not supported");
}
