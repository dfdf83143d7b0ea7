// The facts of the target device: memory sizes, access-bank ranges, EEPROM,
// the non-volatile-memory control kind, the core variant, the clock and the
// special-function registers.
#pragma once
#include "platform/text_list.h"

#include <cstdint>
#include <string>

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
    uint32_t EepgdBit = 0;
    uint32_t NvmenBit = 0;
    uint32_t NvmKind = 0;
    uint8_t Is18XvCore = 0;
    uint32_t ClockHz = 4000000;
    uint32_t WregAddress = 0;
    TextList HardwareRegisters;  // NAME=VALUE, in file order
};

extern DeviceFacts Device;

void ClearDeviceConstants();
bool ReadDeviceFile();
void SetDeviceDefaults();
