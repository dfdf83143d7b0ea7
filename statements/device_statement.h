// DEVICE: names the target microcontroller.
#pragma once

// Reads an optional `=` and the device name into DeviceName
// (`DEVICE 18F452` and `DEVICE = 18F452` alike).
void CompileDevice();
