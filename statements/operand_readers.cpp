#include "statements/operand_readers.h"

#include "driver/errors.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"
#include "statements/statement_state.h"

namespace {

bool ReadOperands(int count) {
    std::string* kept[] = {&Stmt.Operand1, &Stmt.Operand2};
    for (int i = 0; i < count; ++i) {
        GetDottedName();
        if (Line.TokenText.empty()) {
            ReportErrorCode(15);
            return false;
        }
        ResolveOperand(1, Line.TokenText);
        if (i == count - 1) break;
        *kept[i] = CurrentOperand.OperandText;
        if (!ExpectComma()) return false;
    }
    return true;
}

}  // namespace

bool ReadTwoOperands() { return ReadOperands(2); }

bool ReadThreeOperands() { return ReadOperands(3); }

std::string AssemblerLiteral(const std::string& written) {
    const std::string text = Trim(written);
    const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start >= text.size() || !IsNumberStart(text[start])) return written;
    for (size_t i = start; i < text.size(); ++i)
        if (!IsNameChar(text[i])) return written;
    ResolveOperand(1, UpperCase(text));  // raw text keeps its letters: 0x80
    return CurrentOperand.OperandText;
}
