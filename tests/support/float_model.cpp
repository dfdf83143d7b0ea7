#include "support/float_model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

uint32_t Mantissa(const Float4& v) { return 0x800000u | (v[1] & 0x7Fu) << 16 | v[2] << 8 | v[3]; }

Float4 Pack(bool negative, int exponent, uint32_t mantissa) {
    return {static_cast<uint8_t>(exponent), static_cast<uint8_t>((negative ? 0x80 : 0) | (mantissa >> 16 & 0x7F)),
            static_cast<uint8_t>(mantissa >> 8), static_cast<uint8_t>(mantissa)};
}

Float4 ZeroResult(bool negative) { return {0, static_cast<uint8_t>(negative ? 0x80 : 0), 0, 0}; }
Float4 OverflowResult(bool negative) { return {0xFF, static_cast<uint8_t>(negative ? 0x80 : 0), 0, 0}; }

// The biased exponent that a non-zero magnitude has with unlimited range.
int BiasedExponent(double magnitude) {
    int e;
    std::frexp(magnitude, &e);  // magnitude = f * 2^e, 0.5 <= f < 1
    return e + 126;
}

struct Rounded {
    int exponent;  // biased, not yet checked against the byte's range
    uint32_t mantissa;
};

// The 24 leading bits of a non-zero magnitude; with `round`, one more when
// the first bit below them is 1 (nearest, halfway away from zero).
Rounded Round24(double magnitude, bool round) {
    int exponent = BiasedExponent(magnitude);
    const double scaled = std::ldexp(magnitude, 150 - exponent);  // 2^23 <= scaled < 2^24
    const double kept = std::floor(scaled);
    uint32_t mantissa = static_cast<uint32_t>(kept);
    if (round && scaled - kept >= 0.5) ++mantissa;
    if (mantissa == 1u << 24) {
        mantissa >>= 1;
        ++exponent;
    }
    return {exponent, mantissa};
}

// A rounded non-zero result: below exponent 1 it is zero with the
// underflow bit, above 255 the overflow result.
FloatOutcome RangeChecked(bool negative, const Rounded& r) {
    if (r.exponent < 1) return {ZeroResult(negative), kUnderflowBit};
    if (r.exponent > 255) return {OverflowResult(negative), kOverflowBit};
    return {Pack(negative, r.exponent, r.mantissa)};
}

}  // namespace

Float4 FromIeee(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 31;
    const uint32_t exponent = bits >> 23 & 0xFF;
    if (exponent == 0) return ZeroResult(negative);
    return Pack(negative, static_cast<int>(exponent), bits & 0x7FFFFF);
}

float ToIeee(const Float4& value) {
    // Exponent 255 becomes an IEEE infinity or NaN: the formats part there.
    uint32_t bits = static_cast<uint32_t>(value[1] >> 7) << 31;
    if (value[0] != 0) bits |= static_cast<uint32_t>(value[0]) << 23 | (Mantissa(value) & 0x7FFFFF);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

uint32_t DwordOf(const Float4& value) {
    return value[0] | value[1] << 8 | value[2] << 16 | static_cast<uint32_t>(value[3]) << 24;
}

bool IsNegative(const Float4& value) { return value[1] & 0x80; }
bool IsZero(const Float4& value) { return value[0] == 0; }

double ToDouble(const Float4& value) {
    if (IsZero(value)) return 0.0;
    const double magnitude = std::ldexp(static_cast<double>(Mantissa(value)), value[0] - 150);
    return IsNegative(value) ? -magnitude : magnitude;
}

Float4 Negated(const Float4& value) { return {value[0], static_cast<uint8_t>(value[1] ^ 0x80), value[2], value[3]}; }

std::string Hex(const Float4& value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", value[0], value[1], value[2], value[3]);
    return text;
}

Float4 FromHex(const std::string& text) {
    unsigned b[4];
    if (std::sscanf(text.c_str(), "%x %x %x %x", &b[0], &b[1], &b[2], &b[3]) != 4)
        throw std::invalid_argument("not four hex bytes: " + text);
    return {static_cast<uint8_t>(b[0]), static_cast<uint8_t>(b[1]), static_cast<uint8_t>(b[2]),
            static_cast<uint8_t>(b[3])};
}

FloatOutcome ModelAdd(const Float4& first, const Float4& second, bool round) {
    // The operand with the larger exponent leads; on a tie, the first.
    Float4 a = first, b = second;
    if (b[0] > a[0]) std::swap(a, b);
    if (a[0] - b[0] >= 26 || IsZero(b)) return {a};
    // The smaller operand keeps eight bits below the larger one's last
    // mantissa bit; whatever lies further down is gone before the sum.
    const double unit = std::ldexp(1.0, a[0] - 158);
    const double bKept = std::trunc(ToDouble(b) / unit) * unit;
    const double sum = ToDouble(a) + bKept;  // exact: multiples of `unit` below 2^34 units
    // Magnitudes that cancel give zero, which is no underflow.
    if (sum == 0) return {ZeroResult(IsNegative(a))};
    return RangeChecked(sum < 0, Round24(std::fabs(sum), round));
}

FloatOutcome ModelSubtract(const Float4& a, const Float4& b, bool round) { return ModelAdd(a, Negated(b), round); }

FloatOutcome ModelMultiply(const Float4& a, const Float4& b, bool round) {
    const bool negative = IsNegative(a) != IsNegative(b);
    if (IsZero(a) || IsZero(b)) return {ZeroResult(negative)};
    const double product = std::fabs(ToDouble(a) * ToDouble(b));  // exact: 48 bits
    return RangeChecked(negative, Round24(product, round));
}

FloatOutcome ModelDivide(const Float4& a, const Float4& b, bool round) {
    const bool negative = IsNegative(a) != IsNegative(b);
    if (IsZero(b)) return {OverflowResult(negative), kDivideByZeroBit};
    if (IsZero(a)) return {ZeroResult(negative)};
    // The quotient truncated to 40 fraction bits: the 24 bits kept and the
    // one below them are exact, and they are all that rounding looks at.
    const uint64_t q = (static_cast<uint64_t>(Mantissa(a)) << 40) / Mantissa(b);
    const double quotient = std::ldexp(static_cast<double>(q), a[0] - b[0] - 40);
    return RangeChecked(negative, Round24(quotient, round));
}

IntOutcome ModelToInt(const Float4& value) {
    const double truncated = std::trunc(ToDouble(value));  // exact: every float is below 2^129
    if (truncated >= 0x1p31) return {0x7FFFFFFF, kOverflowBit};
    if (truncated < -0x1p31) return {0x80000000, kOverflowBit};
    return {static_cast<uint32_t>(static_cast<int32_t>(truncated)), 0};
}

IntOutcome ModelToInt(const Float4& value, char letter) {
    const double truncated = std::trunc(ToDouble(value));
    if (letter == 'D' && truncated >= 0x1p31 && truncated < 0x1p32) return {static_cast<uint32_t>(truncated), 0};
    return ModelToInt(value);
}

Float4 ModelFromInt(int64_t value, bool round) {
    if (value == 0) return {0, 0, 0, 0};
    const Rounded r = Round24(std::fabs(static_cast<double>(value)), round);
    return Pack(value < 0, r.exponent, r.mantissa);
}

int ModelCompare(const Float4& left, const Float4& right) {
    const double l = ToDouble(left), r = ToDouble(right);
    return l < r ? -1 : l > r ? 1 : 0;
}
