// The six float comparisons on the simulated device. Each case loads
// QM_SV5 and QM_SV6 once and calls all six routines in turn, keeping W
// after each, then keeps QM_SV5, QM_SV6 and QM_SV7, which must not change.
// The answers follow the numbers' order, with every exponent-0 value equal
// to zero: the arithmetic leaves zeros with the sign bit or with mantissa
// bits, and they must compare as zero.
#include "support/float_bench.h"

#include <gtest/gtest.h>

namespace float_compare_test {

namespace {

constexpr uint8_t kStatus = 0x4A;  // QM_SV7, which no comparison touches

// In the order of the calls: =, <>, >=, <=, >, <.
const char* const kRoutines[] = {"QM_FLOAT_EQUAL_COMP",   "QM_FLOAT_NOTEQUAL_COMP", "QM_FLOAT_GREAT_E_COMP",
                                 "QM_FLOAT_LESS_E_COMP",  "QM_FLOAT_GREAT_COMP",    "QM_FLOAT_LESS_COMP"};

const RoutineBench& Bench() {
    static const RoutineBench bench({QM_FLOAT_NOTEQUAL_COMP, QM_FLOAT_EQUAL_COMP, QM_FLOAT_GREAT_E_COMP,
                                     QM_FLOAT_LESS_E_COMP, QM_FLOAT_GREAT_COMP, QM_FLOAT_LESS_COMP});
    return bench;
}

BenchCase AllSix(const Float4& left, const Float4& right) {
    BenchCase c;
    for (const char* routine : kRoutines) c.push_back({{}, routine, {"WREG"}});
    LoadFloat(c.front(), "QM_SV5", left);
    LoadFloat(c.front(), "QM_SV6", right);
    c.front().loads.emplace_back("QM_SV7", kStatus);
    for (const std::string& reg : FloatBytes("QM_SV5")) c.back().kept.push_back(reg);
    for (const std::string& reg : FloatBytes("QM_SV6")) c.back().kept.push_back(reg);
    c.back().kept.push_back("QM_SV7");
    return c;
}

std::string Answers(const std::vector<uint8_t>& kept) {
    std::string text;
    for (size_t i = 0; i < 6; ++i) text += std::to_string(kept.at(i));
    return text;
}

std::string Expected(int order) {
    std::string text;
    for (bool holds : {order == 0, order != 0, order >= 0, order <= 0, order > 0, order < 0}) text += holds ? '1' : '0';
    return text;
}

// Runs each pair and expects `answers(i)` ("=<>>=<=><" as six digits) and
// the operands and QM_SV7 unchanged.
template <typename AnswersOf>
void ExpectAnswers(const std::vector<std::pair<Float4, Float4>>& pairs, AnswersOf answers) {
    std::vector<BenchCase> cases;
    for (const auto& [left, right] : pairs) cases.push_back(AllSix(left, right));
    const auto results = Bench().Run(cases);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& [left, right] = pairs[i];
        const std::vector<uint8_t>& kept = results[i];
        const std::string what = Hex(left) + " against " + Hex(right);
        EXPECT_EQ(Answers(kept), answers(i)) << what;
        EXPECT_EQ(Hex({kept[6], kept[7], kept[8], kept[9]}), Hex(left)) << what;
        EXPECT_EQ(Hex({kept[10], kept[11], kept[12], kept[13]}), Hex(right)) << what;
        EXPECT_EQ(kept[14], kStatus) << what;
    }
}

}  // namespace

TEST(FloatComparison, HandWorkedCases) {
    struct Case {
        const char* left;
        const char* right;
        const char* answers;  // =, <>, >=, <=, >, <
    } cases[] = {
        {"7F 00 00 00", "7F 00 00 00", "101100"},  // 1.0, 1.0
        {"80 80 00 00", "80 80 00 00", "101100"},  // -2.0, -2.0
        {"80 00 00 00", "7F 00 00 00", "011010"},  // 2.0, 1.0
        {"80 80 00 00", "7F 80 00 00", "010101"},  // -2.0, -1.0
        {"7F 80 00 00", "80 00 00 00", "010101"},  // -1.0, 2.0
        {"7F 40 00 00", "7F 00 00 00", "011010"},  // 1.5, 1.0
        {"7F 00 00 01", "7F 00 00 00", "011010"},  // decided on the last byte
        {"64 80 00 00", "00 00 00 00", "010101"},  // a small negative, zero
        {"FF 80 00 00", "00 00 00 00", "010101"},  // a negative overflow result, zero
        // Every exponent-0 value is zero.
        {"00 00 00 00", "00 80 00 00", "101100"},
        {"00 80 00 00", "00 00 00 00", "101100"},
        {"00 00 00 01", "00 00 00 00", "101100"},
        {"00 FF FF FF", "00 12 34 56", "101100"},
        {"01 00 00 00", "00 7F FF FF", "011010"},  // the smallest positive value is above every zero
        {"00 7F FF FF", "01 80 00 00", "011010"},  // and the largest negative one below
    };
    std::vector<std::pair<Float4, Float4>> pairs;
    for (const Case& c : cases) pairs.emplace_back(FromHex(c.left), FromHex(c.right));
    ExpectAnswers(pairs, [&](size_t i) { return std::string(cases[i].answers); });
    for (const Case& c : cases)
        EXPECT_EQ(Expected(ModelCompare(FromHex(c.left), FromHex(c.right))), c.answers) << "model: " << c.left;
}

