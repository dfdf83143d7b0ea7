// Integer literals in their four notations, and decimal floating-point
// literals turned into the four bytes of the compiler's float format.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct LiteralResults {
    std::string ExprValueText;  // the last value as signed decimal text
    std::string NumberLowText;  // its low byte as decimal text

    // The last FloatLiteralBytes: byte k belongs at the byte name with k
    // letters H (exponent, sign + high mantissa, middle, low).
    std::array<std::string, 4> FloatConstText;
    std::array<int32_t, 4> FloatConstBytes{};
};

extern LiteralResults Literal;

// $ or 0X: hexadecimal; % or 0B: binary; anything else decimal (leading
// blanks and one sign). Sets ExprValueText and NumberLowText. A value that
// does not fit in 32 bits is reported and gives 0.
uint32_t ParseNumber(const std::string& text);
uint32_t ParseHex(const std::string& text);
uint32_t ParseBinary(const std::string& text);

// Fills FloatConstText/FloatConstBytes from a decimal floating-point literal
// (sign, digits, point, exponent) rounded to single precision; returns its
// value truncated toward zero (saturated at the 32-bit limits). A malformed
// literal, or one that is not zero and not a normal single-precision value,
// is reported and gives four zero bytes.
int32_t FloatLiteralBytes(const std::string& text);

// True when `read`, the start of a literal read so far, is a decimal
// mantissa with a point followed by its exponent letter (1.5E), and the
// next characters are a sign and a digit: the sign is the exponent's
// (1.5E-3 is one literal), not an operator.
bool ExponentSignFollows(const std::string& read, char next, char afterNext);

// An operand text is a floating-point literal's when it holds a point.
bool IsRealLiteralText(const std::string& text);
// The floating-point literal is well formed and within the float format's
// range; false with the error reported.
bool CheckRealLiteral(const std::string& text);
// A floating-point literal as an integer takes it: the FLOAT nearest to it,
// truncated toward zero. False, with the error reported, for a malformed
// literal or one beyond the 32-bit range (-2147483648 to 4294967295).
bool RealLiteralAsInteger(const std::string& text, uint32_t& value);
