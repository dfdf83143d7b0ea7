#include "asmout/placement_checks.h"

#include "asmout/listing_reader.h"
#include "driver/device.h"
#include "driver/errors.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/source_map.h"
#include "platform/paths.h"
#include "platform/text_list.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace {

const size_t kObjectCodeColumn = 7;

std::string HexText(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

uint32_t HexField(std::string_view record, size_t at, size_t digits) {
    return at + digits <= record.size() ? HexToInt(record.substr(at, digits)) : 0;
}

// The lowest address of the image that lies past program memory, from the
// Intel HEX file: its data records, each under the upper address of the
// extended linear address record before it.
std::optional<uint32_t> FirstByteOutside(const LineViews& hex) {
    std::optional<uint32_t> first;
    uint32_t upper = 0;
    for (std::string_view record : hex) {
        record = TrimView(record);
        if (record.size() < 11 || record[0] != ':') continue;
        const uint32_t count = HexField(record, 1, 2), offset = HexField(record, 3, 4), type = HexField(record, 7, 2);
        if (type == 4) upper = HexField(record, 9, 4) << 16;
        if (type != 0) continue;
        for (uint32_t address = upper + offset; address < upper + offset + count; ++address) {
            if (!PastProgramMemory(address)) continue;
            if (!first || address < *first) first = address;
            break;
        }
    }
    return first;
}

// The program line of the listing line with code nearest below or at the
// address; -1 where it is no line of the program's (the CONST data stands
// in the library).
int32_t ProgramLineAt(const LineViews& listing, uint32_t address) {
    int64_t nearest = -1, asmLine = -1;
    for (std::string_view view : listing) {
        if (view.starts_with("SYMBOL TABLE")) break;  // its memory map has location-like lines
        const std::string line(view);
        const int64_t location = ParseListingLoc(line);
        const bool code = line.size() > kObjectCodeColumn && std::isxdigit(static_cast<unsigned char>(line[kObjectCodeColumn]));
        if (location < 0 || location > address || location < nearest || !code) continue;
        nearest = location;
        asmLine = ListingLineNumber(line);
    }
    return asmLine < 1 ? -1 : ProgramLineOfAsmLine(static_cast<uint32_t>(asmLine));
}

void CheckImageWithinProgramMemory(uint32_t outside, const LineViews& listing) {
    const std::string text = "Code or data past the end of program memory (" + std::to_string(Device.MaxRom) +
                             " bytes) at " + HexText(outside);
    const int32_t line = ProgramLineAt(listing, outside);
    if (line >= 0) ReportErrorAtLine(1, text, line);
    else ReportErrorAtLine(0, text, 0);
}

// The highest address that fits the bits, as the message names it.
std::string HighestAddressText(int bits) { return bits == 16 ? "64 KB" : std::to_string((1 << bits) - 1); }

void CheckNarrowLabels(const Listing& symbols) {
    for (const NarrowLabel& taken : Program.NarrowLabels) {
        const int64_t address = LookupListingSymbol(symbols, taken.label);
        if (address >= int64_t{1} << taken.bits)
            ReportErrorAtLine(1, "Program address above " + HighestAddressText(taken.bits) + " taken in " +
                                     std::to_string(taken.bits) + " bits: " + taken.label + " at " +
                                     HexText(static_cast<uint32_t>(address)), taken.line);
    }
}

}  // namespace

// The listing is read only where there is something to look up in it.
void CheckPlacement() {
    std::string hexText, listingText;
    ReadWholeFile(ChangeFileExt(Files.ASM_FILENAME, ".HEX"), hexText);
    const std::optional<uint32_t> outside = FirstByteOutside(SplitLines(hexText));
    if (!outside && Program.NarrowLabels.empty()) return;
    ReadWholeFile(ChangeFileExt(Files.ASM_FILENAME, ".LST"), listingText);
    const LineViews listing = SplitLines(listingText);
    if (outside) CheckImageWithinProgramMemory(*outside, listing);
    Listing symbols;
    if (!Program.NarrowLabels.empty() && LoadListingSymbols(listing, symbols)) CheckNarrowLabels(symbols);
}
