// Float division on the simulated device, checked bit for bit: the
// quotient's 24 bits, rounded half away from zero on the next quotient
// bit, out of range only past exponent 255 or below 1, and a zero divisor
// reported apart.
#include "support/float_bench.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace float_divide_test {

namespace {

constexpr uint8_t kRound = kRoundingBit;

ArithmeticCase Div(const Float4& a, const Float4& b, uint8_t status = kRound) {
    return {"QM_FLOAT_DIVIDE", ModelDivide, a, b, status};
}
ArithmeticCase Div(const char* a, const char* b, uint8_t status = kRound) { return Div(FromHex(a), FromHex(b), status); }

const RoutineBench& Bench() {
    static const RoutineBench bench({QM_FLOAT_DIVIDE});
    return bench;
}

}  // namespace

TEST(FloatDivision, HandWorkedCases) {
    ExpectWorkedResults(Bench(), {
        // A zero divisor, whatever the dividend, sets the division-by-zero bit only.
        {Div("7F 00 00 00", "00 00 00 00"), "FF 00 00 00", kRound | kDivideByZeroBit},
        {Div("7F 80 00 00", "00 00 00 00"), "FF 80 00 00", kRound | kDivideByZeroBit},
        {Div("7F 80 00 00", "00 80 00 00"), "FF 00 00 00", kRound | kDivideByZeroBit},
        {Div("00 00 00 00", "00 00 00 00"), "FF 00 00 00", kRound | kDivideByZeroBit},
        {Div("00 00 00 00", "7F 00 00 00"), "00 00 00 00", kRound},
        {Div("00 00 00 00", "7F 80 00 00"), "00 80 00 00", kRound},
        {Div("7F 00 00 00", "7F 00 00 00"), "7F 00 00 00", kRound},
        {Div("7F 00 00 00", "80 40 00 00"), "7D 2A AA AB", kRound},
        {Div("7F 00 00 00", "80 40 00 00", 0), "7D 2A AA AA", 0},
        {Div("7F 80 00 00", "80 40 00 00"), "7D AA AA AB", kRound},
        {Div("81 20 00 00", "80 40 00 00"), "7F 55 55 55", kRound},
        {Div("80 00 00 00", "7F 7F FF FF"), "7F 00 00 01", kRound},
        // The top of the range: exponent 255 is in it, and an exponent of
        // 256 before normalising fits when the quotient is below 1.
        {Div("FF 40 00 00", "7F 00 00 00"), "FF 40 00 00", kRound},
        {Div("FF 40 00 00", "7E 00 00 00"), "FF 00 00 00", kRound | kOverflowBit},
        {Div("FF 00 00 00", "7E 40 00 00"), "FF 2A AA AB", kRound},
        {Div("FF 80 00 00", "7E 40 00 00", 0), "FF AA AA AA", 0},
        {Div("FF 7F FF FF", "7E 7F FF FF"), "FF 00 00 00", kRound | kOverflowBit},
        {Div("FE 00 00 00", "7E 00 00 00"), "FF 00 00 00", kRound},
        // The bottom of the range: a quotient whose exponent comes out 0
        // (2^-126 / 2 among them) is below it too.
        {Div("01 00 00 00", "80 40 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Div("01 00 00 00", "81 40 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Div("01 00 00 00", "80 00 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Div("01 40 00 00", "80 00 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Div("01 C0 00 00", "80 00 00 00"), "00 80 00 00", kRound | kUnderflowBit},
        {Div("02 00 00 00", "80 40 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Div("02 00 00 00", "80 40 00 00", kRound | 0x06), "00 00 00 00", kRound | 0x06},
        {Div("01 00 00 00", "7F 00 00 00"), "01 00 00 00", kRound},
        {Div("02 00 00 00", "80 00 00 00"), "01 00 00 00", kRound},
    });
}

// Special values paired with each other (zero divisors among them),
// exponent differences around both ends of the range, quotients of
// integers, rounding off, and random operands over the whole range.
TEST(FloatDivision, AgreesWithTheModelBitForBit) {
    std::mt19937 random(1714);
    std::vector<ArithmeticCase> cases;
    for (const Float4& a : SpecialFloats())
        for (const Float4& b : SpecialFloats()) cases.push_back(Div(a, b));
    for (int difference : {-128, -127, -126, 127, 128, 129})
        for (int i = 0; i < 6; ++i) {
            const int eb = std::clamp(100 + i * 20, std::max(1, 1 - difference), std::min(255, 255 - difference));
            cases.push_back(Div(RandomFloat(random, eb + difference, eb + difference), RandomFloat(random, eb, eb)));
        }
    for (int x : {1, -1, 2, 10, 100, -255, 65535})
        for (int y : {3, -7, 10, 49, 255}) cases.push_back(Div(FromIeee(static_cast<float>(x)), FromIeee(y)));
    for (int i = 0; i < 300; ++i) {
        const uint8_t status = i % 3 == 0 ? 0 : i % 3 == 1 ? kRound : kRound | 0x0E;
        const bool wide = i % 2;
        cases.push_back(Div(RandomFloat(random, wide ? 1 : 90, wide ? 255 : 160),
                            RandomFloat(random, wide ? 1 : 90, wide ? 255 : 160), status));
    }
    ExpectModelResults(Bench(), cases);
}

}  // namespace float_divide_test
