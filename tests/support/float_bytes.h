// The compiler's float format of a value, computed here from the C++ float
// independently of the compiler: exponent, sign and top mantissa bits,
// middle, low, as a little-endian number of the four bytes.
#pragma once
#include <bit>
#include <cstdint>

inline uint64_t FloatBytes(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    if ((bits & 0x7FFFFFFF) == 0) return 0;
    return ((bits >> 23) & 0xFF) | (((bits >> 31) << 7 | ((bits >> 16) & 0x7F)) << 8) |
           (((bits >> 8) & 0xFF) << 16) | (static_cast<uint64_t>(bits & 0xFF) << 24);
}
