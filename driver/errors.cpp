#include "driver/errors.h"

#include "driver/driver_state.h"
#include "driver/scanner.h"

#include <cstdio>
#include <utility>

namespace {

const unsigned kMaxRecordedErrors = 21;

// How a message takes the caller's text.
enum class TextUse {
    None,      // not shown
    Inline,    // between the prefix and the suffix
    AfterColon // ": text" after the prefix, when there is a text
};

struct ErrorMessage {
    int code;
    const char* prefix;
    TextUse text;
    const char* suffix;
};

// Messages by code. Every line says what is wrong: a code missing here
// shows its number (and the caller's text).
const ErrorMessage kMessages[] = {
    {1, "", TextUse::Inline, ""},
    {3, "Comma missing", TextUse::None, ""},
    {4, "'[' missing", TextUse::None, ""},
    {5, "']' missing", TextUse::None, ""},
    {9, "Not supported with a FLOAT", TextUse::AfterColon, ""},
    {14, "'", TextUse::Inline, "' PROTECTED keyword"},
    {15, "Value Missing", TextUse::None, ""},
    {17, "", TextUse::Inline, " Missing"},
    {18, "'(' missing", TextUse::None, ""},
    {19, "')' missing", TextUse::None, ""},
    {21, "Invalid operand type", TextUse::AfterColon, ""},
    {47, "String not allowed here", TextUse::AfterColon, ""},
    {49, "Unsupported DIVIDE", TextUse::None, ""},
    {52, "Unsupported MODULUS", TextUse::None, ""},
    {55, "Unsupported SHIFT", TextUse::None, ""},
    {56, "Unsupported SHIFT", TextUse::None, ""},
    {61, "Not supported with ", TextUse::Inline, ""},
    {62, "", TextUse::Inline, " "},
    {63, "Arithmetic overflow", TextUse::None, ""},
    {64, "Division by Zero", TextUse::None, ""},
    {65, "Invalid Port", TextUse::None, ""},
    {70, "Quotes missing ", TextUse::Inline, " Declare"},
    {71, "Invalid Cast", TextUse::None, ""},
    {72, "Bit number out of range", TextUse::AfterColon, ""},
    {73, "Unsupported extension", TextUse::None, ""},
    {74, "Cannot complement a FLOAT", TextUse::None, ""},
    {77, "SIGN comparison", TextUse::None, ""},
    {78, "Extra Comma", TextUse::None, ""},
    {79, "incorrectly terminated", TextUse::None, ""},
};

std::string Compose(const char* prefix, TextUse use, const std::string& text, const char* suffix) {
    switch (use) {
    case TextUse::None: return std::string(prefix) + suffix;
    case TextUse::Inline: return prefix + text + suffix;
    case TextUse::AfterColon: return prefix + (text.empty() ? "" : ": " + text) + suffix;
    }
    return prefix;
}

std::string Message(int code, const std::string& text) {
    if (code == 2) return text.empty() ? "Syntax Error" : text + " Syntax Error";
    for (const ErrorMessage& m : kMessages)
        if (m.code == code) return Compose(m.prefix, m.text, text, m.suffix);
    return Compose(("Error " + std::to_string(code)).c_str(), TextUse::AfterColon, text, "");
}

// The message of a numbered line, from ErrorLine's "Error at Line [n]\t***
// <message>! ***"; false for a line of another form.
bool ReadNumberedLine(std::string_view line, int& number, std::string_view& message) {
    const std::string_view head = "Error at Line [", open = "]\t*** ", close = "! ***";
    if (!line.starts_with(head) || !line.ends_with(close)) return false;
    const size_t end = line.find(open, head.size());
    if (end == std::string_view::npos || end == head.size() || end - head.size() > 9) return false;
    number = 0;
    for (char c : line.substr(head.size(), end - head.size())) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    const size_t from = end + open.size();
    if (from > line.size() - close.size()) return false;
    message = line.substr(from, line.size() - close.size() - from);
    return true;
}

// The text of an unnumbered line, from ErrorLine's "Error: *** <text> ***"
// or, for the driver's own lines, the line without its indent.
std::string_view UnnumberedText(std::string_view line) {
    const std::string_view head = "Error: *** ", close = " ***";
    if (line.starts_with(head) && line.ends_with(close) && line.size() >= head.size() + close.size())
        return line.substr(head.size(), line.size() - head.size() - close.size());
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

}  // namespace

std::string ErrorLine(int code, const std::string& text, int lineNumber) {
    if (code == 0) return "Error: *** " + text + " ***";
    return "Error at Line [" + std::to_string(lineNumber + 1) + "]\t*** " +
           Message(code, text) + "! ***";
}

bool StatementHasFailed() {
    return Driver.ErrorsBeforeStatement != kNoStatement && Driver.ErrorCount > Driver.ErrorsBeforeStatement &&
           Driver.LastErrorLine == Line.LineNumber;
}

void ReportError(int code, const std::string& text) { ReportErrorAtLine(code, text, Line.LineNumber); }

void ReportErrorAtLine(int code, const std::string& text, int lineNumber) {
    Line.LinePos = Line.LineLen;
    if (Driver.ErrorCount >= kMaxRecordedErrors) return;
    ++Driver.ErrorCount;
    Driver.LastErrorLine = lineNumber;
    Driver.ErrorList.push_back(ErrorLine(code, text, lineNumber));
}

void WriteShellError(const std::string& file, int line, std::string_view text) {
    const std::string where = PrintableText(file) + (line > 0 ? ":" + std::to_string(line) : "");
    std::fprintf(stderr, "%s: error: %s\n", where.c_str(), PrintableText(std::string(text)).c_str());
}

// The front end's lines that only name the kind of a failure. At the shell
// the line after such a one, which says what went wrong, is said alone.
static bool NamesOnlyTheKind(const std::string& line) {
    return line == kInputNotFoundLine || line == "ASSEMBLER ERROR";
}

void EchoResultList(const TextList& lines, const std::string& program) {
    for (size_t i = 1; i < lines.size(); ++i) {
        int number;
        std::string_view message;
        if (ReadNumberedLine(lines[i], number, message)) WriteShellError(program, number, message);
        else if (NamesOnlyTheKind(lines[i]) && i + 1 < lines.size()) continue;
        else if (lines[i] != "ERROR" && !UnnumberedText(lines[i]).empty())
            WriteShellError(program, 0, UnnumberedText(lines[i]));
    }
}

void EmitLine(const std::string& line) {
    if (Driver.PassNumber == 4) EmitLine(std::string(line));
}

void EmitLine(std::string&& line) {
    if (Driver.PassNumber != 4) return;
    const int32_t origin = Driver.SourceLineIndex < Driver.SourceLineCount ? Line.LineNumber : -1;
    if (Driver.InConstBlock) {
        Driver.ConstList.push_back(std::move(line));
        Driver.ConstLineOrigins.push_back(origin);
        return;
    }
    // The origins follow CodeList, which each pass starts empty. The lines
    // written after the pass (the settings, the closing lines) have none.
    if (Driver.CodeLineOrigins.size() > Driver.CodeList.size()) Driver.CodeLineOrigins.clear();
    Driver.CodeList.push_back(std::move(line));
    Driver.CodeLineOrigins.push_back(origin);
}
