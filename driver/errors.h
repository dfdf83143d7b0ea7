// The one compile-error reporter and the one exit for generated lines.
#pragma once
#include <string>

// Records a numbered error line for the current line (at most 21 per
// compile), counts it, and abandons the rest of the current line.
void ReportError(int code, const std::string& text);
inline void ReportErrorCode(int code) { ReportError(code, ""); }
// The same for a given 0-based line number instead of the current line's.
void ReportErrorAtLine(int code, const std::string& text, int lineNumber);

// The line that ReportError records for a code and text.
std::string ErrorLine(int code, const std::string& text, int lineNumber);

// Appends a generated line to CodeList (ConstList inside a CONST block);
// passes other than 4 write nothing.
void EmitLine(const std::string& line);
