#include "asmout/line_tokens.h"

#include "driver/scanner.h"
#include "platform/text_list.h"

#include <algorithm>

void LoadTokenLine(std::string_view text) {
    Line.LineText = text;
    Line.LineLen = static_cast<uint32_t>(text.size());
    Line.LinePos = 0;
}

// Both readers work on locals and store the position once: they run for
// every word of every line the passes and the listing stage look at.
char PeekNonBlank() {
    const uint32_t len = Line.LineLen;
    uint32_t pos = Line.LinePos;
    if (pos >= len) return 0;
    const char* text = Line.LineText.data();
    while (pos + 1 < len && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    Line.LinePos = pos;
    const char c = text[pos];
    return c == '\t' ? ' ' : c;
}

void ReadToken() {
    PeekNonBlank();
    const uint32_t start = Line.LinePos;
    const uint32_t len = Line.LineLen;
    const char* text = Line.LineText.data();
    uint32_t pos = start;
    while (pos < len && text[pos] != ',' && text[pos] != ' ') ++pos;
    Line.LinePos = pos;
    // A scan position past the text (left by an earlier line) reads nothing.
    Line.TokenText.assign(Line.LineText, std::min<size_t>(start, Line.LineText.size()), pos - start);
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
    if (text.empty()) return text;
    // Where PeekNonBlank stops: the first character that is neither a blank
    // nor a tab, or the last one.
    size_t start = 0;
    while (start + 1 < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    size_t end = start;
    while (end < text.size() && text[end] != ',' && text[end] != ' ') ++end;
    return text.substr(start, end - start);
}

std::string FirstWordUpper(const std::string& text) {
    LoadTokenLine(text);
    ReadToken();
    return UpperCase(Line.TokenText);
}
