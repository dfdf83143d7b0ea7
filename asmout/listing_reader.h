// The first assembly's listing as the listing stage reads it: the symbol
// table, and the listing lines that carry source text, each with its
// address. Both are read once and indexed, so that sizing never rescans the
// listing.
#pragma once
#include "platform/text_list.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One kept listing line: location, object code, line number and source.
struct ListingLine {
    std::string_view text;    // the line as kept (letter case as written), right-trimmed: see Listing
    int64_t address = -1;     // the location field; -1 when there is none
    bool hasCode = false;     // the line assembled into program words
    size_t sourceStart = 0;   // where the source text starts in `text`
    int32_t programLine = -1; // the program line it came from (0-based), or -1
    int32_t sourceLine = -1;  // the line of the assembled source it lists (0-based), or -1

    std::string_view SourceView() const {
        return sourceStart < text.size() ? std::string_view(text).substr(sourceStart) : std::string_view();
    }
    std::string Source() const { return std::string(SourceView()); }
};

// The kept lines view the lines of the listing file they were read from,
// which must outlive the listing: only a line whose text the reader changes
// is held here, in `changedText`. A listing is neither copied nor moved.
struct Listing {
    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    std::unordered_map<std::string, int64_t> symbols;  // label -> value, first entry wins
    std::vector<ListingLine> lines;
    std::deque<std::string> changedText;  // the lines with tabs restored or upper-cased
};

// Hexadecimal digits (either case) from the start of `text`, up to the
// first other character; 0 for none.
uint32_t HexToInt(std::string_view text);

// The location field of a listing line: -1 unless the line starts with "0"
// or "1", else the hexadecimal value of its first word.
int64_t ParseListingLoc(std::string_view line);

// The source line number of a listing line (of the file the line comes
// from), or -1 when it has none.
int64_t ListingLineNumber(std::string_view line);

// Where the source text of a listing line starts (column 29, after the
// five-digit line number; later when the line number is wider), or
// std::string::npos when the line is too short to have any.
size_t ListingSourceStart(std::string_view line);

// The symbol table of a listing file's lines. False when it has none.
bool LoadListingSymbols(const LineViews& file, Listing& listing);

// The listing lines that make up the program, up to the line with the
// program's end label QM#ASMEND; CodeList is left empty. The kept lines view
// the text of `file`'s lines. `firstSource`,
// the assembled source's lines (may be empty), gives back the tabs that the
// listing expanded, and the source line each listing line lists: one of
// its line number and its text (lines of an included file, of a macro's
// expansion, do not list a source line). False when the listing never
// reaches the end label (an empty file, or an assembly that stopped early).
bool LoadListingLines(const LineViews& file, const LineViews& firstSource, Listing& listing);

// The value of a label, looked up as written and then upper-cased (the
// symbol table is upper-cased when the assembler ignores case); -1 when it
// is not there.
int64_t LookupListingSymbol(const Listing& listing, const std::string& label);
