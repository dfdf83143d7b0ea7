#include "statements/line_reader.h"

#include "asmout/assembler_expressions.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "statements/dispatch_table.h"

#include <utility>

namespace {

uint32_t SkipBlanks(uint32_t pos) {
    while (pos < Line.TextLen && IsSpaceOrTab(Line.LineText[pos])) ++pos;
    return pos;
}

bool IsWordChar(char c) { return IsNameChar(c) || c == '.' || c == '#'; }

// The word at `pos`: name characters, `.` and `#`; a `-` joins it where
// the two make a statement word (ASM-).
std::string WordAt(uint32_t pos) {
    const uint32_t start = pos;
    while (pos < Line.TextLen && IsWordChar(Line.LineText[pos])) ++pos;
    std::string word(Line.LineText, start, pos - start);
    if (pos < Line.TextLen && Line.LineText[pos] == '-' && FindStatementAction(word + "-")) word += '-';
    return word;
}

bool IsCommentMark(char c) { return c == '\'' || c == ';'; }

// A word written right before a `:` is a label, unless it is a statement
// word: `STOP:` stops, `REM:` starts a comment, and `#` is no label's.
bool IsLabel(const std::string& word) {
    return !word.empty() && word.find('#') == std::string::npos && !FindStatementAction(word);
}

// The rest of the line is the comment's text.
void TakeRestOfLine(StatementParts& parts, uint32_t from) {
    parts.operandsAt = SkipBlanks(from);
    parts.operandsEnd = parts.end = Line.TextLen;
}

// The one-letter radix prefix (d, h, b, o, q, a) standing right before the
// `'` at `quote`, where it starts a word; else `quote` itself.
uint32_t NumberStart(uint32_t from, uint32_t quote) {
    if (quote == from || !IsNameChar(Line.LineText[quote - 1])) return quote;
    const uint32_t letter = quote - 1;
    return letter == from || !IsNameChar(Line.LineText[letter - 1]) ? letter : quote;
}

// An ASM# opcode's operands are the assembler's: a `'` that opens one of
// its numbers (h'340', d'10', 'A') is read to its close; only a `'` that
// opens none starts a comment.
uint32_t AssemblerStatementEndFrom(uint32_t from) {
    for (uint32_t pos = from;;) {
        const uint32_t end = StatementEndFrom(pos);
        if (end >= Line.TextLen || Line.LineText[end] != '\'') return end;
        const size_t close = Line.LineText.find('\'', end + 1);
        if (close == std::string::npos) return end;
        const uint32_t start = NumberStart(from, end);
        int64_t value;
        if (!ReadAssemblerNumber(std::string_view(Line.LineText).substr(start, close + 1 - start), value)) return end;
        pos = static_cast<uint32_t>(close + 1);
    }
}

bool IsAsmOpcode(const std::string& word) { return word.rfind("ASM#", 0) == 0; }

}  // namespace

StatementParts ReadStatementParts(uint32_t start) {
    StatementParts parts;
    uint32_t pos = SkipBlanks(start);
    std::string word = WordAt(pos);
    while (pos + word.size() < Line.TextLen && Line.LineText[pos + word.size()] == ':' && IsLabel(word)) {
        pos = SkipBlanks(pos + static_cast<uint32_t>(word.size()) + 1);
        parts.labels.push_back(std::move(word));
        word = WordAt(pos);
    }
    parts.wordAt = pos;
    const char first = pos < Line.TextLen ? Line.LineText[pos] : '\0';
    if (word.empty() && first == '@') {
        // The text starts right after the `@`: its blanks keep it out of
        // the assembler's column 1.
        parts.word = "S_ASM";
        parts.operandsAt = pos + 1;
        parts.operandsEnd = parts.end = Line.TextLen;
        return parts;
    }
    if (word.empty() && IsCommentMark(first)) {
        // A comment after a label is carried into the assembly; one that
        // starts the statement is passed over.
        if (parts.labels.empty()) {
            parts.operandsAt = parts.operandsEnd = parts.end = Line.TextLen;
        } else {
            parts.word = "REM";
            TakeRestOfLine(parts, pos + 1);
        }
        return parts;
    }
    const uint32_t afterWord = pos + static_cast<uint32_t>(word.size());
    parts.word = std::move(word);
    if (parts.IsComment()) {
        TakeRestOfLine(parts, afterWord);
        return parts;
    }
    parts.end = IsAsmOpcode(parts.word) ? AssemblerStatementEndFrom(afterWord) : StatementEndFrom(afterWord);
    parts.operandsEnd = TrimmedEnd(afterWord, parts.end);
    parts.operandsAt = std::min(SkipBlanks(afterWord), parts.operandsEnd);
    return parts;
}

bool OnlyCommentFrom(uint32_t end) {
    while (end < Line.TextLen && Line.LineText[end] == ':') {
        const StatementParts next = ReadStatementParts(end + 1);
        if (!next.labels.empty() || !(next.Empty() || next.IsComment())) return false;
        end = next.end;
    }
    return true;
}

void RefuseTextAfterBlockWord(const std::string& word) {
    if (Line.LinePos < Line.LineLen || !OnlyCommentFrom(StatementEndFrom(Line.LineLen)))
        ReportError(1, "Only a comment may follow " + word + " on its line");
}

std::string LineTextBetween(uint32_t at, uint32_t end) {
    return at < end && end <= Line.LineTextOrig.size() ? std::string(Line.LineTextOrig.substr(at, end - at)) : std::string();
}
