// DEVICE: names the target microcontroller.
#pragma once

// Reads the device name (ReadDeviceName, device.h): in the passes it must be
// the name the device loader read from the program's first DEVICE statement.
void CompileDevice();
