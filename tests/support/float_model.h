// A reference model of the compiler's floats, written from the number
// format and the rounding rules alone: values are computed exactly (in
// double, or in integers where a double would round), then rounded to 24
// mantissa bits, so the routines on the device can be checked against it.
//
// Format: four bytes, the exponent with bias 127, then the sign in bit 7
// with mantissa bits 22..16, then bits 15..8 and 7..0; the leading 1 is not
// stored. An exponent byte of 0 is zero whatever the other bytes hold, and
// 255 is an ordinary exponent.
#pragma once
#include <array>
#include <cstdint>
#include <string>

using Float4 = std::array<uint8_t, 4>;

// QM_SV7, the math status byte.
constexpr uint8_t kOverflowBit = 0x02;
constexpr uint8_t kUnderflowBit = 0x04;
constexpr uint8_t kDivideByZeroBit = 0x08;
constexpr uint8_t kRoundingBit = 0x40;

// The same number as an IEEE single (exponents 1..254; 0 and the IEEE
// zeros give the zero of that sign).
Float4 FromIeee(float value);
float ToIeee(const Float4& value);

bool IsNegative(const Float4& value);
bool IsZero(const Float4& value);
double ToDouble(const Float4& value);  // any exponent 0 gives 0
Float4 Negated(const Float4& value);   // the sign bit flipped
std::string Hex(const Float4& value);  // "7F 40 00 00"
// The four bytes read as a DWORD at the float's address reads them (the
// exponent byte lowest): the value that sets a float through such a DWORD.
uint32_t DwordOf(const Float4& value);
Float4 FromHex(const std::string& text);  // the reverse of Hex

// What an arithmetic routine leaves: the value and the QM_SV7 bits it sets.
struct FloatOutcome {
    Float4 value;
    uint8_t flags = 0;
};

// `round` is QM_SV7 bit 6: on, the 24-bit result is rounded to nearest with
// halfway cases away from zero; off, it is truncated toward zero. A non-zero
// result that rounds below exponent 1 is the zero of its sign with the
// underflow bit; one beyond exponent 255 the overflow result.
FloatOutcome ModelAdd(const Float4& a, const Float4& b, bool round);
FloatOutcome ModelSubtract(const Float4& a, const Float4& b, bool round);
FloatOutcome ModelMultiply(const Float4& a, const Float4& b, bool round);
FloatOutcome ModelDivide(const Float4& a, const Float4& b, bool round);

// Float to a signed 32-bit integer, truncated toward zero; a value that
// does not fit gives the nearest end, 0x7FFFFFFF or 0x80000000, with the
// overflow bit.
struct IntOutcome {
    uint32_t value = 0;
    uint8_t flags = 0;
};
IntOutcome ModelToInt(const Float4& value);
// The same into an integer of `letter` (B, T, W, D): a DWORD is unsigned,
// so 2^31 up to below 2^32 fit it whole, without the overflow bit.
IntOutcome ModelToInt(const Float4& value, char letter);

// An integer to a float: exact below 2^24, above rounded like arithmetic.
Float4 ModelFromInt(int64_t value, bool round);

// -1, 0 or 1 as the numbers compare; every exponent-0 value is zero.
int ModelCompare(const Float4& left, const Float4& right);
