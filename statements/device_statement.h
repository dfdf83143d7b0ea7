// DEVICE: names the target microcontroller.
#pragma once

// Reads an optional `=` and the device name (`DEVICE 18F452` and
// `DEVICE = 18F452` alike): into DeviceName for the device loader, before
// the passes; in the passes the name must be that device's.
void CompileDevice();
