// The line scanner: the current line of the program and the readers through
// which every handler takes a statement apart. All readers work on one
// shared scan position, so handlers, the operand resolver and the error
// reporter see the same place in the line.
#pragma once
#include <cstdint>
#include <string>

// A stored program line may hold at most this many characters; a longer
// line is reported when the program is loaded.
constexpr uint32_t kLineBufferSize = 350;

struct CurrentLine {
    std::string LineText;      // trimmed, upper-cased: names and keywords
    std::string LineTextOrig;  // trimmed, as written: literals and raw text
    std::string LineTextRaw;   // as stored (leading blanks kept)
    uint32_t LinePos = 0;      // scan index into LineText / LineTextOrig
    uint32_t LineLen = 0;      // length of the trimmed line
    int32_t LineNumber = 0;    // 0-based index of the line last loaded
    std::string TokenText;     // the last token read
    uint16_t ListItemCount = 0;

    // Characters at and past the end of the line read as NUL.
    char At(uint32_t pos) const { return pos < LineText.size() ? LineText[pos] : '\0'; }
    char OrigAt(uint32_t pos) const {
        return pos < LineTextOrig.size() ? LineTextOrig[pos] : '\0';
    }
};

extern CurrentLine Line;

// Makes `text` the current line (trimmed and upper-cased copies), LinePos 0.
void SetCurrentLine(const std::string& text);

// Character classes (ASCII letters and digits).
inline bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '"' || c == '$' || c == '%'; }
inline bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsNameChar(char c) { return IsNameStart(c) || IsNumberStart(c); }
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
// After a statement: ':' with LinePos on the colon, or 0 with the rest of
// the line dropped.
char SkipToNextStatement();

char PeekChar();
int ReadStringLiteral();
void GetName();
void GetDottedName();
void PeekName();
void GetRawText();
void GetRestOfLine();
bool ExpectComma();
bool NextItemOrEnd();
bool AcceptOpenBracket();
bool AcceptCloseBracket();
