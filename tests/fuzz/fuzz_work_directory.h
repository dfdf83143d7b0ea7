// The private work directory of a fuzz target's runs: made once when the
// target starts, removed when it exits.
#pragma once
#include "platform/paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string FuzzWorkDirectory;

inline void MakeFuzzWorkDirectory(const char* target) {
    FuzzWorkDirectory = MakeWorkDirectory();
    if (FuzzWorkDirectory.empty()) {
        std::fprintf(stderr, "%s: cannot make a work directory\n", target);
        std::abort();
    }
    std::atexit([] { RemoveWorkDirectory(FuzzWorkDirectory); });
}