// Every pair of a set of values: zeros of every kind, the smallest values,
// +-1 and its neighbours, values that differ in one byte only, large
// exponents and exponent 255.
TEST(FloatComparison, AgreesWithTheNumbersOrder) {
    const std::vector<Float4> values = {
        FromHex("00 00 00 00"), FromHex("00 80 00 00"), FromHex("00 00 00 01"), FromHex("00 FF FF FF"),
        FromHex("01 00 00 00"), FromHex("01 80 00 00"), FromIeee(1.0f),         FromIeee(-1.0f),
        FromHex("7F 00 00 01"), FromHex("7F 80 00 01"), FromHex("7F 00 01 00"), FromHex("7E 7F FF FF"),
        FromIeee(0.5f),         FromIeee(-1.5f),        FromHex("FE 7F FF FF"), FromHex("FF 80 00 00"),
        FromHex("FF 00 00 00"), FromIeee(-3e-38f),
    };
    std::vector<std::pair<Float4, Float4>> pairs;
    for (const Float4& a : values)
        for (const Float4& b : values) pairs.emplace_back(a, b);
    ExpectAnswers(pairs, [&](size_t i) { return Expected(ModelCompare(pairs[i].first, pairs[i].second)); });
}

// A difference that cancels gives a zero with the sign of its first
// operand; it must still compare equal to zero, from either side. So must
// the conversion of the integer 0. The comparisons run on what the other
// routines left in QM_SV5.
TEST(FloatComparison, ZerosThatArithmeticLeavesCompareEqualToZero) {
    static const RoutineBench bench({QM_FLOAT_NOTEQUAL_COMP, QM_FLOAT_EQUAL_COMP, QM_FLOAT_GREAT_E_COMP,
                                     QM_FLOAT_LESS_E_COMP, QM_FLOAT_GREAT_COMP, QM_FLOAT_LESS_COMP,
                                     QM_FLOAT_SUBTRACTION, QM_FLOAT_MULTIPLY, QM_U8_FLOAT});
    const std::vector<Float4> xs = {FromIeee(-1.0f), FromIeee(-123.456f), FromIeee(2.5f), FromHex("FF 80 00 00"),
                                    FromHex("01 80 00 00")};
    std::vector<BenchCase> cases;
    auto compareWithZero = [](BenchCase& c) {
        c.back().kept = FloatBytes("QM_SV5");
        for (const char* routine : kRoutines) c.push_back({{}, routine, {"WREG"}});
        LoadFloat(c[c.size() - 6], "QM_SV6", {0, 0, 0, 0});
    };
    for (const Float4& x : xs) {
        BenchCase difference{ArithmeticCall("QM_FLOAT_SUBTRACTION", x, x, kRoundingBit)};
        compareWithZero(difference);
        cases.push_back(difference);
        // -x * 0 and 0 from an integer.
        BenchCase product{ArithmeticCall("QM_FLOAT_MULTIPLY", x, {0, 0, 0, 0}, kRoundingBit)};
        compareWithZero(product);
        cases.push_back(product);
    }
    BenchCase fromInteger{{{{"WREG", 0}}, "QM_U8_FLOAT", {}}};
    compareWithZero(fromInteger);
    cases.push_back(fromInteger);

    const auto results = bench.Run(cases);
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<uint8_t>& kept = results[i];
        const Float4 zero{kept[0], kept[1], kept[2], kept[3]};
        EXPECT_TRUE(IsZero(zero)) << Hex(zero);
        EXPECT_EQ(Answers({kept.begin() + 4, kept.end()}), "101100") << Hex(zero) << " from case " << i;
    }
}

}  // namespace float_compare_test
