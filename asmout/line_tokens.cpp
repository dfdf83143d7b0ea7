#include "asmout/line_tokens.h"

#include "asmout/line_words.h"
#include "driver/scanner.h"
#include "platform/text_list.h"

#include <algorithm>

void LoadTokenLine(std::string_view text) {
    Line.LineText = text;
    Line.LineLen = static_cast<uint32_t>(text.size());
    Line.LinePos = 0;
}

namespace {

// The scanned line up to where the readers stop; the words are read as the
// listing stage reads them where they stand (NextWord).
std::string_view ScannedText() {
    return std::string_view(Line.LineText).substr(0, Line.LineLen);
}

}  // namespace

char PeekNonBlank() {
    const std::string_view text = ScannedText();
    if (Line.LinePos >= text.size()) return 0;
    Line.LinePos = static_cast<uint32_t>(SkipToWord(text, Line.LinePos));
    const char c = text[Line.LinePos];
    return c == '\t' ? ' ' : c;
}

void ReadToken() {
    size_t pos = Line.LinePos;
    // A scan position past the text (left by an earlier line) reads nothing.
    const std::string_view token = NextWord(ScannedText(), pos);
    Line.LinePos = static_cast<uint32_t>(pos);
    Line.TokenText.assign(token);
}

void ReadRestOfLine() {
    Line.TokenText.clear();
    PeekNonBlank();
    if (Line.LinePos < Line.LineLen) Line.TokenText = Line.LineText.substr(Line.LinePos);
    Line.LinePos = Line.LineLen;
}

size_t FindWord(std::string_view word, std::string_view line) {
    // Most lines do not hold the word at all: one substring search settles
    // them without walking their words.
    if (line.find(word) == std::string_view::npos) return 0;
    size_t start = 0;
    while (start < line.size()) {
        if (line[start] == ' ') {
            ++start;
            continue;
        }
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        if (line.substr(start, end - start) == word) return start + 1;
        start = end;
    }
    return 0;
}

std::string_view FirstToken(std::string_view text) {
    size_t pos = 0;
    return NextWord(text, pos);
}

std::string FirstWordUpper(const std::string& text) {
    LoadTokenLine(text);
    ReadToken();
    return UpperCase(Line.TokenText);
}
