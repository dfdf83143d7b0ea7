#include "asmout/listing_reader.h"

#include "asmout/line_tokens.h"
#include "asmout/line_words.h"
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

bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

// The title and column heads that the assembler repeats on each page of
// its symbol table, by the line's first two words.
bool IsSymbolTableHead(std::string_view first, std::string_view second) {
    return (SameUpperCase(first, "SYMBOL") && SameUpperCase(second, "TABLE")) ||
           (SameUpperCase(first, "LABEL") && SameUpperCase(second, "VALUE"));
}

// The symbol table pads each label to the value's column: the blanks from
// `pos` are passed eight at a time, as far as NextWord would pass them
// (never past the last character).
size_t PastBlankRun(std::string_view text, size_t pos) {
    while (pos + 8 < text.size() && text.substr(pos, 8) == "        ") pos += 8;
    return pos;
}

// The line-number field: where its digits end, and their value (-1 for
// none, or past any source's line count). Both the line number and where
// the source text starts are read from one scan of it.
struct NumberField {
    size_t end = kLineNumberColumn;
    int64_t number = -1;
};

// Most lines have exactly five digits in the field's own columns: those are
// read at once, without the scan's overflow check.
bool ReadFiveDigitNumber(std::string_view line, NumberField& field) {
    const size_t end = kLineNumberColumn + kLineNumberWidth;
    if (line.size() <= end || IsDigit(line[end])) return false;
    int64_t number = 0;
    for (size_t i = kLineNumberColumn; i < end; ++i) {
        const unsigned digit = static_cast<unsigned char>(line[i]) - unsigned{'0'};  // above 9 for any other character
        if (digit > 9) return false;
        number = number * 10 + digit;
    }
    field.end = end;
    field.number = number;
    return true;
}

NumberField ReadNumberField(std::string_view line) {
    NumberField field;
    if (ReadFiveDigitNumber(line, field)) return field;
    bool tooLarge = false;
    for (; field.end < line.size() && IsDigit(line[field.end]); ++field.end) {
        if (tooLarge) continue;
        field.number = (field.number < 0 ? 0 : field.number * 10) + (line[field.end] - '0');
        tooLarge = field.number > INT32_MAX;
    }
    if (tooLarge) field.number = -1;
    return field;
}

// From line 100000 on the line number takes more than five columns and
// pushes the source text right.
size_t SourceStartAfter(std::string_view line, size_t numberEnd) {
    if (numberEnd > kLineNumberColumn + kLineNumberWidth && numberEnd < line.size() && line[numberEnd] == ' ')
        return numberEnd + 1;
    return line.size() >= kSourceColumn ? kSourceColumn : std::string::npos;
}


// A word of its own at the start of the line: the line ends or a blank
// follows it.
bool StartsWithWord(std::string_view text, std::string_view upper) {
    return StartsWithUpper(text, upper) && (text.size() == upper.size() || text[upper.size()] == ' ');
}

// A LIST or NOLIST among the blank-separated words that start at or before
// the limit's column. Every listing line comes here: the words are walked
// in place.
bool HasListDirective(std::string_view text) {
    // Both words have an L in the part searched: most lines have none.
    const std::string_view head = text.substr(0, kListDirectiveLimit + 2);
    if (head.find('L') == std::string_view::npos && head.find('l') == std::string_view::npos) return false;
    const size_t size = text.size();
    size_t start = 0;
    while (start < kListDirectiveLimit && start < size) {
        if (text[start] == ' ') {
            ++start;
            continue;
        }
        size_t end = start + 1;
        while (end < size && text[end] != ' ') ++end;
        const std::string_view word = text.substr(start, end - start);
        if (SameUpperCase(word, "LIST") || SameUpperCase(word, "NOLIST")) return true;
        start = end;
    }
    return false;
}

// Whether the line has a first word as FirstToken reads it (from the first
// character that is neither a blank nor a tab, or the last one, up to a
// comma or a blank), without reading the word.
bool HasFirstWordAt(std::string_view text, size_t start) {
    return !text.empty() && text[start] != ',' && text[start] != ' ';
}
bool HasFirstWord(std::string_view text) { return HasFirstWordAt(text, SkipToWord(text, 0)); }

