#include "asmout/line_tokens.h"

#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "platform/text_list.h"

#include <algorithm>

const std::string& GetCodeLine(size_t i) {
    const std::string& text = Driver.CodeList[i];
    Line.LineText = text;
    Line.LineLen = static_cast<uint32_t>(text.size());
    return text;
}

void LoadTokenLine(const std::string& text) {
    Line.LineText = text;
    Line.LineLen = static_cast<uint32_t>(text.size());
    Line.LinePos = 0;
}

char PeekNonBlank() {
    if (Line.LinePos >= Line.LineLen) return 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (Line.LinePos + 1 < Line.LineLen && isBlank(Line.LineText[Line.LinePos])) ++Line.LinePos;
    const char c = Line.LineText[Line.LinePos];
    return c == '\t' ? ' ' : c;
}

void ReadToken() {
    PeekNonBlank();
    const uint32_t start = Line.LinePos;
    while (Line.LinePos < Line.LineLen) {
        const char c = Line.LineText[Line.LinePos];
        if (c == ',' || c == ' ') break;
        ++Line.LinePos;
    }
    // A scan position past the text (left by an earlier line) reads nothing.
    Line.TokenText.assign(Line.LineText, std::min<size_t>(start, Line.LineText.size()), Line.LinePos - start);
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

bool HasToken(std::string_view text) {
    if (text.empty()) return false;
    // Where PeekNonBlank stops: the first character that is neither a blank
    // nor a tab, or the last one.
    size_t at = 0;
    while (at + 1 < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return text[at] != ',' && text[at] != ' ';
}

std::string FirstWordUpper(const std::string& text) {
    LoadTokenLine(text);
    ReadToken();
    return UpperCase(Line.TokenText);
}
