// Pieces of expected lines for the line tests of the float code: a routine
// call, the copy of a float's four bytes, and lists of lines joined.
#pragma once
#include "platform/text_list.h"

#include <initializer_list>
#include <string>

inline std::string Call(const char* routine) { return std::string("NOP;#REQ#_CALL ") + routine; }

// The four movff lines of a float copy, highest byte first.
inline TextList FloatCopy(const std::string& src, const std::string& dst) {
    TextList lines;
    for (const char* h : {"HHH", "HH", "H", ""}) lines.push_back("    movff " + src + h + "," + dst + h);
    return lines;
}

inline TextList Join(std::initializer_list<TextList> parts) {
    TextList all;
    for (const TextList& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
