// DECLARE and the statements named after a compiler setting.
#pragma once
#include <cstdint>

// `isDeclare` is 1 for DECLARE, 0 for a statement named after the setting.
void CompileDeclare(uint8_t isDeclare);
