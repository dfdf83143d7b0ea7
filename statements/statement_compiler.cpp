#include "statements/statement_compiler.h"

#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/scanner.h"
#include "statements/statement_state.h"

namespace {

// Copies a word (name characters, `.` and `#`) into StatementKeyword; with
// `commentIsRem`, meeting `'` or `;` makes the word "REM".
void ReadKeyword(bool commentIsRem) {
    while (true) {
        char c = Line.At(Line.LinePos);
        if (commentIsRem && (c == '\'' || c == ';')) {
            Stmt.StatementKeyword = "REM";
            return;
        }
        if (c == '\0' || !(IsNameChar(c) || c == '.' || c == '#')) return;
        Stmt.StatementKeyword += c;
        ++Line.LinePos;
    }
}

}  // namespace

void ScanLabelAndKeyword(uint32_t start) {
    Line.LinePos = start;
    Stmt.StatementKeyword.clear();
    Line.TokenText.clear();
    if (Line.At(Line.LinePos) == '@') {
        Stmt.StatementKeyword = "S_ASM";
        ++Line.LinePos;
        return;
    }
    ReadKeyword(false);
    if (Line.At(Line.LinePos) != ':') return;

    EmitLine(Stmt.StatementKeyword);
    AddLabel(Stmt.StatementKeyword);
    Stmt.StatementKeyword.clear();
    ++Line.LinePos;
    PeekChar();
    ReadKeyword(true);
    if (Stmt.StatementKeyword.empty()) Stmt.LabelOnly = 1;
}

// Until the handlers exist every statement is refused, so a program is
// never reported as compiled when it was not.
void CompileStatement() {
    if (Stmt.StatementKeyword.empty()) {
        GetRawText();
        if (!Line.TokenText.empty()) ReportErrorCode(2);
        return;
    }
    if (Driver.PassNumber == 1) return;
    ReportError(1, "Unsupported statement " + Stmt.StatementKeyword);
}
