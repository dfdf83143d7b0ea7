// Float addition and subtraction run on the simulated device and checked
// bit for bit: the rounding is defined exactly (the smaller operand keeps
// one guard byte, then the first bit below the 24 kept rounds half away
// from zero), so the model gives the very bytes the routines must leave.
#include "support/float_bench.h"

#include <gtest/gtest.h>

namespace float_add_test {

namespace {

constexpr uint8_t kRound = kRoundingBit;

ArithmeticCase Add(const Float4& a, const Float4& b, uint8_t status = kRound) {
    return {"QM_FLOAT_ADDITION", ModelAdd, a, b, status};
}
ArithmeticCase Sub(const Float4& a, const Float4& b, uint8_t status = kRound) {
    return {"QM_FLOAT_SUBTRACTION", ModelSubtract, a, b, status};
}
ArithmeticCase Add(const char* a, const char* b, uint8_t status = kRound) { return Add(FromHex(a), FromHex(b), status); }
ArithmeticCase Sub(const char* a, const char* b, uint8_t status = kRound) { return Sub(FromHex(a), FromHex(b), status); }

// Both routines in one library, as a program with both operators gets it.
const RoutineBench& Bench() {
    static const RoutineBench bench({QM_FLOAT_SUBTRACTION});
    return bench;
}

}  // namespace

TEST(FloatAddition, HandWorkedCases) {
    ExpectWorkedResults(Bench(), {
        {Add("00 00 00 00", "7F 00 00 00"), "7F 00 00 00", kRound},
        {Add("7F 00 00 00", "00 00 00 00"), "7F 00 00 00", kRound},
        // Two zeros: the first one's bytes, whatever they hold.
        {Add("00 12 34 56", "00 80 00 01"), "00 12 34 56", kRound},
        {Sub("00 00 00 00", "7F 00 00 00"), "7F 80 00 00", kRound},
        {Sub("7F 00 00 00", "00 00 00 00"), "7F 00 00 00", kRound},
        {Add("7F 00 00 00", "7F 00 00 00"), "80 00 00 00", kRound},
        // Cancellation keeps the sign of the first operand.
        {Add("7F 40 00 00", "7F C0 00 00"), "00 00 00 00", kRound},
        {Add("7F C0 00 00", "7F 40 00 00"), "00 80 00 00", kRound},
        {Sub("7F C0 00 00", "7F C0 00 00"), "00 80 00 00", kRound},
        {Sub("7F 40 00 00", "7F 40 00 00"), "00 00 00 00", kRound},
        // Exponents 26 apart: the larger operand alone; 25 apart still counts.
        {Add("C8 00 00 00", "AE 7F FF FF"), "C8 00 00 00", kRound},
        {Add("AE 7F FF FF", "C8 80 00 00"), "C8 80 00 00", kRound},
        {Sub("AE 7F FF FF", "C8 00 00 00"), "C8 80 00 00", kRound},
        {Add("C8 00 00 00", "AF FF FF FF"), "C7 7F FF FF", kRound},
        // Rounding on and off.
        {Add("7F 7F FF FF", "67 00 00 00"), "80 00 00 00", kRound},
        {Add("7F 7F FF FF", "67 00 00 00", 0), "7F 7F FF FF", 0},
        // Overflow on the sum and on the rounding; bits already set stay.
        {Add("FF 40 00 00", "FF 40 00 00"), "FF 00 00 00", kRound | kOverflowBit},
        {Add("FF C0 00 00", "FF C0 00 00"), "FF 80 00 00", kRound | kOverflowBit},
        {Add("FF 7F FF FF", "E7 00 00 00"), "FF 00 00 00", kRound | kOverflowBit},
        {Add("FE 7F FF FF", "E6 00 00 00"), "FF 00 00 00", kRound},
        {Add("FE 7F FF FF", "E6 00 00 00", kRound | 0x0E), "FF 00 00 00", kRound | 0x0E},
        // The bottom of the range: a difference too small for exponent 1 is
        // zero with the underflow bit; one that cancels is zero without it.
        {Add("02 40 00 00", "02 80 00 00"), "01 00 00 00", kRound},
        {Add("01 40 00 00", "01 80 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Sub("01 40 00 00", "01 00 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Sub("01 00 00 00", "01 40 00 00"), "00 80 00 00", kRound | kUnderflowBit},
        {Add("08 00 7F 00", "08 80 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Sub("09 00 00 01", "09 00 00 00"), "00 00 00 00", kRound | kUnderflowBit},
        {Sub("20 00 00 01", "20 00 00 00"), "09 00 00 00", kRound},
        {Sub("05 12 34 56", "05 12 34 56"), "00 00 00 00", kRound},
        {Sub("01 00 00 00", "01 00 00 00", kRound | 0x0A), "00 00 00 00", kRound | 0x0A},
    });
}

// Tables of operands against the model: special values paired with each
// other, every exponent difference up to the cut-off and beyond,
// cancellation (a - a, a - nearly a), the top and the bottom of the range,
// rounding off, and random operands.
TEST(FloatAddition, AgreesWithTheModelBitForBit) {
    std::mt19937 random(1712);
    std::vector<ArithmeticCase> cases;
    for (const Float4& a : SpecialFloats())
        for (const Float4& b : SpecialFloats()) {
            cases.push_back(Add(a, b));
            cases.push_back(Sub(a, b));
        }
    for (int d = 0; d <= 30; ++d)
        for (int signs = 0; signs < 4; ++signs) {
            Float4 a = RandomFloat(random, 130, 130), b = RandomFloat(random, 130 - d, 130 - d);
            a[1] = static_cast<uint8_t>((a[1] & 0x7F) | (signs & 1) << 7);
            b[1] = static_cast<uint8_t>((b[1] & 0x7F) | (signs & 2) << 6);
            cases.push_back(d % 2 ? Add(a, b) : Add(b, a));
        }
    for (int i = 0; i < 40; ++i) {
        const Float4 a = RandomFloat(random, 60, 200);
        Float4 b = a;
        b[3] = static_cast<uint8_t>(b[3] + (i % 7) - 3);
        if (i % 5 == 0) b[2] ^= 0x01;
        cases.push_back(Sub(a, i % 4 == 0 ? a : b));
        cases.push_back(Add(a, Negated(b)));
    }
    for (int i = 0; i < 40; ++i) {
        cases.push_back(Add(RandomFloat(random, 250, 255), RandomFloat(random, 240, 255)));
        cases.push_back(Sub(RandomFloat(random, 1, 12), RandomFloat(random, 1, 12)));
    }
    for (int i = 0; i < 300; ++i) {
        const uint8_t status = i % 3 == 0 ? 0 : i % 3 == 1 ? kRound : kRound | 0x0E;
        const Float4 a = RandomFloat(random, 100, 160), b = RandomFloat(random, 100, 160);
        cases.push_back(i % 2 ? Add(a, b, status) : Sub(a, b, status));
    }
    ExpectModelResults(Bench(), cases);
}

}  // namespace float_add_test
