// What the passes learn about the program as a whole, for the stages after
// them: the EEPROM data, the interrupt handlers, the CONFIG block and the
// switches that the library writer and the assembler stage read. Set again
// by every pass (ResetPass clears it first).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kEeDataSize = 1024;

// A label whose address a statement takes in fewer bits than a program
// address may need, with that statement's (0-based) line.
struct NarrowLabel {
    std::string label;
    int32_t line = 0;
    int bits = 16;
    bool readAsString = false;  // by a string routine of the small code model
    bool operator==(const NarrowLabel&) const = default;
};

struct ProgramFacts {
    uint8_t HasStringTable = 0;
    uint8_t EeData[kEeDataSize] = {};
    uint32_t EeDataCount = 0;
    uint8_t EeDataUsed = 0;
    uint8_t BootloaderOn = 1;
    uint8_t AccessUpper64K = 0;
    uint8_t XtalActualSeen = 0;
    uint8_t ConfigSeen = 0;
    uint8_t WatchdogOn = 0;
    // The CONFIG settings leave the watchdog running. A fact of the whole
    // program: learned in pass 3, it holds from the start of pass 4.
    uint8_t WatchdogConfigured = 0;
    // The watchdog was on at some delay statement: the library's delay
    // loops must clear it, whatever the WATCHDOG switch says at the end.
    uint8_t WatchdogOnAtDelay = 0;
    uint8_t HighIntHandlerUsed = 0;
    uint8_t LowIntHandlerUsed = 0;
    std::string HighIntHandlerName;
    std::string LowIntHandlerName;
    // The labels whose address a statement takes in fewer bits: once the
    // assembler has placed them, one that does not fit is refused at its line.
    std::vector<NarrowLabel> NarrowLabels;
};

extern ProgramFacts Program;
