#include "tools/mpasmx/listing.h"

#include "platform/output_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// gpasm continues a line that is wider than the page on lines that start
// with 28 blanks, the width of the address, code and line-number columns.
// No line of its own starts that way: source lines carry a line number.
const std::string_view kContinuation = "                            ";
const char kFormFeed = '\f';
const std::string_view kPageHeader = "gpasm-";
const std::string_view kBytesUsedLabel = "Program Memory Bytes Used:";
const std::string_view kBytesFreeLabel = "Program Memory Bytes Free:";

// The line that starts at `pos`, without its line end; `pos` moves to the
// next line. False at the end of the text.
bool NextLine(std::string_view text, size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    // Every line of a listing of megabytes comes here: one memchr each.
    const char* base = text.data();
    const void* lf = std::memchr(base + pos, '\n', text.size() - pos);
    const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - base) : text.size();
    line = std::string_view(base + pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    return true;
}

bool IsContinuation(std::string_view line) {
    return !line.empty() && line[0] == ' ' && line.starts_with(kContinuation);
}

bool IsDiagnostic(std::string_view line) {
    return !line.empty() && (line[0] == 'W' || line[0] == 'M') &&
           (line.starts_with("Warning[") || line.starts_with("Message["));
}

// Most lines are code and comment lines, which start with an address, or
// with blanks before their line number: none of the fixes below touches
// such a line outside the symbol table.
bool IsCodeLine(std::string_view line) {
    return !line.empty() && (line[0] == ' ' || (line[0] >= '0' && line[0] <= '9'));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where gpasm's page date, "M-D-YYYY  HH:MM:SS", starts in the text of a
// page header before "PAGE": it ends in the blanks before that word.
// npos when there is none.
size_t PageDateStart(std::string_view beforePage) {
    size_t end = beforePage.size();
    while (end > 0 && beforePage[end - 1] == ' ') --end;
    // "HH:MM:SS", two blanks, then the year's four digits.
    const size_t kTimeWidth = 8;
    if (end < kTimeWidth + 2 + 4) return std::string_view::npos;
    const std::string_view time = beforePage.substr(end - kTimeWidth, kTimeWidth);
    for (size_t i = 0; i < kTimeWidth; ++i)
        if (i % 3 == 2 ? time[i] != ':' : !IsDigit(time[i])) return std::string_view::npos;
    size_t at = end - kTimeWidth - 2;
    if (beforePage.substr(at, 2) != "  ") return std::string_view::npos;
    // Backwards: the year, the day and the month, a `-` before the first two.
    const size_t digitRange[][2] = {{4, 4}, {1, 2}, {1, 2}};
    for (size_t part = 0; part < 3; ++part) {
        size_t digits = 0;
        while (at > 0 && digits < digitRange[part][1] && IsDigit(beforePage[at - 1])) --at, ++digits;
        if (digits < digitRange[part][0]) return std::string_view::npos;
        if (part == 2) break;
        if (at == 0 || beforePage[at - 1] != '-') return std::string_view::npos;
        --at;
    }
    return at;
}

// gpasm's page header dates the page in a field of 28 columns before the
// page number.
const size_t kPageDateWidth = 28;

void RedateHeader(std::string& text, size_t start, const std::tm& date) {
    const std::string_view header = std::string_view(text).substr(start);
    const size_t page = header.rfind("PAGE");
    if (page == std::string_view::npos) return;
    const size_t at = PageDateStart(header.substr(0, page));
    if (at == std::string_view::npos) return;
    char field[64];
    std::snprintf(field, sizeof field, "%d-%d-%d  %02d:%02d:%02d", date.tm_mon + 1, date.tm_mday,
                  date.tm_year + 1900, date.tm_hour, date.tm_min, date.tm_sec);
    std::string value = field;
    if (value.size() < kPageDateWidth) value.resize(kPageDateWidth, ' ');
    text.replace(start + at, page - at, value);
}

void UpperCaseFirstWord(std::string& text, size_t start) {
    for (size_t i = start; i < text.size() && text[i] != ' ' && text[i] != '\t'; ++i)
        text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
}

// A summary line: the label, then the count in gpasm's own form (at least
// five columns after a blank). The compiler starts reading two characters
// after the colon.
void ReplaceSummary(std::string& text, size_t start, std::string_view label, uint32_t count) {
    char number[16];
    std::snprintf(number, sizeof number, " %5u", count);
    text.resize(start);
    text.append(label).append(number);
}

std::optional<uint32_t> NumberAfter(std::string_view listing, std::string_view label) {
    // The summary stands at the end of the listing, at the start of a line.
    size_t at = listing.size();
    while ((at = listing.rfind(label, at)) != std::string_view::npos) {
        if (at == 0 || listing[at - 1] == '\n') {
            size_t pos = at + label.size();
            while (pos < listing.size() && listing[pos] == ' ') ++pos;
            uint64_t value = 0;
            size_t digits = 0;
            for (; pos < listing.size() && IsDigit(listing[pos]) && digits < 10; ++pos, ++digits)
                value = value * 10 + static_cast<uint64_t>(listing[pos] - '0');
            if (digits > 0 && value <= UINT32_MAX) return static_cast<uint32_t>(value);
            return std::nullopt;
        }
        if (at == 0) break;
        --at;
    }
    return std::nullopt;
}

enum class Part { BeforeSymbols, InSymbols, AfterSymbols };

// One joined line, standing at `start` of `text`, made into the compiler's.
void FixLine(std::string& text, size_t start, Part& part, const ListingFixes& fixes) {
    const std::string_view line = std::string_view(text).substr(start);
    if (part != Part::InSymbols && IsCodeLine(line)) return;
    // gpasm starts every page header but the first with a form feed.
    const bool fed = !line.empty() && line[0] == kFormFeed;
    if (line.substr(fed ? 1 : 0).starts_with(kPageHeader)) {
        if (!fed) text.insert(text.begin() + static_cast<std::ptrdiff_t>(start), kFormFeed);
        if (fixes.pageDate) RedateHeader(text, start, *fixes.pageDate);
        return;
    }
    // The symbol table runs from its title to the memory map. gpasm repeats
    // the title on every later page, the pages after the map included.
    if (line == "SYMBOL TABLE" && part == Part::BeforeSymbols) part = Part::InSymbols;
    else if (line.starts_with("MEMORY USAGE")) part = Part::AfterSymbols;

    if (fixes.memory && line.starts_with(kBytesUsedLabel))
        ReplaceSummary(text, start, kBytesUsedLabel, fixes.memory->used);
    else if (fixes.memory && line.starts_with(kBytesFreeLabel))
        ReplaceSummary(text, start, kBytesFreeLabel, fixes.memory->free);
    else if (part == Part::InSymbols && fixes.upperCaseSymbols)
        UpperCaseFirstWord(text, start);
}

}  // namespace

