// The line scanner: the current line of the program and the readers through
// which every handler takes a statement apart. All readers work on one
// shared scan position, so handlers, the operand resolver and the error
// reporter see the same place in the line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A stored program line may hold at most this many characters; a longer
// line is reported when the program is loaded.
constexpr uint32_t kLineBufferSize = 350;

struct CurrentLine {
    std::string LineText;           // trimmed, upper-cased: names and keywords
    // The line as written is not copied: every line of every pass is
    // loaded, and these views show the program's stored line (SourceLines
    // stays unchanged while the passes run) or the text SetCurrentLine kept.
    std::string_view LineTextOrig;  // trimmed, as written: literals and raw text
    std::string_view LineTextRaw;   // as stored (leading blanks kept)
    std::string GivenText;          // a line given as text (SetCurrentLine), which the views show
    uint32_t LinePos = 0;      // scan index into LineText / LineTextOrig
    uint32_t LineLen = 0;      // where the readers stop: the trimmed line's end, or its statement's
    uint32_t TextLen = 0;      // length of the trimmed line
    int32_t LineNumber = 0;    // 0-based index of the line last loaded
    std::string TokenText;     // the last token read
    uint16_t ListItemCount = 0;

    // Characters at and past LineLen read as NUL: a statement's readers
    // see nothing of the statements after it.
    char At(uint32_t pos) const { return pos < LineLen && pos < LineText.size() ? LineText[pos] : '\0'; }
    char OrigAt(uint32_t pos) const {
        return pos < LineLen && pos < LineTextOrig.size() ? LineTextOrig[pos] : '\0';
    }
};

extern CurrentLine Line;

// Makes a copy of `text` the current line (trimmed, and upper-cased), LinePos 0.
void SetCurrentLine(const std::string& text);

// Character classes (ASCII letters and digits).
inline bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '"' || c == '$' || c == '%'; }
inline bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsNameChar(char c) { return IsNameStart(c) || IsNumberStart(c); }
// A name as a program writes one: a letter or `_`, then letters, digits
// and `_` (the readers take `$`, `%`, `-` and more into a word).
inline bool IsPlainName(const std::string& word) {
    bool plain = !word.empty() && IsNameStart(word[0]);
    for (char c : word) plain = plain && (IsNameStart(c) || (c >= '0' && c <= '9'));
    return plain;
}
inline bool IsStatementEnd(char c) {
    return c == '\0' || c == '\n' || c == '\r' || c == '\'' || c == ':' || c == ';';
}
inline bool IsPlusOrMinus(char c) { return c == '+' || c == '-'; }
inline bool IsStarOrSlash(char c) { return c == '*' || c == '/'; }
inline bool IsAmpersand(char c) { return c == '&'; }
inline bool IsBarOrCaret(char c) { return c == '|' || c == '^'; }
inline bool IsLessOrGreater(char c) { return c == '<' || c == '>'; }
inline bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
inline bool IsCommentStart(char c) {
    return c == '\'' || c == '*' || c == '/' || c == '{' || c == '}';
}

// Loads SourceLines[SourceLineIndex]; true when a non-empty line was loaded.
// It never advances SourceLineIndex.
bool FetchLine();

// Where the statement that starts at `pos` ends: the first `:`, `'` or `;`
// outside a string literal, or the line's end.
uint32_t StatementEndFrom(uint32_t pos);
// The readers stop at `end` (the last operand's end): the statement's own
// text is all they see. ReadWholeLine lifts the limit.
void LimitReadingTo(uint32_t end);
void ReadWholeLine();
// The end of the text before `end`, blanks and TABs dropped.
uint32_t TrimmedEnd(uint32_t from, uint32_t end);

// The readers. Each skips blanks first (PeekChar) unless it says otherwise;
// "LinePos ends" tells where the scan position is left.
//
// The next non-blank character, not consumed: LinePos ends on it; 0 at the
// end of the line.
char PeekChar();
// A string literal at LinePos, from the text as written, into TokenText
// (\" \\ and the other escapes read as the characters they stand for); one
// of at most one character becomes its code in decimal. 1 when there was
// one: LinePos ends past the closing quote, or on the next non-blank after
// a one-character literal, or past the line's end when the closing quote is
// missing (reported). 0 when LinePos is on no quote: nothing read.
int ReadStringLiteral();
// A string literal, or a name or number (letters, digits, _ " $ % ~ - #) in
// upper case: LinePos ends right after it.
void GetName();
// GetName with `.` read as part of the name too.
void GetDottedName();
// What GetDottedName would read, LinePos left where it was;
// at the end of the line when the look-ahead found a broken literal.
void PeekName();
// A string literal, or the text as written up to the end of the statement
// (':', ';', '\'' or the line's end): LinePos ends on that end.
void GetRawText();
// The rest of the line in upper case, blanks and all: LinePos ends at LineLen.
void GetRestOfLine();
// A comma (error 3 when there is none), then a lone `_` continues the
// statement on the next line: LinePos ends past the comma, or at the start
// of that line.
bool ExpectComma();
// After a list item: a comma as ExpectComma, or the end of the statement
// (LinePos ends on it); error 3 otherwise. Counts the items (error 79
// past 32767).
bool NextItemOrEnd();
// The statement ends here: true at a statement end or the line's end.
// Otherwise the rest of the statement is reported as text after `what`
// ("the operand", "GOTO LOOP") and the result is false: a handler's
// unread text would vanish from a program reported as compiled.
bool ExpectStatementEnd(const std::string& what);
// `(` or `[`: true with LinePos past it; false with LinePos on the next
// non-blank.
bool AcceptOpenBracket();
// `)` or `]`, as AcceptOpenBracket.
bool AcceptCloseBracket();
