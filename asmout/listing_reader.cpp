#include "asmout/listing_reader.h"

#include "asmout/line_tokens.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/source_map.h"
#include "platform/application.h"
#include "platform/text_list.h"

namespace {

const size_t kLineNumberColumn = 22;  // 0-based: after location and object code
const size_t kLineNumberWidth = 5;
const size_t kSourceColumn = 28;      // 0-based column 29
const size_t kObjectCodeColumn = 7;
const size_t kListDirectiveLimit = 32;  // a LIST directive stands at or before this column
const char kFormFeed = '\f';
// The label the compiler writes after the program's last line.
const std::string_view kEndLabel = "QM#ASMEND";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The value of a hexadecimal digit of either case, or -1. Every kept line's
// location goes through here.
int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

// The title and column heads that the assembler repeats on each page of
// its symbol table.
bool IsSymbolTableHead(const std::string& upper) {
    LoadTokenLine(upper);
    ReadToken();
    const std::string first = Line.TokenText;
    ReadToken();
    return (first == "SYMBOL" && Line.TokenText == "TABLE") || (first == "LABEL" && Line.TokenText == "VALUE");
}

// Only the line's start is searched: a word that starts beyond the limit
// cannot stand at or before it, and one cut short at the end of the part
// searched is longer than the word.
bool HasListDirective(std::string_view upper) {
    for (std::string_view word : {"LIST", "NOLIST"}) {
        size_t column = FindWord(word, upper.substr(0, kListDirectiveLimit + word.size()));
        if (column != 0 && column <= kListDirectiveLimit) return true;
    }
    return false;
}

bool StartsWithWord(std::string_view upper, std::string_view word) {
    return upper.starts_with(word) && (upper.size() == word.size() || upper[word.size()] == ' ');
}

// The line's first word is one of the heads.
bool IsListingHead(std::string_view upper) {
    for (std::string_view word : {"LOC", "MESSAGE[308]:", "MPASM"})
        if (StartsWithWord(upper, word)) return true;
    return false;
}

// Tabs to the stops of eight columns that the assembler's listing uses.
std::string ExpandTabs(std::string_view text) {
    std::string expanded;
    for (char c : text) {
        if (c != '\t') expanded += c;
        else expanded.append(8 - expanded.size() % 8, ' ');
    }
    return expanded;
}

// The listing shows tabs expanded, which would turn a tab inside quoted
// text into blanks. The first source's line of the same number stands in
// when the listed text is exactly that line with its tabs expanded. Only a
// line with a tab is looked at: the others are listed as they are.
void RestoreTabs(ListingLine& line, std::string_view original) {
    if (original.find('\t') == std::string_view::npos || TrimRight(ExpandTabs(original)) != line.SourceView()) return;
    line.text = line.text.substr(0, line.sourceStart).append(TrimRightView(original));
}

// `origins` gives the program line of each line of `firstSource`; a kept
// line has the program line of the source line it lists (the listing also
// lists included files, under their own line numbers).
ListingLine KeptLine(std::string_view text, const LineViews& firstSource, const std::vector<int32_t>& origins) {
    ListingLine line;
    line.text = TrimRightView(text);
    line.address = ParseListingLoc(line.text);
    line.hasCode = line.address >= 0 && line.text.size() > kObjectCodeColumn && IsHexDigit(line.text[kObjectCodeColumn]);
    line.sourceStart = ListingSourceStart(line.text);
    if (line.sourceStart == std::string::npos) line.sourceStart = line.text.size();
    const int64_t number = ListingLineNumber(line.text);
    if (number >= 1 && static_cast<uint64_t>(number) <= firstSource.size()) {
        const size_t index = static_cast<size_t>(number - 1);
        RestoreTabs(line, firstSource[index]);
        if (line.SourceView() == TrimRightView(firstSource[index])) {
            line.sourceLine = static_cast<int32_t>(index);
            if (index < origins.size()) line.programLine = origins[index];
        }
    }
    // A marker line is upper-cased on request.
    if (IsMarkerLine(line.text) && Config.LmkCase == 1) line.text = UpperCase(line.text);
    return line;
}

}  // namespace

