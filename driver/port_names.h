// Names of the port, latch and direction registers (exact, upper case).
// The ports are A to H and J to L; there is no port I.
#pragma once
#include <string>

bool IsPortName(const std::string& name);
bool IsLatName(const std::string& name);
bool IsTrisName(const std::string& name);
bool IsPortRegister(const std::string& name);
// The TRIS register of a PORT register; any other name is reported as
// "Unknown PORT" and gives TRISA.
std::string TrisOfPort(const std::string& name);
// True when `name` is, exactly, the name of one of the device's registers.
bool IsDeviceRegister(const std::string& name);
