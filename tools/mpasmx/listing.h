// The listing the compiler reads back, made from gpasm's listing. The
// compiler rebuilds the assembly source from the listing's source column,
// looks labels up in its symbol table (upper-cased) and reads the program
// size from its "Program Memory Bytes Used" line.
#pragma once
#include "platform/text_list.h"

#include <cstdint>
#include <ctime>
#include <optional>

struct ListingFixes {
    bool upperCaseSymbols = false;       // the source was assembled ignoring case
    std::optional<uint32_t> programBytes;  // the count for the byte-count line
    std::optional<std::tm> pageDate;     // the date and time for the page headers
};

// The size of the code area that gpasm's listing states: bytes used plus
// bytes free. Empty when the listing holds no such lines.
std::optional<uint32_t> ListedCodeAreaSize(const TextList& listing);

// gpasm's listing rewritten:
// - lines that gpasm wrapped (continued by 28 blanks) joined into one;
// - warning and message lines dropped (they stay in the error file);
// - a form feed before every page header line, which has none on the first
//   page, so that no page header passes for a source line;
// - with `upperCaseSymbols`, the symbol table's names in upper case;
// - with `programBytes`, that count on the byte-count line;
// - with `pageDate`, that date and time in every page header, in the
//   columns of gpasm's own.
TextList FixListing(const TextList& listing, const ListingFixes& fixes);
