// All the float routines in one library, as a program that uses every
// float operation gets them: with register addresses in place of names
// they still assemble (every branch in range) and compute what the model
// says; and the instruction cycles of the arithmetic, call to return.
#include "support/float_bench.h"

#include <gtest/gtest.h>
#include <iostream>

namespace float_library_test {

namespace {

const std::vector<Routine> kAllFloatRoutines = {
    QM_FLOAT_NOTEQUAL_COMP, QM_FLOAT_EQUAL_COMP, QM_FLOAT_GREAT_E_COMP, QM_FLOAT_LESS_E_COMP,
    QM_FLOAT_GREAT_COMP,    QM_FLOAT_LESS_COMP,  QM_FLOAT_SUBTRACTION,  QM_FLOAT_ADDITION,
    QM_FLOAT_DIVIDE,        QM_FLOAT_MULTIPLY,   QM_FLOAT_SIGN_32,      QM_S8_FLOAT,
    QM_S16_FLOAT,           QM_U8_FLOAT,         QM_U16_FLOAT,          QM_INT32_FLOAT,
};

}  // namespace

TEST(FloatLibrary, EveryRoutineWithRegisterAddresses) {
    const RoutineBench bench(kAllFloatRoutines, 0);
    std::mt19937 random(1717);
    std::vector<ArithmeticCase> cases;
    for (int i = 0; i < 12; ++i) {
        const Float4 a = RandomFloat(random, 110, 145), b = RandomFloat(random, 110, 145);
        cases.push_back({"QM_FLOAT_ADDITION", ModelAdd, a, b, kRoundingBit});
        cases.push_back({"QM_FLOAT_SUBTRACTION", ModelSubtract, a, b, kRoundingBit});
        cases.push_back({"QM_FLOAT_MULTIPLY", ModelMultiply, a, b, kRoundingBit});
        cases.push_back({"QM_FLOAT_DIVIDE", ModelDivide, a, b, kRoundingBit});
    }
    ExpectModelResults(bench, cases);

    // A conversion to float, one back, and a comparison of the two floats.
    std::vector<BenchCase> chains;
    const std::vector<int32_t> integers = {0, 1, -1, 1000, -123456789, 2147483647};
    for (int32_t v : integers) {
        BenchCall in;
        for (int i = 0; i < 4; ++i)
            in.loads.emplace_back(FloatBytes("QM_SV5")[i], static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8 * i));
        in.loads.emplace_back("QM_SV7", kRoundingBit);
        in.routine = "QM_INT32_FLOAT";
        in.kept = FloatBytes("QM_SV5");
        BenchCall out{{}, "QM_FLOAT_SIGN_32", FloatBytes("QM_SV5")};
        BenchCall compare{{}, "QM_FLOAT_GREAT_COMP", {"WREG"}};
        LoadFloat(compare, "QM_SV6", FromIeee(10.0f));
        LoadFloat(compare, "QM_SV5", FromIeee(static_cast<float>(v)));
        chains.push_back({in, out, compare});
    }
    const auto results = bench.Run(chains);
    for (size_t i = 0; i < integers.size(); ++i) {
        const std::vector<uint8_t>& k = results[i];
        const Float4 f = ModelFromInt(integers[i], true);
        EXPECT_EQ(Hex({k[0], k[1], k[2], k[3]}), Hex(f)) << integers[i];
        EXPECT_EQ(static_cast<uint32_t>(k[4]) << 24 | k[5] << 16 | k[6] << 8 | k[7], ModelToInt(f).value) << integers[i];
        EXPECT_EQ(k[8], integers[i] > 10 ? 1 : 0) << integers[i];
    }
}

// Cycles from the call to the return (the call's and the return's cycles
// included), at an ordinary operand pair and at the longest path found for
// each routine; the comments give the counts measured, the bounds leave
// some room. Three of the cycles of a subtraction, a product and a
// quotient go to the test that sends a result below exponent 1 to the
// underflow result (a difference that cancels to zero is told apart first).
TEST(FloatLibrary, CyclesOfTheArithmetic) {
    const RoutineBench bench(kAllFloatRoutines);
    struct Case {
        const char* routine;
        const char* a;
        const char* b;
        uint64_t atMost;
    } cases[] = {
        {"QM_FLOAT_ADDITION", "7F 40 00 00", "80 10 00 00", 85},      // 1.5 + 2.25: 77
        {"QM_FLOAT_ADDITION", "68 7F FF FF", "7F 7F FF FF", 170},     // swap, 23 apart, carry: 154
        {"QM_FLOAT_SUBTRACTION", "7F 40 00 00", "80 10 00 00", 120},  // 1.5 - 2.25: 112
        {"QM_FLOAT_SUBTRACTION", "68 00 00 00", "7F 00 00 00", 190},  // swap, 23 apart, normalised: 174
        {"QM_FLOAT_MULTIPLY", "7F 40 00 00", "80 10 00 00", 350},     // 1.5 * 2.25: 321
        {"QM_FLOAT_MULTIPLY", "7F 7F FF FF", "7F 7F FF FF", 465},     // all 24 multiplier bits set: 425
        {"QM_FLOAT_DIVIDE", "80 10 00 00", "7F 40 00 00", 490},       // 2.25 / 1.5: 447
        {"QM_FLOAT_DIVIDE", "7F 00 00 00", "7F 00 00 01", 635},       // a quotient below 1: 578
    };
    for (const Case& c : cases) {
        const uint64_t cycles =
            bench.Cycles({ArithmeticCall(c.routine, FromHex(c.a), FromHex(c.b), kRoundingBit)});
        std::cout << c.routine << " " << c.a << ", " << c.b << ": " << cycles << " cycles\n";
        EXPECT_LE(cycles, c.atMost) << c.routine << " " << c.a << ", " << c.b;
    }
}

}  // namespace float_library_test
