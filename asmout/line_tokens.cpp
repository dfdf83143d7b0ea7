#include "asmout/line_tokens.h"

#include "driver/scanner.h"
#include "platform/text_list.h"

#include <algorithm>

void LoadTokenLine(std::string_view text) {
    Line.LineText = text;
    Line.LineLen = static_cast<uint32_t>(text.size());
    Line.LinePos = 0;
}

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
// Letters, digits and most signs come after ',' and ' ': one comparison
// passes them.
bool EndsToken(char c) { return static_cast<unsigned char>(c) <= ',' && (c == ',' || c == ' '); }

// The scans that every reader shares, on pointers: they run for every word
// of every line the passes and the listing stage look at.
// The first character from `p` on that is neither a blank nor a tab, or
// `last` when none comes before it.
const char* SkipBlanks(const char* p, const char* last) {
    while (p < last && IsBlankOrTab(*p)) ++p;
    return p;
}
// The first comma or blank from `p` on, or `end`.
const char* TokenEnd(const char* p, const char* end) {
    while (p < end && !EndsToken(*p)) ++p;
    return p;
}

}  // namespace

char PeekNonBlank() {
    const uint32_t pos = Line.LinePos;
    if (pos >= Line.LineLen) return 0;
    const char* text = Line.LineText.data();
    const char* found = SkipBlanks(text + pos, text + Line.LineLen - 1);
    Line.LinePos = static_cast<uint32_t>(found - text);
    return *found == '\t' ? ' ' : *found;
}

void ReadToken() {
    PeekNonBlank();
    const uint32_t start = Line.LinePos;
    const char* text = Line.LineText.data();
    uint32_t end = start;
    if (start < Line.LineLen) end = static_cast<uint32_t>(TokenEnd(text + start, text + Line.LineLen) - text);
    Line.LinePos = end;
    // A scan position past the text (left by an earlier line) reads nothing.
    Line.TokenText.assign(Line.LineText, std::min<size_t>(start, Line.LineText.size()), end - start);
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
    // Where PeekNonBlank stops, and the token ReadToken reads from there.
    const char* start = SkipBlanks(text.data(), text.data() + text.size() - 1);
    const char* end = TokenEnd(start, text.data() + text.size());
    return {start, static_cast<size_t>(end - start)};
}

std::string FirstWordUpper(const std::string& text) {
    LoadTokenLine(text);
    ReadToken();
    return UpperCase(Line.TokenText);
}
