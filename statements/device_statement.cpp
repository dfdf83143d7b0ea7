#include "statements/device_statement.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"

void CompileDevice() {
    if (PeekChar() == '=') ++Line.LinePos;
    GetName();
    if (Line.TokenText.size() > kMaxDeviceNameLength) {
        // The device loader reads the same statement before pass 1 and keeps
        // the default device; pass 1 reports the name once.
        if (Driver.PassNumber == 1)
            ReportError(1, "Device name too long: " + Line.TokenText + " (at most " +
                               std::to_string(kMaxDeviceNameLength) + " characters)");
        return;
    }
    Device.DeviceName = Line.TokenText;
}
