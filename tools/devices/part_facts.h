// What gputils knows of one PIC18 part: gpasm's processor table (gpasm -s),
// the part's register header (p18*.inc) and its generic linker script
// (*_g.lkr).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct DeviceRegister {
    std::string name;
    uint32_t address = 0;
};

// A configuration setting and the values the CONFIG directive accepts.
struct ConfigSetting {
    std::string name;
    std::vector<std::string> values;
};

struct PartFacts {
    std::string name;            // as the compiler names it: 18F4520
    std::string gpasmClass;      // PIC16E for every PIC18
    uint32_t programBytes = 0;   // program memory for code
    // The whole flash as the user counts it: on the parts that keep their
    // configuration words in its last bytes, those bytes too.
    uint32_t flashBytes = 0;
    uint32_t bankSize = 0;
    uint32_t accessSplit = 0;    // first address of the access bank's SFR half, within a bank
    uint32_t maxRamAddress = 0;
    uint32_t eepromStart = 0;
    uint32_t eepromBytes = 0;    // 0: no data EEPROM
    uint32_t configStart = 0;    // the configuration words
    uint32_t configBytes = 0;
    uint32_t idStart = 0;        // the ID locations
    uint32_t idBytes = 0;        // 0: none
    std::string headerFile;      // p18f4520.inc
    std::string linkerScript;    // 18f4520_g.lkr

    uint32_t ramBytes = 0;                   // general-purpose RAM, from the linker script
    // Where that RAM lies: first and last address of each run, in address
    // order (some parts leave holes, some have RAM above special registers).
    std::vector<std::pair<uint32_t, uint32_t>> ramRanges;
    std::vector<DeviceRegister> registers;   // special-function registers, header order
    bool hasEecon1 = false;
    std::optional<uint32_t> eepgdBit;
    std::optional<uint32_t> nvmenBit;
    std::vector<ConfigSetting> configSettings;  // header order
    // The bit names of the registers (`C`, `GIE`, `TMR0IF`, ...) and their
    // bit numbers, header order, each name once.
    std::vector<std::pair<std::string, uint32_t>> bitNames;

    // The access bank: its RAM half from 0, its SFR half at the top of the
    // data space.
    uint32_t AccessRamEnd() const { return accessSplit - 1; }
    uint32_t AccessSfrStart() const { return maxRamAddress + 1 - bankSize + accessSplit; }
};

// Reads gpasm's description of `part` (for example "18f4520"). False, with
// `why` set, when the text does not describe that part completely.
bool ReadProcessorTable(const std::string& gpasmText, const std::string& part, PartFacts& facts,
                        std::string& why);

// Reads the special-function registers, the EEPGD and NVMEN bit numbers,
// the registers' bit names and the configuration settings from the header
// text.
void ReadHeader(const std::vector<std::string>& header, PartFacts& facts);

// Adds up the general-purpose RAM that the linker script gives a program
// in the non-extended instruction mode.
void ReadLinkerScript(const std::vector<std::string>& script, PartFacts& facts);
