#include "driver/memory_map.h"

#include "driver/device.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Where the ID locations start on every PIC18 that has them; configuration
// words below lie in the flash.
constexpr uint32_t kIdLocationsStart = 0x200000;

// Program memory ends at MaxRom, or below the configuration words in the
// flash; a MaxRom of 0 (not known) limits nothing below the ID locations.
uint32_t ProgramEnd() {
    uint32_t end = Device.MaxRom != 0 ? Device.MaxRom : kIdLocationsStart;
    if (ConfigWordsInFlash()) end = std::min(end, Device.ConfigStart);
    return end;
}

// The regions the part has, in address order.
std::vector<MemoryRegion> MemoryMap() {
    std::vector<MemoryRegion> map{{MemoryKind::Program, 0, ProgramEnd()}};
    const MemoryRegion others[] = {
        {MemoryKind::ConfigWords, Device.ConfigStart, Device.ConfigStart + Device.ConfigSize},
        {MemoryKind::IdLocations, Device.IdStart, Device.IdStart + Device.IdSize},
        {MemoryKind::Eeprom, Device.EepromStart, Device.EepromStart + Device.EepromSize},
    };
    for (const MemoryRegion& region : others)
        if (region.end > region.first) map.push_back(region);
    std::sort(map.begin(), map.end(), [](const MemoryRegion& a, const MemoryRegion& b) { return a.first < b.first; });
    return map;
}

std::string Range(const MemoryRegion& region) {
    return " (" + AddressText(region.first) + " to " + AddressText(region.end - 1) + ")";
}

}  // namespace

bool ConfigWordsInFlash() { return Device.ConfigSize != 0 && Device.ConfigStart < kIdLocationsStart; }

std::optional<MemoryRegion> RegionAt(uint32_t address) {
    for (const MemoryRegion& region : MemoryMap())
        if (region.Holds(address)) return region;
    return std::nullopt;
}

bool Placeable(uint32_t address) {
    const std::optional<MemoryRegion> region = RegionAt(address);
    return region && !(region->kind == MemoryKind::ConfigWords && ConfigWordsInFlash());
}

MemoryRegion RegionBelow(uint32_t address) {
    MemoryRegion below;
    for (const MemoryRegion& region : MemoryMap())
        if (region.first <= address) below = region;
    return below;
}

std::string RegionText(const MemoryRegion& region) {
    switch (region.kind) {
    case MemoryKind::Program: return "program memory (" + std::to_string(Device.MaxRom) + " bytes)";
    case MemoryKind::ConfigWords: return "the configuration words" + Range(region);
    case MemoryKind::IdLocations: return "the ID locations" + Range(region);
    case MemoryKind::Eeprom: return "the EEPROM" + Range(region);
    }
    return "";
}

std::string AddressText(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", address);
    return text;
}
