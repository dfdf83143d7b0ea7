// Whether a register move needs the long form movffl: movff reaches only
// the first 4096 bytes of data memory.
#pragma once
#include <cstdint>
#include <string>

bool OutsideMovffRange(uint32_t a, uint32_t b);
// Looks both names up (each missing name is reported and counts as 0).
bool OutsideMovffRangeByName(const std::string& a, const std::string& b);
