// Generated programs in the shape of the compiler's first assembly source:
// a device header with the register equates, runtime routines at the start,
// then blocks of code with labels, comment markers and every kind of
// placeholder at near and far distances.
#pragma once
#include <string>
#include <vector>

// `lines` program lines (about; whole blocks) for `device` (e.g. 18F8722),
// whose register include lies in `deviceDir`.
std::vector<std::string> GenerateProgram(size_t lines, const std::string& device, const std::string& deviceDir);
