// Comparisons of text with an upper-case word in either letter case, where
// the text stands: the listing and placeholder readers compare words of
// every line they read without upper-casing the line first.
#pragma once
#include "platform/text_list.h"

#include <string_view>

// The text, upper-cased, is `upper` (which is upper-case already).
inline bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (UpperCaseChar(text[i]) != upper[i]) return false;
    return true;
}

inline bool StartsWithUpper(std::string_view text, std::string_view upper) {
    return text.size() >= upper.size() && EqualsUpper(text.substr(0, upper.size()), upper);
}