std::optional<uint32_t> ListedCodeAreaSize(std::string_view listing) {
    auto used = NumberAfter(listing, kBytesUsedLabel), free = NumberAfter(listing, kBytesFreeLabel);
    if (!used || !free) return std::nullopt;
    return *used + *free;
}

// A code line that needs no fix, with no continuation after it and an LF
// of its own, goes out as it stands: such lines are copied in runs, in one
// piece each. Any other line is copied once, from the listing into the
// output's buffer, with its continuations; the fixes work on it there.
void FixListing(std::string_view listing, const ListingFixes& fixes, OutputFile& out) {
    std::string& text = out.Text();
    Part part = Part::BeforeSymbols;
    size_t pos = 0;
    size_t runStart = 0;  // the run of lines as they stand starts here
    auto offsetOf = [&](std::string_view line) { return static_cast<size_t>(line.data() - listing.data()); };
    auto writeRun = [&](size_t runEnd) { out.Write(listing.substr(runStart, runEnd - runStart)); };
    std::string_view line;
    bool more = NextLine(listing, pos, line);
    while (more) {
        const std::string_view first = line;
        const size_t firstStart = offsetOf(first), firstEnd = pos;  // line end included
        more = NextLine(listing, pos, line);
        const bool continued = more && IsContinuation(line);
        const bool endsInLf = firstEnd - firstStart == first.size() + 1 && listing[firstEnd - 1] == '\n';
        if (!continued && endsInLf && part != Part::InSymbols && IsCodeLine(first)) continue;
        writeRun(firstStart);
        const size_t start = text.size();
        const bool dropped = IsDiagnostic(first);
        if (!dropped) text.append(first);
        for (; more && IsContinuation(line); more = NextLine(listing, pos, line))
            if (!dropped) text.append(line.substr(kContinuation.size()));
        runStart = more ? offsetOf(line) : listing.size();
        if (dropped) continue;
        FixLine(text, start, part, fixes);
        text.push_back('\n');
        out.Flush();
    }
    writeRun(listing.size());
}
