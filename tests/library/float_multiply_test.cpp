// Float multiplication on the simulated device, checked bit for bit: the
// upper 24 bits of the exact product, rounded half away from zero on the
// bit below them, out of range only past exponent 255 or below 1.
#include "support/float_bench.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace float_multiply_test {

namespace {

constexpr uint8_t kRound = kRoundingBit;

ArithmeticCase Mul(const Float4& a, const Float4& b, uint8_t status = kRound) {
    return {"QM_FLOAT_MULTIPLY", ModelMultiply, a, b, status};
}
ArithmeticCase Mul(const char* a, const char* b, uint8_t status = kRound) { return Mul(FromHex(a), FromHex(b), status); }

const RoutineBench& Bench() {
    static const RoutineBench bench({QM_FLOAT_MULTIPLY});
    return bench;
}

}  // namespace

TEST(FloatMultiplication, HandWorkedCases) {
    ExpectWorkedResults(Bench(), {
        {Mul("00 00 00 00", "7F 00 00 00"), "00 00 00 00", kRound},
        {Mul("7F 00 00 00", "00 00 00 00"), "00 00 00 00", kRound},
        {Mul("00 00 00 00", "7F 80 00 00"), "00 80 00 00", kRound},
        {Mul("7F 00 00 00", "7F 00 00 00"), "7F 00 00 00", kRound},
        {Mul("7F 80 00 00", "7F 40 00 00"), "7F C0 00 00", kRound},
        {Mul("80 40 00 00", "80 C0 00 00"), "82 90 00 00", kRound},
        // Exactly the next power of two; rounding up into the next exponent.
        {Mul("C8 7F FF FF", "7F 00 00 01"), "C9 00 00 00", kRound},
        {Mul("7F 7F FF FE", "7F 00 00 01"), "80 00 00 00", kRound},
        {Mul("7F 7F FF FE", "7F 00 00 01", 0), "7F 7F FF FF", 0},
        {Mul("7F 7F FF FF", "7F 7F FF FF"), "80 7F FF FE", kRound},
        {Mul("7F 7F FF FF", "7F 7F FF FF", 0), "80 7F FF FE", 0},
        // Exponent 255 is in range; only a product past it overflows. An
        // exponent sum of 382 fits when the mantissas' product is below 2.
        {Mul("FF 40 00 00", "FF 40 00 00"), "FF 00 00 00", kRound | kOverflowBit},
        {Mul("FF 40 00 00", "7F C0 00 00"), "FF 80 00 00", kRound | kOverflowBit},
        {Mul("FE 40 00 00", "80 40 00 00"), "FF 00 00 00", kRound | kOverflowBit},
        {Mul("FE 40 00 00", "80 00 00 00"), "FF 40 00 00", kRound},
        {Mul("FE C0 00 00", "80 00 00 00"), "FF C0 00 00", kRound},
        {Mul("FF 00 00 00", "7F 00 00 00"), "FF 00 00 00", kRound},
        {Mul("FF 7F FF FF", "7F 00 00 00"), "FF 7F FF FF", kRound},
        // Just below 2, the product rounds up past exponent 255.
        {Mul("FE 00 03 E5", "80 7F F8 36"), "FF 00 00 00", kRound | kOverflowBit},
        {Mul("FE 00 03 E5", "80 7F F8 36", 0), "FF 7F FF FF", 0},
        {Mul("FE 00 00 00", "7F 40 00 00"), "FE 40 00 00", kRound},
        // Underflow: on the exponent sum, and on a result whose exponent comes
        // out 0 (2^-126 * 0.5 among them), unless rounding lifts it to 1.
        {Mul("01 00 00 00", "01 00 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Mul("3E 40 00 00", "3F 40 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Mul("3F 00 00 00", "3F 00 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Mul("3F 40 00 00", "3F 40 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Mul("3F 40 00 00", "3F C0 00 00"), "00 80 00 00", kRound | kUnderflowBit},
        {Mul("3F 00 00 00", "40 00 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Mul("01 00 00 00", "7E 00 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Mul("01 00 00 00", "7E 00 00 00", kRound | 0x0E), "00 00 00 00", kRound | 0x0E},
        {Mul("40 7F FF FE", "3F 00 00 01"), "01 00 00 00", kRound},
        {Mul("40 7F FF FE", "3F 00 00 01", 0), "00 00 00 00", kUnderflowBit},
        {Mul("01 00 00 00", "7F 00 00 00"), "01 00 00 00", kRound},
    });
}

// Special values paired with each other, exponent sums around both ends of
// the range, products that round up into the next exponent, integer
// products, rounding off, and random operands over the whole range.
TEST(FloatMultiplication, AgreesWithTheModelBitForBit) {
    std::mt19937 random(1713);
    std::vector<ArithmeticCase> cases;
    for (const Float4& a : SpecialFloats())
        for (const Float4& b : SpecialFloats()) cases.push_back(Mul(a, b));
    for (int sum : {124, 125, 126, 127, 128, 380, 381, 382, 383})
        for (int i = 0; i < 6; ++i) {
            const int ea = std::clamp(sum / 2 + (i - 3) * 20, std::max(1, sum - 255), std::min(255, sum - 1));
            cases.push_back(Mul(RandomFloat(random, ea, ea), RandomFloat(random, sum - ea, sum - ea)));
        }
    for (int i = 0; i < 20; ++i) {
        // Mantissas of all ones round up to the next power of two.
        Float4 a = RandomFloat(random, 100, 150), b = FromHex("7F 00 00 00");
        a[2] = a[3] = 0xFF;
        a[1] |= 0x7F;
        b[3] = static_cast<uint8_t>(i);
        cases.push_back(Mul(a, b));
    }
    for (int x = -7; x <= 7; x += 2)
        for (int y : {3, 5, 255, 1000, 65535}) cases.push_back(Mul(FromIeee(static_cast<float>(x)), FromIeee(y)));
    for (int i = 0; i < 300; ++i) {
        const uint8_t status = i % 3 == 0 ? 0 : i % 3 == 1 ? kRound : kRound | 0x0E;
        const bool wide = i % 2;
        cases.push_back(Mul(RandomFloat(random, wide ? 1 : 90, wide ? 255 : 160),
                            RandomFloat(random, wide ? 1 : 90, wide ? 255 : 160), status));
    }
    ExpectModelResults(Bench(), cases);
}

}  // namespace float_multiply_test
