// Hashes for the short words the compiler looks up by the thousand
// (statement words, assembler words, labels): a plain FNV-1a over their few
// characters costs a fraction of the library's string hash.
#pragma once
#include "platform/text_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace word_hash {
constexpr uint64_t kOffsetBasis = 14695981039346656037u;
constexpr uint64_t kPrime = 1099511628211u;
}  // namespace word_hash

struct WordHash {
    size_t operator()(std::string_view word) const {
        uint64_t hash = word_hash::kOffsetBasis;
        for (char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * word_hash::kPrime;
        return static_cast<size_t>(hash);
    }
};

// The same for words matched in either letter case (as the assembler
// matches labels), with the comparison that goes with it.
struct CaseBlindWordHash {
    size_t operator()(std::string_view word) const {
        uint64_t hash = word_hash::kOffsetBasis;
        for (char c : word) hash = (hash ^ static_cast<unsigned char>(UpperCaseChar(c))) * word_hash::kPrime;
        return static_cast<size_t>(hash);
    }
};
struct CaseBlindWordEqual {
    bool operator()(std::string_view a, std::string_view b) const { return SameUpperCase(a, b); }
};
