#include "driver/errors.h"

#include "driver/driver_state.h"
#include "driver/scanner.h"

namespace {

const unsigned kMaxRecordedErrors = 21;

struct ErrorMessage {
    int code;
    const char* prefix;  // text before the caller's text
    bool showText;       // whether the caller's text is part of the message
    const char* suffix;
};

// Messages by code; a code missing here has an empty message.
const ErrorMessage kMessages[] = {
    {1, "", true, ""},
    {3, "Comma missing", false, ""},
    {4, "'[' missing", false, ""},
    {5, "']' missing", false, ""},
    {14, "'", true, "' PROTECTED keyword"},
    {15, "Value Missing", false, ""},
    {17, "", true, " Missing"},
    {18, "'(' missing", false, ""},
    {19, "')' missing", false, ""},
    {49, "Unsupported DIVIDE", false, ""},
    {52, "Unsupported MODULUS", false, ""},
    {55, "Unsupported SHIFT", false, ""},
    {56, "Unsupported SHIFT", false, ""},
    {61, "Not supported with ", true, ""},
    {62, "", true, " "},
    {63, "Arithmetic overflow", false, ""},
    {64, "Division by Zero", false, ""},
    {65, "Invalid Port", false, ""},
    {70, "Quotes missing ", true, " Declare"},
    {71, "Invalid Cast", false, ""},
    {73, "Unsupported extension", false, ""},
    {74, "Cannot complement a FLOAT", false, ""},
    {77, "SIGN comparison", false, ""},
    {78, "Extra Comma", false, ""},
    {79, "incorrectly terminated", false, ""},
};

std::string Message(int code, const std::string& text) {
    if (code == 2) return text.empty() ? "Syntax Error" : text + " Syntax Error";
    for (const ErrorMessage& m : kMessages)
        if (m.code == code) return m.prefix + (m.showText ? text : "") + m.suffix;
    return "";
}

}  // namespace

std::string ErrorLine(int code, const std::string& text, int lineNumber) {
    if (code == 0) return "Error: *** " + text + " ***";
    return "Error at Line [" + std::to_string(lineNumber + 1) + "]\t*** " +
           Message(code, text) + "! ***";
}

void ReportError(int code, const std::string& text) { ReportErrorAtLine(code, text, Line.LineNumber); }

void ReportErrorAtLine(int code, const std::string& text, int lineNumber) {
    Line.LinePos = Line.LineLen;
    if (Driver.ErrorCount >= kMaxRecordedErrors) return;
    ++Driver.ErrorCount;
    Driver.ErrorList.push_back(ErrorLine(code, text, lineNumber));
}

void EmitLine(const std::string& line) {
    if (Driver.PassNumber != 4) return;
    (Driver.InConstBlock ? Driver.ConstList : Driver.CodeList).push_back(line);
}
