#include "statements/device_statement.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"

void CompileDevice() {
    if (PeekChar() == '=') ++Line.LinePos;
    GetName();
    const std::string& name = Line.TokenText;
    if (name.size() > kMaxDeviceNameLength) {
        // The device loader reads the same statement before pass 1 and keeps
        // the default device; pass 1 reports the name once.
        if (Driver.PassNumber == 1)
            ReportError(1, "Device name too long: " + name + " (at most " + std::to_string(kMaxDeviceNameLength) +
                               " characters)");
        return;
    }
    // Before the passes the device loader hands this handler the program's
    // first DEVICE statement and then reads that device's data. Naming
    // another device later would assemble for one device with the
    // registers, memory and banks of the other.
    if (Driver.PassNumber == 0) {
        Device.DeviceName = name;
    } else if (name != Device.DeviceName && Driver.PassNumber == 1) {
        ReportError(1, "Device " + name + " differs from " + Device.DeviceName +
                           ", the device this program is compiled for");
    }
}
