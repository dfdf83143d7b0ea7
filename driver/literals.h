// Integer literals in their four notations.
#pragma once
#include <cstdint>
#include <string>

struct LiteralResults {
    std::string ExprValueText;  // the last value as signed decimal text
    std::string NumberLowText;  // its low byte as decimal text
};

extern LiteralResults Literal;

// $ or 0X: hexadecimal; % or 0B: binary; anything else decimal.
uint32_t ParseNumber(const std::string& text);
uint32_t ParseHex(const std::string& text);
uint32_t ParseBinary(const std::string& text);
