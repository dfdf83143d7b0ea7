// The parts the random program test compiles for, and each part's memory
// as gputils describes it: the general-purpose RAM and the access bank's
// split from the part's linker script (/usr/share/gputils/lkr/<part>_g.lkr),
// the register names and addresses from its header
// (/usr/share/gputils/header/p<part>.inc). Nothing of it is typed in here,
// so a part the test adds brings its own map.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What one configuration setting gives: the bits of its configuration
// byte that it sets, and their value.
struct ConfigBits {
    uint32_t address = 0;
    uint8_t field = 0, value = 0;
};

// One option of a configuration setting, as gpasm's processor table
// (gpasm -s) gives it.
struct ConfigOption {
    std::string setting, option;
    ConfigBits bits;
    bool isDefault = false;
};

struct PartMemory {
    std::string name;          // as a DEVICE line writes it: 18F4550
    uint32_t accessSplit = 0;  // the first banked address of bank 0
    uint32_t ramEnd = 0;       // the end of general-purpose RAM
    // The runs of general-purpose RAM, [first, end) each, in address order:
    // one from 0 to ramEnd, or several around a hole.
    std::vector<std::pair<uint32_t, uint32_t>> ramRuns;
    uint32_t romSize = 0;      // bytes of program memory
    // The configuration words lie in the flash, just above program memory.
    bool configInFlash = false;
    std::map<std::string, uint32_t> registers;  // upper-case names
    std::vector<ConfigOption> configOptions;    // in the table's order
    // The gpsim processor its programs run on, "" for its own: gpsim knows
    // no part with a hole in its RAM, so such a part runs on one whose RAM
    // covers its runs, the core's registers at the same addresses.
    std::string simulatedAs;
    // Bytes of program memory the simulation has: the stand-in's, where
    // there is one.
    uint32_t simulatedRomSize = 0;

    // Whether [first, end) lies within one run of RAM.
    bool InRam(uint32_t first, uint32_t end) const;

    uint32_t Register(const std::string& name) const;
    // The setting `name = option` from the header's `_NAME_OPTION_<byte>
    // EQU H'mask'` lines (the mask clears the setting's bits of that option;
    // the setting's bits are those any of its options clears) and its
    // `_CONFIG<byte>` address; from gpasm's processor table where the
    // header has no such lines (the J parts'); nothing when the part has
    // no such setting.
    std::optional<ConfigBits> Config(const std::string& name, const std::string& option) const;
    // The companion file a front end writes for the part.
    std::string Companion() const;
};

// The part's map, read once; throws when gputils has no data for it.
const PartMemory& ReadPartMemory(const std::string& part);

// The parts a seed is compiled for: the 18F4520, a part whose access bank
// splits at 0x60, one with 256 bytes of RAM, one with nearly 4 KB, one
// with RAM above a hole, and two whose configuration words lie in the last
// bytes of their flash (64 KB and 32 KB), where the end of program memory
// is just below them.
const std::vector<std::string>& RandomParts();
