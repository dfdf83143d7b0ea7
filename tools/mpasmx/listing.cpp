#include "tools/mpasmx/listing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace {

// gpasm continues a line that is wider than the page on lines that start
// with 28 blanks, the width of the address, code and line-number columns.
// No line of its own starts that way: source lines carry a line number.
const std::string kContinuation(28, ' ');
const char kFormFeed = '\f';
const char* const kPageHeader = "gpasm-";
const char* const kByteCountLabel = "Program Memory Bytes Used:";
const char* const kBytesFreeLabel = "Program Memory Bytes Free:";

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// gpasm's page header dates the page "M-D-YYYY  HH:MM:SS", in a field of
// 28 columns before the page number.
const std::regex kPageDate(R"(\d{1,2}-\d{1,2}-\d{4}  \d\d:\d\d:\d\d *(?=PAGE))");
const size_t kPageDateWidth = 28;

std::string RedatedHeader(const std::string& header, const std::tm& date) {
    char text[40];
    std::snprintf(text, sizeof text, "%d-%d-%d  %02d:%02d:%02d", date.tm_mon + 1, date.tm_mday, date.tm_year + 1900,
                  date.tm_hour, date.tm_min, date.tm_sec);
    std::string field = text;
    field.resize(std::max(field.size(), kPageDateWidth), ' ');
    // The field holds no `$`, so it is replaced as it stands.
    return std::regex_replace(header, kPageDate, field, std::regex_constants::format_first_only);
}

bool IsDiagnostic(const std::string& line) {
    return StartsWith(line, "Warning[") || StartsWith(line, "Message[");
}

TextList JoinContinuations(const TextList& listing) {
    TextList joined;
    for (const std::string& line : listing) {
        if (!joined.empty() && StartsWith(line, kContinuation)) joined.back() += line.substr(kContinuation.size());
        else joined.push_back(line);
    }
    return joined;
}

std::string UpperCaseFirstWord(std::string line) {
    for (char& c : line) {
        if (c == ' ' || c == '\t') break;
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return line;
}

// The count after the colon, with at least one blank before it: the compiler
// starts reading two characters after the colon.
std::string ByteCountLine(uint32_t count) {
    std::string number = std::to_string(count);
    size_t pad = number.size() < 6 ? 6 - number.size() : 1;
    return kByteCountLabel + std::string(pad, ' ') + number;
}

std::optional<uint32_t> NumberAfter(const TextList& listing, const char* label) {
    for (const std::string& line : listing) {
        if (!StartsWith(line, label)) continue;
        const char* digits = line.c_str() + std::string(label).size();
        char* end;
        unsigned long value = std::strtoul(digits, &end, 10);
        if (end != digits) return static_cast<uint32_t>(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<uint32_t> ListedCodeAreaSize(const TextList& listing) {
    auto used = NumberAfter(listing, kByteCountLabel), free = NumberAfter(listing, kBytesFreeLabel);
    if (!used || !free) return std::nullopt;
    return *used + *free;
}

TextList FixListing(const TextList& listing, const ListingFixes& fixes) {
    TextList fixed;
    // The symbol table runs from its title to the memory map. gpasm repeats
    // the title on every later page, the pages after the map included.
    enum { BeforeSymbols, InSymbols, AfterSymbols } part = BeforeSymbols;
    for (const std::string& line : JoinContinuations(listing)) {
        if (IsDiagnostic(line)) continue;
        // gpasm starts every page header but the first with a form feed.
        const bool fed = !line.empty() && line[0] == kFormFeed;
        if (StartsWith(fed ? line.substr(1) : line, kPageHeader)) {
            fixed.push_back((fed ? "" : std::string(1, kFormFeed)) +
                            (fixes.pageDate ? RedatedHeader(line, *fixes.pageDate) : line));
            continue;
        }
        if (line == "SYMBOL TABLE" && part == BeforeSymbols) part = InSymbols;
        else if (StartsWith(line, "MEMORY USAGE")) part = AfterSymbols;

        if (fixes.programBytes && StartsWith(line, kByteCountLabel))
            fixed.push_back(ByteCountLine(*fixes.programBytes));
        else if (part == InSymbols && fixes.upperCaseSymbols)
            fixed.push_back(UpperCaseFirstWord(line));
        else
            fixed.push_back(line);
    }
    return fixed;
}
