#include "statements/device_statement.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"

// Before the passes the device loader reads the program's first DEVICE
// statement and then that device's data. Naming another device later would
// assemble for one device with the registers, memory and banks of the other.
void CompileDevice() {
    const bool fits = ReadDeviceName();
    const std::string& name = Line.TokenText;
    if (Driver.PassNumber != 1) return;  // reported once
    if (!fits)
        ReportError(1, "Device name too long: " + name + " (at most " + std::to_string(kMaxDeviceNameLength) +
                           " characters)");
    else if (name != Device.DeviceName)
        ReportError(1, "Device " + name + " differs from " + Device.DeviceName +
                           ", the device this program is compiled for");
}
