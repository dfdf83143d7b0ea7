#include "statements/keyword_handlers.h"

#include "asmout/asm_state.h"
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

void CompileAsmKeyword() { CompileAsmBlock(Line.LineNumber); }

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

// The lines of a CONST block go to the data placed before the program, so
// a statement there selects banks in that data, not in the code around the
// block: inside it no bank is known, and after ENDCONST the code goes on
// with the bank it had selected before CONST.
void CompileConst() {
    if (!Driver.InConstBlock) {
        Stmt.ConstBlockLine = Line.LineNumber;
        Stmt.BankBeforeConst = Asm.CurrentBank;
        ForgetBank();
    }
    Driver.InConstBlock = Driver.HasConstData = 1;
}

void CompileEndConst() {
    if (Driver.InConstBlock) Asm.CurrentBank = Stmt.BankBeforeConst;
    Driver.InConstBlock = 0;
}

// Without its ENDCONST, the rest of the program would go into the data,
// the program's end with it.
void CheckConstBlockClosed() {
    if (Driver.InConstBlock) ReportErrorAtLine(1, "CONST without ENDCONST", Stmt.ConstBlockLine);
}

void CompileNothing() {}

void IgnoreOperand(const std::string&) {}

void RefuseCodeGetBit(const std::string&, const std::string&, const std::string&) {
    ReportError(1, "CODEGET#BIT not supported");
}

void RefuseCodeGetBitConst(const std::string&, const std::string&, const std::string&) {
    ReportError(1, "CODEGET#BITCONST not supported");
}