// The line's first word is one of the heads.
bool IsListingHead(std::string_view text) {
    // Every head starts with an L or an M: most lines are passed at once.
    const char first = text.empty() ? ' ' : UpperCaseChar(text[0]);
    if (first != 'L' && first != 'M') return false;
    for (std::string_view word : {"LOC", "MESSAGE[308]:", "MPASM"})
        if (StartsWithWord(text, word)) return true;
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
bool RestoresTabs(std::string_view listed, std::string_view original) {
    return original.find('\t') != std::string_view::npos && TrimRight(ExpandTabs(original)) == listed;
}

std::string_view SourceOf(std::string_view text, size_t sourceStart) {
    return sourceStart < text.size() ? text.substr(sourceStart) : std::string_view();
}

// A kept line's text changed by the reader: held in `changed`, whose lines
// stay where they are as more are added.
std::string_view KeepChanged(std::string text, std::deque<std::string>& changed) {
    return changed.emplace_back(std::move(text));
}

// Reads a kept line. Its text views the listing's line, or is the line with
// its tabs restored, or a marker line upper-cased on request: those two are
// held in `changed`. `origins` gives the program line of each line of
// `firstSource`; a kept line has the program line of the source line it
// lists (the listing also lists included files, under their own line
// numbers). `field` is the line's number field, the same with or without
// the blanks at its end.
ListingLine KeptLine(std::string_view text, const NumberField& field, const LineViews& firstSource,
                     const std::vector<int32_t>& origins, std::deque<std::string>& changed) {
    ListingLine line;
    text = TrimRightView(text);
    line.text = text;
    line.address = ParseListingLoc(text);
    line.hasCode = line.address >= 0 && text.size() > kObjectCodeColumn && IsHexDigit(text[kObjectCodeColumn]);
    line.sourceStart = SourceStartAfter(text, field.end);
    if (line.sourceStart == std::string::npos) line.sourceStart = text.size();
    const int64_t number = field.number;
    if (number >= 1 && static_cast<uint64_t>(number) <= firstSource.size()) {
        const size_t index = static_cast<size_t>(number - 1);
        const std::string_view original = TrimRightView(firstSource[index]);
        // Most lines are listed as they stand: a line with its tabs restored
        // is that line, too.
        bool listsOriginal = SourceOf(text, line.sourceStart) == original;
        if (!listsOriginal && RestoresTabs(SourceOf(text, line.sourceStart), firstSource[index])) {
            line.text = KeepChanged(std::string(text.substr(0, line.sourceStart)).append(original), changed);
            listsOriginal = true;
        }
        if (listsOriginal) {
            line.sourceLine = static_cast<int32_t>(index);
            if (index < origins.size()) line.programLine = origins[index];
        }
    }
    // A marker line is upper-cased on request.
    if (Config.LmkCase == 1 && IsMarkerLine(line.text)) {
        std::string upper(line.text);
        for (char& c : upper) c = UpperCaseChar(c);
        line.text = KeepChanged(std::move(upper), changed);
    }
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

int64_t ListingLineNumber(std::string_view line) { return ReadNumberField(line).number; }

int64_t ParseListingLoc(std::string_view line) {
    if (line.empty() || (line[0] != '0' && line[0] != '1')) return -1;
    // The usual shape: six hexadecimal digits and a blank.
    const size_t width = 6;
    if (line.size() > width && line[width] == ' ') {
        uint32_t value = 0;
        size_t i = 0;
        for (int digit; i < width && (digit = HexDigitValue(line[i])) >= 0; ++i)
            value = value * 16 + static_cast<uint32_t>(digit);
        if (i == width) return value;
    }
    return HexToInt(line);
}

size_t ListingSourceStart(std::string_view line) { return SourceStartAfter(line, ReadNumberField(line).end); }

bool LoadListingSymbols(const LineViews& file, Listing& listing) {
    listing.symbols.clear();
    size_t i = 0;
    while (i < file.size() && !file[i].starts_with("SYMBOL")) ++i;
    if (i == file.size()) return false;
    listing.symbols.reserve(file.size() - i);  // at most a symbol a line
    for (i += 2; i < file.size(); ++i) {
        const std::string_view text = file[i];
        if (StartsWithUpper(text, "MEMORY USAGE")) break;
        if (text.empty() || text[0] == kFormFeed) continue;
        size_t pos = 0;
        const std::string_view first = NextWord(text, pos);
        pos = PastBlankRun(text, pos);
        const std::string_view value = NextWord(text, pos);
        if (IsSymbolTableHead(first, value)) continue;
        const std::string_view label = TrimView(first);
        if (label.empty() || value.empty()) continue;
        // The assembler writes every value in hexadecimal, in eight digits.
        listing.symbols.emplace(label, HexToInt(TrimView(value)));
    }
    return true;
}

bool LoadListingLines(const LineViews& file, const LineViews& firstSource, Listing& listing) {
    listing.lines.clear();
    listing.changedText.clear();
    Driver.CodeList.clear();
    if (file.empty()) return false;
    listing.lines.reserve(file.size());
    bool reachedEnd = false;
    const std::vector<int32_t> origins = FirstSourceOrigins(firstSource);
    bool inPageHead = false;
    // The tests compare the words in either letter case; the kept line keeps
    // its letter case, as quoted text in the program must reach the chip as
    // written.
    for (const std::string_view text : file) {
        // A page starts with a form feed and its head, the program's TITLE
        // and SUBTITLE among it, up to the column heads: a title that
        // starts with digits is no address.
        if (!text.empty() && text[0] == kFormFeed) inPageHead = true;
        if (inPageHead) {
            inPageHead = !StartsWithWord(text, "LOC");
            if (StartsWithUpper(text, "SYMBOL TABLE")) break;
            continue;
        }
        if (!HasFirstWord(text)) continue;
        if (StartsWithUpper(text, "SYMBOL TABLE")) break;  // the program ended without its end label
        if (HasListDirective(text) || IsListingHead(text) || text.size() < kSourceColumn) continue;
        const NumberField field = ReadNumberField(text);
        const size_t source = SourceStartAfter(text, field.end);
        if (source == std::string::npos) continue;
        const std::string_view sourceText = text.substr(source);
        const size_t wordStart = SkipToWord(sourceText, 0);  // found once for both tests
        if (!HasFirstWordAt(sourceText, wordStart)) continue;
        ProcessMessages();
        listing.lines.push_back(KeptLine(text, field, firstSource, origins, listing.changedText));
        // Only the label itself ends the program, not the word in a comment.
        if (IsWordAt(sourceText, wordStart, kEndLabel)) {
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
