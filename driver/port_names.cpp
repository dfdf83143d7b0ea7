/*
 * Classifies register names by spelling alone, except IsDeviceRegister, which consults the
 * device's own list.
 */
#include "driver/port_names.h"

#include "driver/device.h"
#include "driver/errors.h"

#include <cstring>

namespace {

const char kPortLetters[] = "ABCDEFGHJKL";

// `prefix` followed by exactly one port letter.
bool IsPortRegisterOf(const char* prefix, const std::string& name) {
    const size_t n = std::strlen(prefix);
    if (name.size() != n + 1 || name.compare(0, n, prefix) != 0) return false;
    // strchr also finds the terminating zero, so a NUL character must be excluded first.
    return name[n] != '\0' && std::strchr(kPortLetters, name[n]);
}

}  // namespace

bool IsPortName(const std::string& name) { return IsPortRegisterOf("PORT", name); }
bool IsLatName(const std::string& name) { return IsPortRegisterOf("LAT", name); }
bool IsTrisName(const std::string& name) { return IsPortRegisterOf("TRIS", name); }

bool IsPortRegister(const std::string& name) { return IsPortName(name) || IsLatName(name) || IsTrisName(name); }

std::string TrisOfPort(const std::string& name) {
    // Dropping the four letters of PORT leaves the port letter: PORTC gives TRISC.
    if (IsPortName(name)) return "TRIS" + name.substr(4);
    ReportError(1, "Unknown PORT");
    return "TRISA";
}

bool IsDeviceRegister(const std::string& name) {
    // Only the text before '=' is compared, and in full, so PORT does not match an entry for
    // PORTA.
    for (const std::string& entry : Device.HardwareRegisters)
        if (entry.compare(0, entry.find('='), name) == 0) return true;
    return false;
}
