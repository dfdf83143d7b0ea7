// The statement compiler: each statement's labels, and the dispatch of its
// word to a handler.
#pragma once
#include <cstdint>
#include <string>

// Compiles the statement of the current line that starts at `start`:
// its labels, then its word and operands. Gives the position where the
// line goes on (on the `:` before the next statement, a comment or the end).
uint32_t CompileStatementAt(uint32_t start);
void CompileStatement();
// The statement code of a keyword that may stand on the right of `=`, or -1.
int32_t KeywordCode(const std::string& word);
