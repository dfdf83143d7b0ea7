#include "statements/operand_readers.h"

#include "asmout/assembler_expressions.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"
#include "statements/statement_state.h"

#include <cctype>
#include <cstdlib>

namespace {

bool ReadOperands(int count) {
    std::string* kept[] = {&Stmt.Operand1, &Stmt.Operand2};
    for (int i = 0; i < count; ++i) {
        GetDottedName();
        if (Line.TokenText.empty()) {
            ReportErrorCode(15);
            return false;
        }
        // An operand the resolver reported (an undeclared name, a bad cast)
        // ends the statement: the handler would work on what an earlier
        // operand left in CurrentOperand.
        const uint32_t errors = Driver.ErrorCount;
        ResolveOperand(1, Line.TokenText);
        if (Driver.ErrorCount != errors) return false;
        if (i == count - 1) break;
        *kept[i] = CurrentOperand.OperandText;
        if (!ExpectComma()) return false;
    }
    return true;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The run of a name or number from `start`: letters, digits and `_`.
size_t RunEnd(const std::string& text, size_t start) {
    size_t end = start;
    while (end < text.size() && (IsNameStart(text[end]) || IsDigit(text[end]))) ++end;
    return end;
}

// A number starts with a digit anywhere. `$` and `%` start one only where
// an operand is expected: after an operand `%` is the assembler's
// remainder, and a `$` not followed by a digit or letter is the current
// address.
bool NumberStartsAt(const std::string& text, size_t i, bool operandExpected) {
    const char c = text[i];
    if (IsDigit(c)) return true;
    if (!operandExpected) return false;
    if (c == '%') return true;
    return c == '$' && RunEnd(text, i + 1) > i + 1;
}

// The words after which an operand follows, as after an operator.
bool IsOperatorWord(const std::string& word) {
    const std::string upper = UpperCase(word);
    return upper == "HIGH" || upper == "LOW" || upper == "UPPER";
}

// One number in any of the compiler's notations, in unsigned decimal (a
// negative text would put two minus signs side by side); one the literal
// reader cannot read is reported.
std::string DecimalNumber(const std::string& number) {
    ResolveOperand(1, UpperCase(number));  // raw text keeps its letters: 0x80
    return std::to_string(static_cast<uint32_t>(std::strtoll(CurrentOperand.OperandText.c_str(), nullptr, 10)));
}

// The length of the assembler's quoted number at `i` (h'1F', d'10', 'A'),
// which goes as written; 0 for none.
size_t QuotedNumberLength(const std::string& text, size_t i) {
    const size_t quote = text[i] == '\'' ? i : i + 1;
    if (quote >= text.size() || text[quote] != '\'') return 0;
    const size_t close = text.find('\'', quote + 1);
    int64_t value;
    if (close == std::string::npos || !ReadAssemblerNumber(std::string_view(text).substr(i, close + 1 - i), value))
        return 0;
    return close + 1 - i;
}

}  // namespace

bool ReadTwoOperands() { return ReadOperands(2); }

bool ReadThreeOperands() { return ReadOperands(3); }

std::string AssemblerLiteral(const std::string& operand) {
    const std::string written = Trim(operand);
    std::string text;
    bool operandExpected = true;
    for (size_t i = 0; i < written.size();) {
        const char c = written[i];
        if (const size_t length = QuotedNumberLength(written, i); length > 0) {
            text += written.substr(i, length);
            operandExpected = false;
            i += length;
        } else if (IsNameStart(c)) {
            const size_t end = RunEnd(written, i);
            text += written.substr(i, end - i);
            operandExpected = IsOperatorWord(written.substr(i, end - i));
            i = end;
        } else if (c == '"') {
            // A character constant "c" is its code; the assembler's own
            // quotes would start a comment in the program.
            if (i + 2 >= written.size() || written[i + 2] != '"' || written[i + 1] == '\\') {
                ReportError(1, "Invalid character constant: " + written.substr(i));
                return written;
            }
            text += std::to_string(static_cast<unsigned char>(written[i + 1]));
            operandExpected = false;
            i += 3;
        } else if (NumberStartsAt(written, i, operandExpected)) {
            const size_t end = RunEnd(written, i + 1);
            text += DecimalNumber(written.substr(i, end - i));
            operandExpected = false;
            i = end;
        } else {
            text += c;
            ++i;
            if (c == ')' || c == '$') operandExpected = false;
            else if (c != ' ' && c != '\t') operandExpected = true;
        }
    }
    return text;
}

uint32_t AssemblerOperandEnd(uint32_t from) {
    int depth = 0;
    char quote = 0;
    uint32_t pos = from;
    for (; pos < Line.LineLen; ++pos) {
        const char c = Line.At(pos);
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' || (c == ',' && depth == 0)) {
            break;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
    }
    return pos;
}

bool ProgramSymbolValue(const std::string& name, int64_t& value) {
    const CurrentOperandRecord kept = CurrentOperand;
    CurrentOperand.OperandType = TypeNone;
    const uint32_t errors = Driver.ErrorCount;
    ResolveOperand(0, UpperCase(name));
    const CurrentOperandRecord found = CurrentOperand;
    CurrentOperand = kept;
    if (Driver.ErrorCount != errors) return false;
    switch (found.OperandType) {
    case TypeIntConst: value = static_cast<int32_t>(ParseNumber(found.OperandText)); return true;
    case TypeByte:
    case TypeWord:
    case TypeDword:
    case TypeFloat: value = found.OperandAddress; return true;
    default: return false;
    }
}

std::optional<int64_t> ConstantOperand(const std::string& operand, int64_t low, int64_t high,
                                       const ConstantKind& kind) {
    // Resolved again for its type, and CurrentOperand put back: the
    // statement's last operand is handed to the handler from there.
    const CurrentOperandRecord kept = CurrentOperand;
    CurrentOperand.OperandType = TypeNone;
    ResolveOperand(0, operand);  // reported when the statement read it
    const CurrentOperandRecord constant = CurrentOperand;
    CurrentOperand = kept;
    if (constant.OperandType == TypeNone) return std::nullopt;
    if (constant.OperandType != TypeIntConst) {
        ReportError(1, kind.expected + operand);
        return std::nullopt;
    }
    // The resolver leaves an integer's value as signed 32-bit text.
    const int64_t value = static_cast<int32_t>(ParseNumber(constant.OperandText));
    if (value < low || value > high) {
        ReportError(1, kind.outOfRange + operand);
        return std::nullopt;
    }
    return value;
}
