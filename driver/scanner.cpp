#include "driver/scanner.h"

#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/literals.h"

#include <algorithm>
#include <cstring>

CurrentLine Line;

namespace {

const size_t kMaxLiteralLength = 300;

bool CountsAsBlank(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u == ' ' || u < 32 || u > 126;
}

char EscapedChar(char c) {
    switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return 0;
    }
}

// Reads one name token: name characters and the reader's extra characters.
// Every operand is read here: a run of them is copied at once.
void ReadNameToken(const char* extras) {
    const std::string& text = Line.LineText;
    const uint32_t end = std::min(Line.LineLen, static_cast<uint32_t>(text.size()));  // as Line.At
    uint32_t pos = Line.LinePos;
    uint32_t runStart = pos;
    while (true) {
        const char c = pos < end ? text[pos] : '\0';
        if (c != '\0' && (IsNameChar(c) || std::strchr(extras, c))) {
            ++pos;
            continue;
        }
        if (pos > runStart) Line.TokenText.append(text, runStart, pos - runStart);
        Line.LinePos = pos;
        // A floating-point literal's exponent sign belongs to the literal.
        if (c == '\0' || !ExponentSignFollows(Line.TokenText, c, Line.At(pos + 1))) return;
        runStart = pos++;
    }
}

void ReadName(const char* extras) {
    Line.TokenText.clear();
    PeekChar();
    if (ReadStringLiteral()) return;
    ReadNameToken(extras);
}

// The continuation after a comma: a lone `_` continues the statement at the
// start of the next non-empty line. True when there is nothing to continue
// or the next line was loaded; `continued` tells whether a line was loaded.
bool FollowContinuation(bool& continued) {
    continued = false;
    PeekName();
    if (Line.TokenText != "_") return true;
    const uint32_t underscoreLine = Driver.SourceLineIndex;
    ++Driver.SourceLineIndex;
    if (FetchLine()) {
        Line.LinePos = 0;
        // The continued statement ends where its text on this line does.
        LimitReadingTo(TrimmedEnd(0, StatementEndFrom(0)));
        continued = true;
        return true;
    }
    while (Driver.SourceLineIndex < Driver.SourceLineCount) {
        ++Driver.SourceLineIndex;
        if (FetchLine()) break;
    }
    // The error belongs to the statement that the `_` line leaves open.
    Line.LineNumber = static_cast<int32_t>(underscoreLine);
    ReportError(1, "Command error: no line continues the statement after _");
    return false;
}

// Letters, digits and blanks, most of a line, can neither end a statement
// nor open or escape a string: the statement scan passes them with one test.
bool PassesStatementScan(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '<' && u != '\\') || (u >= '0' && u <= '9') || u == ' ';
}

}  // namespace

void SetCurrentLine(const std::string& text) {
    Line.GivenText = text;
    Line.LineTextRaw = Line.GivenText;
    Line.LineTextOrig = TrimView(Line.GivenText);
    Line.LineText.assign(Line.LineTextOrig);
    MakeUpperCase(Line.LineText);
    Line.LineLen = Line.TextLen = static_cast<uint32_t>(Line.LineText.size());
    Line.LinePos = 0;
}

bool FetchLine() {
    Line.LineText.clear();
    Line.LineTextOrig = Line.LineTextRaw = {};
    if (Driver.SourceLineIndex >= Driver.SourceLineCount) return false;
    const std::string& stored = Driver.SourceLines[Driver.SourceLineIndex];
    Line.LineNumber = static_cast<int32_t>(Driver.SourceLineIndex);
    Line.LineTextRaw = stored;
    Line.LineTextOrig = TrimView(stored);
    Line.LineLen = Line.TextLen = static_cast<uint32_t>(Line.LineTextOrig.size());
    if (Line.LineLen == 0) return false;
    // The upper-cased copy reuses its buffer instead of making a new string.
    Line.LineText.assign(Line.LineTextOrig);
    MakeUpperCase(Line.LineText);
    return true;
}

uint32_t StatementEndFrom(uint32_t pos) {
    bool quoted = false;
    for (; pos < Line.TextLen; ++pos) {
        const char c = Line.LineText[pos];
        if (PassesStatementScan(c)) continue;
        if (quoted && c == '\\' && pos + 1 < Line.TextLen) ++pos;  // \" and \\ stay inside
        else if (c == '"') quoted = !quoted;
        else if (!quoted && (c == ':' || c == '\'' || c == ';')) return pos;
    }
    return Line.TextLen;
}

