// The listing the compiler reads back, made from gpasm's listing. The
// compiler reads the address of each line of its source from the listing,
// looks labels up in its symbol table (upper-cased) and reads the program
// size from its "Program Memory Bytes Used" line.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

class OutputFile;

// The program memory figures of the listing's summary.
struct ProgramMemory {
    uint32_t used = 0;
    uint32_t free = 0;
};

struct ListingFixes {
    bool upperCaseSymbols = false;            // the source was assembled ignoring case
    std::optional<ProgramMemory> memory;      // the figures for the summary lines
    std::optional<std::tm> pageDate;          // the date and time for the page headers
};

// The size of the code area that gpasm's listing states: bytes used plus
// bytes free. Empty when the listing holds no such lines.
std::optional<uint32_t> ListedCodeAreaSize(std::string_view listing);

// gpasm's listing rewritten into `out`, in one pass over it:
// - lines that gpasm wrapped (continued by 28 blanks) joined into one;
// - warning and message lines dropped (they stay in the error file);
// - a form feed before every page header line, which has none on the first
//   page, so that no page header passes for a source line;
// - with `upperCaseSymbols`, the symbol table's names in upper case;
// - with `memory`, those figures on the bytes used and bytes free lines;
// - with `pageDate`, that date and time in every page header, in the
//   columns of gpasm's own.
// Lines end in LF, as gpasm's do; a CR before an LF is dropped.
void FixListing(std::string_view listing, const ListingFixes& fixes, OutputFile& out);
