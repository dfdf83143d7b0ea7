#include "statements/line_writers.h"

#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "platform/text_list.h"
#include "statements/statement_state.h"

namespace {

const char* const kMarkerText = "; L#MK ";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The comment is carried into the assembly as a marker line that the
// peephole passes look through. Everything after the keyword is comment,
// in every pass: a colon in it starts no statement.
void CompileComment() {
    if (Driver.PassNumber == 4) {
        uint32_t pos = Line.LinePos;
        while (pos < Line.LineLen && IsBlank(Line.OrigAt(pos))) ++pos;
        std::string word;
        while (pos < Line.LineLen) {
            const char c = Line.OrigAt(pos++);
            word += c;
            if (c == ' ') break;
        }
        while (pos < Line.LineLen && IsBlank(Line.OrigAt(pos))) ++pos;
        const std::string rest = pos < Line.LineLen ? Trim(Line.LineTextOrig.substr(pos)) : "";
        EmitLine(word + kMarkerText + rest);
    }
    Line.LinePos = Line.LineLen;
}

void EmitGlobalLabel() {
    ++Stmt.GlobalLabelCounter;
    Stmt.GlobalLabelText = "QMGLB" + std::to_string(Stmt.GlobalLabelCounter);
    EmitLine(Stmt.GlobalLabelText);
}