uint32_t HexToInt(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

int64_t ListingLineNumber(const std::string& line) {
    int64_t number = -1;
    for (size_t i = kLineNumberColumn; i < line.size() && IsDigit(line[i]); ++i) {
        number = (number < 0 ? 0 : number * 10) + (line[i] - '0');
        if (number > INT32_MAX) return -1;  // past any source's line count: no line of it
    }
    return number;
}

int64_t ParseListingLoc(const std::string& line) {
    if (line.empty() || (line[0] != '0' && line[0] != '1')) return -1;
    return HexToInt(line);
}

size_t ListingSourceStart(const std::string& line) {
    size_t end = kLineNumberColumn;
    while (end < line.size() && IsDigit(line[end])) ++end;
    // From line 100000 on the line number takes more than five columns and
    // pushes the source text right.
    if (end > kLineNumberColumn + kLineNumberWidth && end < line.size() && line[end] == ' ') return end + 1;
    return line.size() >= kSourceColumn ? kSourceColumn : std::string::npos;
}

bool LoadListingSymbols(const LineViews& file, Listing& listing) {
    listing.symbols.clear();
    size_t i = 0;
    while (i < file.size() && !file[i].starts_with("SYMBOL")) ++i;
    if (i == file.size()) return false;
    std::string upper;
    for (i += 2; i < file.size(); ++i) {
        upper.assign(file[i]);
        MakeUpperCase(upper);
        if (upper.starts_with("MEMORY USAGE")) break;
        if (upper.empty() || upper[0] == kFormFeed || IsSymbolTableHead(upper)) continue;
        LoadTokenLine(file[i]);
        ReadToken();
        const std::string label = Trim(Line.TokenText);
        if (label.empty()) continue;
        PeekNonBlank();
        ReadToken();
        if (Line.TokenText.empty()) continue;
        // The assembler writes every value in hexadecimal, in eight digits.
        listing.symbols.emplace(label, HexToInt(Trim(Line.TokenText)));
    }
    return true;
}

bool LoadListingLines(const LineViews& file, const LineViews& firstSource, Listing& listing) {
    listing.lines.clear();
    Driver.CodeList.clear();
    if (file.empty()) return false;
    listing.lines.reserve(file.size());
    std::string upper;
    bool reachedEnd = false;
    const std::vector<int32_t> origins = FirstSourceOrigins(firstSource);
    bool inPageHead = false;
    for (const std::string_view text : file) {
        // The tests read an upper-cased copy; the kept line keeps its letter
        // case, as quoted text in the program must reach the chip as written.
        upper.assign(text);
        MakeUpperCase(upper);
        // A page starts with a form feed and its head, the program's TITLE
        // and SUBTITLE among it, up to the column heads: a title that
        // starts with digits is no address.
        if (!upper.empty() && upper[0] == kFormFeed) inPageHead = true;
        if (inPageHead) {
            inPageHead = !StartsWithWord(upper, "LOC");
            if (upper.starts_with("SYMBOL TABLE")) break;
            continue;
        }
        if (upper.empty() || FirstToken(upper).empty()) continue;
        if (upper.starts_with("SYMBOL TABLE")) break;  // the program ended without its end label
        if (HasListDirective(upper) || IsListingHead(upper) || upper.size() < kSourceColumn) continue;
        const size_t source = ListingSourceStart(upper);
        if (source == std::string::npos) continue;
        // Only the label itself ends the program, not the word in a comment.
        const std::string_view first = FirstToken(std::string_view(upper).substr(source));
        if (first.empty()) continue;
        ProcessMessages();
        listing.lines.push_back(KeptLine(text, firstSource, origins));
        if (first == kEndLabel) {
            reachedEnd = true;
            break;
        }
    }
    return reachedEnd;
}

int64_t LookupListingSymbol(const Listing& listing, const std::string& label) {
    auto found = listing.symbols.find(label);
    if (found == listing.symbols.end()) found = listing.symbols.find(UpperCase(label));
    return found == listing.symbols.end() ? -1 : found->second;
}
