// The part's memory map: where a program's bytes may lie. Program memory
// from address 0, the configuration words (in the last bytes of the flash
// on the J parts, far above it on the others), the ID locations and the
// data EEPROM, all from the device facts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

enum class MemoryKind { Program, ConfigWords, IdLocations, Eeprom };

struct MemoryRegion {
    MemoryKind kind = MemoryKind::Program;
    uint32_t first = 0;
    uint32_t end = 0;  // one past its last byte

    bool Holds(uint32_t address) const { return address >= first && address < end; }
};

// Whether the configuration words lie in the flash, where code that grows
// into them would overwrite them.
bool ConfigWordsInFlash();

// The region that holds the address, or none.
std::optional<MemoryRegion> RegionAt(uint32_t address);

// Whether code or data may be placed at the address: in a region, and not
// on configuration words in the flash, which only CONFIG writes.
bool Placeable(uint32_t address);

// The region an address outside the map lies past: the last one that
// starts at or below it.
MemoryRegion RegionBelow(uint32_t address);

// The region as messages name it: "program memory (32768 bytes)", "the ID
// locations (0x200000 to 0x200007)".
std::string RegionText(const MemoryRegion& region);

// A program address as messages write it: 0x1FFF8.
std::string AddressText(uint32_t address);
