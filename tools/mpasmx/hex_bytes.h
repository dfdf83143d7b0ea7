// Counting the bytes a hex file loads into the device.
#pragma once
#include <cstdint>
#include <string_view>

// Where the data EEPROM lies in the address space of a PIC18 hex file.
constexpr uint32_t kEepromBase = 0xF00000;

struct HexBytes {
    uint32_t flash = 0;   // program memory below the end of the code area
    uint32_t eeprom = 0;  // data EEPROM
};

// Reads an Intel HEX file (data and extended-address records), in place.
// Bytes from `codeEnd` up to the EEPROM (configuration words, ID locations)
// are not counted. False when a record is malformed.
bool CountHexBytes(std::string_view hex, uint32_t codeEnd, HexBytes& bytes);
