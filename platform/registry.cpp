/*
 * Answers registry reads from an ini file, which is loaded again at each call, so a change to it
 * shows at the next read.
 */
#include "platform/registry.h"

#include "platform/ini_file.h"

#include <cstdlib>

static std::string RegistryFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A variable set to an empty text counts as unset; without both, the key is reported as
    // missing.
    if (config && *config) base = config;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.config";
    else return "";
    return base + "/DorvantelUK/registry.ini";
}

bool ReadRegistryString(const std::string& keyPath, const std::string& valueName,
                        std::string& value) {
    std::string file = RegistryFile();
    IniFile ini;
    if (file.empty() || !ini.Load(file) || !ini.HasSection(keyPath)) return false;
    value = ini.ReadString(keyPath, valueName, "");
    return true;
}
