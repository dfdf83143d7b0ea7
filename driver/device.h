// The facts of the target device: memory sizes, access-bank ranges, EEPROM,
// the non-volatile-memory control kind, the core variant, the clock and the
// special-function registers.
#pragma once
#include "platform/text_list.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// DeviceName holds at most this many characters.
constexpr size_t kMaxDeviceNameLength = 20;

struct DeviceFacts {
    std::string DeviceName = "18F4520";
    uint32_t MaxRom = 0;
    uint32_t MaxRam = 0;
    uint32_t AccessRamStart = 0;
    uint32_t AccessRamEnd = 0;
    uint32_t AccessSfrStart = 0;
    uint32_t AccessSfrEnd = 0;
    uint32_t AccessBankValue = 0;
    uint32_t OrgRam = 0;
    bool OrgRamSeen = false;
    uint32_t EepromSize = 0;
    uint32_t EepromStart = 0;
    // The configuration words and the ID locations (size 0: none). A
    // declaration file that does not place them leaves them where most
    // parts have them.
    uint32_t ConfigStart = 0x300000;
    uint32_t ConfigSize = 14;
    uint32_t IdStart = 0x200000;
    uint32_t IdSize = 8;
    uint32_t EepgdBit = 0;
    uint32_t NvmenBit = 0;
    uint32_t NvmKind = 0;
    uint8_t Is18XvCore = 0;
    uint32_t ClockHz = 4000000;
    uint32_t WregAddress = 0;
    // BSR's address, kept as the registers are loaded each pass because
    // every register write asks for it; 0 when the device lists no BSR.
    uint32_t BsrAddress = 0;
    // The implemented RAM, first and last address of each run, from the
    // declaration file; empty when it gives none.
    std::vector<std::pair<uint32_t, uint32_t>> RamRuns;
    TextList HardwareRegisters;  // NAME=VALUE, in file order
    // The values each configuration setting accepts, upper case, from the
    // declaration file; empty when the file lists none.
    std::map<std::string, std::vector<std::string>> ConfigOptions;
    // The registers' bit names (upper case) and their bit numbers, from the
    // declaration file.
    std::unordered_map<std::string, uint8_t> BitNames;
    // The line of the DEVICE statement that named the device, or -1.
    int32_t DeviceStatementLine = -1;
};

extern DeviceFacts Device;

// The address of one of the device's special registers: the value of an
// entry of its register list.
bool IsRegisterAddress(uint32_t address);

// A part name: letters and digits only (18F4520, 18F27Q43).
bool IsPartName(const std::string& name);

// Reads the device declaration file <DeviceName>.BAS of the includes
// directory (the name from the program's first DEVICE statement): its header
// constants, the access ranges from the device database when the file names
// no org_ram, and its registers, which it writes to the register include
// file. False when the declaration file does not exist or DeviceName is no
// part name.
bool ReadDeviceFile();

// Reads the name of a DEVICE statement, after an optional `=` (`DEVICE
// 18F452` and `DEVICE = 18F452` alike), into TokenText: false when it is
// longer than kMaxDeviceNameLength.
bool ReadDeviceName();

// The device has no declaration file: reported at the DEVICE statement.
void ReportUnknownDevice();

// Reads the current line (LineText) as `word1 word2 = value`; the value is
// decimal, or hexadecimal after `$` or 0x, and 0 when it is no integer or
// there is no `=`. TokenText keeps the value's text.
uint32_t ParseDeviceConstant(std::string& word1, std::string& word2);

// The access ranges of DeviceName from the device database beside the
// assembler.
void ReadDeviceDatabase();

void SetDeviceDefaults();
