// Words of a line seen where they stand, and compared with an upper-case
// word in either letter case: the listing stage reads words of every line
// without upper-casing or copying the line first.
#pragma once
#include "platform/text_list.h"

#include <string_view>

inline bool StartsWithUpper(std::string_view text, std::string_view upper) {
    return text.size() >= upper.size() && SameUpperCase(text.substr(0, upper.size()), upper);
}

// From `pos`, past blanks and tabs, but never past the last character.
inline size_t SkipToWord(std::string_view text, size_t pos) {
    while (pos + 1 < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return pos;
}

// The word from `pos` as ReadToken reads it (from the first character that
// is neither a blank nor a tab, or the last one, up to a comma or a blank);
// `pos` moves to its end.
// Letters, digits and most signs come after ',' and ' ': one comparison
// passes them.
inline bool EndsWord(char c) { return static_cast<unsigned char>(c) <= ',' && (c == ',' || c == ' '); }

inline std::string_view NextWord(std::string_view text, size_t& pos) {
    if (pos >= text.size()) return {};
    pos = SkipToWord(text, pos);
    const size_t start = pos;
    while (pos < text.size() && !EndsWord(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

// Whether the word at `start` (up to a comma or a blank) is `upper`, in
// either letter case: only the length of `upper` is compared, not the whole
// word walked.
inline bool IsWordAt(std::string_view text, size_t start, std::string_view upper) {
    const size_t end = start + upper.size();
    return start <= text.size() && StartsWithUpper(text.substr(start), upper) &&
           (end == text.size() || text[end] == ',' || text[end] == ' ');
}
