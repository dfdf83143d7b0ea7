#include "asmout/placement_checks.h"

#include "asmout/listing_reader.h"
#include "driver/device.h"
#include "driver/errors.h"
#include "driver/hex_image.h"
#include "driver/memory_map.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/source_map.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/text_list.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

const size_t kObjectCodeColumn = 7;
const size_t kLineNumberColumn = 22;  // where the object code ends

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The program line of a line of the assembly source that the listing
// names; -1 where it is none of the program's.
int32_t ProgramLineOfListed(int64_t asmLine) {
    return asmLine < 1 ? -1 : ProgramLineOfAsmLine(static_cast<uint32_t>(asmLine));
}

// The lowest address of the image that lies outside the part's memory.
std::optional<uint32_t> FirstByteOutside(const LineViews& hex) {
    std::optional<uint32_t> first;
    std::optional<MemoryRegion> last;  // the region found last: most records follow on in it
    for (const HexSpan& span : ReadHexSpans(hex)) {
        // A record lies in a region, or runs out of one; a region's bytes
        // need no second look.
        for (uint64_t address = span.first; address < uint64_t{span.first} + span.count;) {
            if (!last || !last->Holds(static_cast<uint32_t>(address))) last = RegionAt(static_cast<uint32_t>(address));
            const std::optional<MemoryRegion>& region = last;
            if (region) {
                address = region->end;
                continue;
            }
            if (!first || address < *first) first = static_cast<uint32_t>(address);
            break;
        }
    }
    return first;
}

// The program line of the listing line with code nearest below or at the
// address; -1 where it is no line of the program's.
int32_t ProgramLineAt(const LineViews& listing, uint32_t address) {
    int64_t nearest = -1, asmLine = -1;
    for (std::string_view view : listing) {
        if (view.starts_with("SYMBOL TABLE")) break;  // its memory map has location-like lines
        const int64_t location = ParseListingLoc(view);
        const bool code = view.size() > kObjectCodeColumn && IsHexDigit(view[kObjectCodeColumn]);
        if (location < 0 || location > address || location < nearest || !code) continue;
        nearest = location;
        asmLine = ListingLineNumber(view);
    }
    return ProgramLineOfListed(asmLine);
}

void ReportPlacement(const std::string& text, int32_t line) {
    if (line >= 0) ReportErrorAtLine(1, text, line);
    else ReportErrorAtLine(0, text, 0);
}

void CheckImageWithinMemory(uint32_t outside, const LineViews& listing) {
    ReportPlacement("Code or data past the end of " + RegionText(RegionBelow(outside)) + " at " + AddressText(outside),
                    ProgramLineAt(listing, outside));
}

// The bytes that the object code of a listing line fills: its hex digits
// between the location and the line number, two to a byte.
uint32_t ObjectBytes(std::string_view line) {
    uint32_t digits = 0;
    for (size_t i = kObjectCodeColumn; i < std::min(line.size(), kLineNumberColumn); ++i) digits += IsHexDigit(line[i]);
    return digits / 2;
}

// A line that only carries on the object code of the line before it (a
// long data line): blank up to the object code.
bool ContinuesObjectCode(std::string_view line) {
    return line.size() > kObjectCodeColumn && line.find_first_not_of(' ') == kObjectCodeColumn &&
           IsHexDigit(line[kObjectCodeColumn]);
}

// Code and data that reach configuration words in the flash, at the line
// that placed them: the image cannot tell them from the words CONFIG
// writes, which the listing lists without object code.
// True when it reported them.
bool CheckConfigWordsUntouched(const LineViews& listing) {
    const MemoryRegion words{MemoryKind::ConfigWords, Device.ConfigStart, Device.ConfigStart + Device.ConfigSize};
    int64_t location = -1, asmLine = -1;
    uint32_t bytes = 0;
    const auto reaches = [&] { return location >= 0 && location < words.end && location + bytes > words.first; };
    for (std::string_view view : listing) {
        if (view.starts_with("SYMBOL TABLE")) break;
        if (ContinuesObjectCode(view)) {
            bytes += ObjectBytes(view);
            continue;
        }
        if (reaches()) break;
        location = ParseListingLoc(view);
        bytes = ObjectBytes(view);
        asmLine = ListingLineNumber(view);
    }
    if (!reaches()) return false;
    const uint32_t first = std::max(static_cast<uint32_t>(location), words.first);
    ReportPlacement("Code or data on " + RegionText(words) + " at " + AddressText(first),
                    ProgramLineOfListed(asmLine));
    return true;
}

// The highest address that fits the bits, as the message names it.
std::string HighestAddressText(int bits) { return bits == 16 ? "64 KB" : std::to_string((1 << bits) - 1); }

void CheckNarrowLabels(const Listing& symbols) {
    for (const NarrowLabel& taken : Program.NarrowLabels) {
        const int64_t address = LookupListingSymbol(symbols, taken.label);
        const std::string how = taken.readAsString ? "read as a string, which the small code model reads from the low 64 KB"
                                                   : "taken in " + std::to_string(taken.bits) + " bits";
        if (address >= int64_t{1} << taken.bits)
            ReportErrorAtLine(1, "Program address above " + HighestAddressText(taken.bits) + " " + how + ": " + taken.label + " at " +
                                     AddressText(static_cast<uint32_t>(address)), taken.line);
    }
}

}  // namespace

// The listing is read only where there is something to look up in it.
void CheckPlacement() {
    // Both files are seen in place.
    MappedFile hexText, listingText;
    hexText.Open(NativePath(ChangeFileExt(Files.ASM_FILENAME, ".HEX")));
    const std::optional<uint32_t> outside = FirstByteOutside(SplitLines(hexText.Text()));
    if (!outside && Program.NarrowLabels.empty() && !ConfigWordsInFlash()) return;
    listingText.Open(NativePath(ChangeFileExt(Files.ASM_FILENAME, ".LST")));
    const LineViews listing = SplitLines(listingText.Text());
    // Code grown into the configuration words is the fault to name, not
    // the bytes past them it may also reach.
    const bool onConfigWords = ConfigWordsInFlash() && CheckConfigWordsUntouched(listing);
    if (outside && !onConfigWords) CheckImageWithinMemory(*outside, listing);
    Listing symbols;
    if (!Program.NarrowLabels.empty() && LoadListingSymbols(listing, symbols)) CheckNarrowLabels(symbols);
}
