// The small token readers that the peephole passes and the listing stage
// share. They work on the line scanner's fields (LineText, LineLen, LinePos,
// TokenText), as the passes load each line into LineText before reading it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Makes `text` the scanned line as it stands (no trimming, no case change),
// LinePos 0.
void LoadTokenLine(std::string_view text);

// Skips blanks and tabs; returns the character there (a tab as a blank), or
// 0 when LinePos is at or past the end. With only blanks left, LinePos stays
// on the line's last character.
char PeekNonBlank();

// TokenText = the characters from the next non-blank one up to a comma or a
// blank (neither kept; LinePos is left on it) or the end of the line. A tab
// ends no token.
void ReadToken();

// TokenText = everything from the next non-blank character to the end.
void ReadRestOfLine();

// The 1-based column of the first blank-separated word of `line` that equals
// `word` exactly, case included; 0 when there is none. A tab belongs to a
// word.
size_t FindWord(std::string_view word, std::string_view line);

// The token that ReadToken reads from the start of `text`, seen in place,
// without loading the text into the scanner.
std::string_view FirstToken(std::string_view text);

// The first word of `text` (ReadToken from its start), upper-cased; the
// scan stays on `text` after it.
std::string FirstWordUpper(const std::string& text);

// A marker line carries a source comment into the assembly.
inline bool IsMarkerLine(std::string_view line) { return line.find("L#MK") != std::string_view::npos; }
