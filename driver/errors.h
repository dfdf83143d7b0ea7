// The one compile-error reporter and the one exit for generated lines.
#pragma once
#include "platform/text_list.h"

#include <string>
#include <string_view>

// Records a numbered error line for the current line (at most 21 per
// compile), counts it, and abandons the rest of the current line.
void ReportError(int code, const std::string& text);
inline void ReportErrorCode(int code) { ReportError(code, ""); }
// Whether the statement being compiled has reported a fault at the line
// being read (false outside a statement). An ASM block is one statement of
// many lines, each of which is reported on its own.
bool StatementHasFailed();
// The same for a given 0-based line number instead of the current line's.
void ReportErrorAtLine(int code, const std::string& text, int lineNumber);

// The line that ReportError records for a code and text.
std::string ErrorLine(int code, const std::string& text, int lineNumber);

// Writes one error to stderr in the form a shell user and an editor read:
// "<file>:<line>: error: <text>", or "<file>: error: <text>" when no line
// is known (line < 1). Names and text are made printable first.
void WriteShellError(const std::string& file, int line, std::string_view text);

// The result list's line for an input that cannot be read as a program,
// as the front end knows it; the line after it says why.
inline const std::string kInputNotFoundLine = "    BASIC file not found!";

// Writes the error lines of a failed compile's result list to stderr,
// naming the program: its first line is the outcome, not an error, and the
// bare "ERROR" in front of a reason adds nothing at the shell.
void EchoResultList(const TextList& lines, const std::string& program);

// Appends a generated line to CodeList (ConstList inside a CONST block);
// passes other than 4 write nothing. A temporary is moved there, not copied.
void EmitLine(const std::string& line);
void EmitLine(std::string&& line);
