#include "statements/comments.h"

#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "platform/text_list.h"

namespace {

// The marker comes first, so the whole line is an assembler comment: no
// word of the user's text can become a label, an instruction or a directive.
const char* const kMarkerText = "; L#MK";

}  // namespace

// The comment is carried into the assembly as a marker line that the
// peephole passes look through. Everything after the keyword is comment,
// in every pass: a colon in it starts no statement.
void CompileComment() {
    if (Driver.PassNumber == 4) {
        const std::string text =
            Line.LinePos < Line.LineLen ? std::string(TrimView(Line.LineTextOrig.substr(Line.LinePos))) : std::string();
        EmitLine(text.empty() ? kMarkerText : kMarkerText + (" " + text));
    }
    Line.LinePos = Line.LineLen;
}