void LimitReadingTo(uint32_t end) { Line.LineLen = std::min(end, Line.TextLen); }

void ReadWholeLine() { Line.LineLen = Line.TextLen; }

uint32_t TrimmedEnd(uint32_t from, uint32_t end) {
    while (end > from && CountsAsBlank(Line.LineText[end - 1])) --end;
    return end;
}

char PeekChar() {
    if (Line.LinePos >= Line.LineLen) return 0;
    char c;
    do {
        c = Line.At(Line.LinePos++);
        if (CountsAsBlank(c)) c = ' ';
    } while (c == ' ' && Line.LinePos < Line.LineLen);
    --Line.LinePos;
    return c;
}

int ReadStringLiteral() {
    if (Line.At(Line.LinePos) != '"') return 0;
    Line.TokenText.clear();
    uint32_t pos = Line.LinePos + 1;
    while (true) {
        if (pos >= Line.LineLen) {
            ReportError(1, "Quote missing");
            Line.LinePos = Line.LineLen + 1;
            return 1;
        }
        char c = Line.OrigAt(pos);
        if (c == '"') break;
        ++pos;
        if (c == '\\') {
            char next = Line.OrigAt(pos);
            if (next == '"' || next == '\\') {
                c = next;
                ++pos;
            } else if (char escaped = EscapedChar(next)) {
                c = escaped;
                ++pos;
            }
        }
        Line.TokenText += c;
    }
    Line.LinePos = pos + 1;
    if (Line.TokenText.size() > kMaxLiteralLength) ReportError(1, "characters");
    if (Line.TokenText.size() <= 1) {
        int code = Line.TokenText.empty() ? 0 : static_cast<unsigned char>(Line.TokenText[0]);
        Line.TokenText = std::to_string(code);
        PeekChar();
    }
    return 1;
}

void GetName() { ReadName("$~-#"); }

void GetDottedName() { ReadName("$~-.#"); }

// A literal that the look-ahead reports as broken has given up the line:
// the position stays at its end, so that no later reader reports it again.
void PeekName() {
    const uint32_t entry = Line.LinePos;
    const uint32_t errors = Driver.ErrorCount;
    ReadName("~-.#");
    Line.LinePos = Driver.ErrorCount == errors ? entry : Line.LineLen;
}

void GetRawText() {
    Line.TokenText.clear();
    PeekChar();
    if (ReadStringLiteral()) return;
    while (Line.LinePos < Line.LineLen && !IsStatementEnd(Line.OrigAt(Line.LinePos)))
        Line.TokenText += Line.OrigAt(Line.LinePos++);
}

void GetRestOfLine() {
    Line.TokenText.clear();
    for (uint32_t pos = Line.LinePos; pos < Line.LineLen; ++pos) Line.TokenText += Line.At(pos);
    Line.LinePos = Line.LineLen;
}

bool ExpectComma() {
    if (PeekChar() != ',') {
        ReportErrorCode(3);
        return false;
    }
    ++Line.LinePos;
    bool continued;
    return FollowContinuation(continued);
}

bool NextItemOrEnd() {
    bool ok;
    char c = PeekChar();
    if (c == ',') {
        ++Line.LinePos;
        bool continued;
        ok = FollowContinuation(continued);
        if (continued) Line.ListItemCount = 0;
    } else if (IsStatementEnd(c) || Line.LinePos >= Line.LineLen) {
        ok = true;
    } else {
        ReportErrorCode(3);
        ok = false;
    }
    ++Line.ListItemCount;
    if (Line.ListItemCount > 32767) {
        ReportErrorCode(79);
        return false;
    }
    return ok;
}

bool ExpectStatementEnd(const std::string& what) {
    if (Line.LinePos >= Line.LineLen || IsStatementEnd(PeekChar())) return true;
    GetRawText();
    ReportError(1, "Unexpected text after " + what + ": " + Trim(Line.TokenText));
    return false;
}

bool AcceptOpenBracket() {
    char c = PeekChar();
    if (c != '(' && c != '[') return false;
    ++Line.LinePos;
    return true;
}

bool AcceptCloseBracket() {
    char c = PeekChar();
    if (c != ')' && c != ']') return false;
    ++Line.LinePos;
    return true;
}
