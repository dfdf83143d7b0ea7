// Process-wide state of the assembly output.
#pragma once
#include <cstdint>

struct AsmState {
    uint32_t CurrentBank = 0;  // the RAM bank the emitted code selected last
};

extern AsmState Asm;
