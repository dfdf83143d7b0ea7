// The current user's registry, read only, kept as an ini file:
// $XDG_CONFIG_HOME/DorvantelUK/registry.ini (default ~/.config/...), with
// the key path as the section name and the value name as the key.
#pragma once
#include <string>

// False when the key does not exist; `value` is then untouched. A missing
// value under an existing key gives "".
bool ReadRegistryString(const std::string& keyPath, const std::string& valueName,
                        std::string& value);
