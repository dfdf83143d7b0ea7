#include "driver/device.h"

DeviceFacts Device;

void ClearDeviceConstants() {
    Device.Is18XvCore = 0;
    Device.NvmKind = 0;
    Device.MaxRom = Device.MaxRam = 0;
    Device.AccessRamStart = Device.AccessRamEnd = 0;
    Device.AccessSfrStart = Device.AccessSfrEnd = 0;
    Device.AccessBankValue = 0;
    Device.OrgRam = 0;
    Device.OrgRamSeen = false;
    Device.EepromSize = Device.EepromStart = 0;
}

// The device declaration file is not read yet: no facts, no registers.
bool ReadDeviceFile() { return false; }

void SetDeviceDefaults() { Device.ClockHz = 4000000; }
