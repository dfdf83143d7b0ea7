// Integer literals in every notation and floating-point literals to their
// four bytes, checked against an independent computation.
#include "driver/driver_state.h"
#include "driver/literals.h"
#include "support/test_support.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace literals_test {

TEST(Literals, ParseNumberNotationsAndLimits) {
    struct Case {
        std::string text;
        uint32_t value;
        const char* valueText;
        const char* lowText;
        const char* error;  // "" when none
    } cases[] = {
        {"0X1F", 31, "31", "31", ""},
        {"$1F", 31, "31", "31", ""},
        {"31", 31, "31", "31", ""},
        {"0B101", 5, "5", "5", ""},
        {"%101", 5, "5", "5", ""},
        {"%102", 0, "0", "0", "Invalid number"},
        {"-5", 4294967291u, "-5", "251", ""},
        {"  +7", 7, "7", "7", ""},
        {"300", 300, "300", "44", ""},
        {"12AB", 12, "12", "12", ""},
        {"0x1F", 0, "0", "0", ""},  // lower-case x is no prefix: decimal 0
        {"$", 0, "0", "0", ""},
        {"$FFFFFFFF", 4294967295u, "-1", "255", ""},
        {"$000000001", 1, "1", "1", ""},
        {"4294967295", 4294967295u, "-1", "255", ""},
        {"-2147483648", 2147483648u, "-2147483648", "0", ""},
        {"%0" + std::string(32, '1'), 4294967295u, "-1", "255", ""},
        {"4294967296", 0, "0", "0", "Number out of range: 4294967296"},
        {"99999999999999999999", 0, "0", "0", "Number out of range: 99999999999999999999"},
        {"-2147483649", 0, "0", "0", "Number out of range: -2147483649"},
        {"$100000000", 0, "0", "0", "Number out of range: $100000000"},
        {"0B1" + std::string(32, '0'), 0, "0", "0", "Number out of range: 0B100000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
        EXPECT_EQ(Literal.ExprValueText, c.valueText) << c.text;
        EXPECT_EQ(Literal.NumberLowText, c.lowText) << c.text;
        if (*c.error) {
            ASSERT_EQ(Driver.ErrorList.size(), 1u) << c.text;
            EXPECT_EQ(Driver.ErrorList[0], std::string("Error at Line [1]\t*** ") + c.error + "! ***");
        } else {
            EXPECT_TRUE(Driver.ErrorList.empty()) << c.text << ": " << Driver.ErrorList.at(0);
        }
    }
}

namespace {

// The four bytes computed without looking at the IEEE bit pattern: the
// value from the C library's own conversion, split with frexp.
std::array<int32_t, 4> ExpectedFloatBytes(const std::string& text) {
    float v = std::strtof(text.c_str(), nullptr);
    if (v == 0) return {0, 0, 0, 0};
    int sign = v < 0 ? 1 : 0;
    int e;
    double m = std::frexp(std::fabs(static_cast<double>(v)), &e);  // |v| = m * 2^e, 0.5 <= m < 1
    auto fraction = static_cast<int64_t>(std::ldexp(m * 2 - 1, 23));
    return {e - 1 + 127, sign * 128 + static_cast<int32_t>(fraction >> 16),
            static_cast<int32_t>((fraction >> 8) & 255), static_cast<int32_t>(fraction & 255)};
}

}  // namespace

// An integer text of more than 24 bits becomes the float of its 24 leading
// bits with halfway cases away from zero, as an integer variable converts
// at run time; a real literal rounds to the nearest, halfway to even.
TEST(Literals, IntegerTextsRoundAsTheRunTimeConversion) {
    const struct {
        const char* text;
        std::array<int32_t, 4> bytes;
        int32_t result;
    } cases[] = {
        {"16777216", {151, 0, 0, 0}, 16777216},
        {"16777217", {151, 0, 0, 1}, 16777218},
        {"-16777217", {151, 128, 0, 1}, -16777218},
        {"33554434", {152, 0, 0, 1}, 33554436},
        {"33554433", {152, 0, 0, 0}, 33554432},
        {"16777217.0", {151, 0, 0, 0}, 16777216},
    };
    for (const auto& c : cases) {
        ResetCompilerState();
        EXPECT_EQ(FloatLiteralBytes(c.text), c.result) << c.text;
        EXPECT_EQ(Literal.FloatConstBytes, c.bytes) << c.text;
    }
}

TEST(Literals, FloatLiteralBytes) {
    struct Case {
        const char* text;
        std::array<int32_t, 4> bytes;  // {} where only the independent check applies
        int32_t result;
    } cases[] = {
        {"0.0", {0, 0, 0, 0}, 0},
        {"-0.0", {0, 0, 0, 0}, 0},
        {"1.0", {127, 0, 0, 0}, 1},
        {"-1.0", {127, 128, 0, 0}, -1},
        {"2.0", {128, 0, 0, 0}, 2},
        {"0.5", {126, 0, 0, 0}, 0},
        {"3.0", {128, 64, 0, 0}, 3},
        {"100.25", {133, 72, 128, 0}, 100},
        {"0.1", {123, 76, 204, 205}, 0},
        {"1024.0", {137, 0, 0, 0}, 1024},
        {".0009765625", {117, 0, 0, 0}, 0},
        {"2.7", {}, 2},
        {"-2.7", {}, -2},
        {"1.5E3", {}, 1500},
        {"3.4028235E38", {254, 127, 255, 255}, 2147483647},  // largest normal
        {"3.402823567E38", {254, 127, 255, 255}, 2147483647},  // rounds down to it
        {"-3.4028235E38", {254, 255, 255, 255}, -2147483647 - 1},
        {"1.17549435E-38", {1, 0, 0, 0}, 0},  // smallest normal
        {"7.9999995", {129, 127, 255, 255}, 7},  // largest value below 8
        {"7.99999999", {130, 0, 0, 0}, 8},  // rounds up into the next exponent
        {"1.99999999", {128, 0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        EXPECT_EQ(FloatLiteralBytes(c.text), c.result) << c.text;
        EXPECT_TRUE(Driver.ErrorList.empty()) << c.text;
        EXPECT_EQ(Literal.FloatConstBytes, ExpectedFloatBytes(c.text)) << c.text;
        if (c.bytes != std::array<int32_t, 4>{} || c.result == 0) {
            EXPECT_EQ(Literal.FloatConstBytes, c.bytes) << c.text;
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Literal.FloatConstText[k], std::to_string(Literal.FloatConstBytes[k])) << c.text;
    }
}

TEST(Literals, FloatLiteralsWithoutAnEncodingAreErrors) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"3.5E38", "Floating point number out of range: 3.5E38"},
        {"3.4028236E38", "Floating point number out of range: 3.4028236E38"},
        {"-1E39", "Floating point number out of range: -1E39"},
        {"1.1754942E-38", "Floating point number out of range: 1.1754942E-38"},  // subnormal
        {"1E-50", "Floating point number out of range: 1E-50"},  // would round to zero
        {"1.5.2", "Invalid floating point number: 1.5.2"},
        {"1.5X", "Invalid floating point number: 1.5X"},
        {"~1.5", "Invalid floating point number: ~1.5"},
        {".", "Invalid floating point number: ."},
        {"1.5E", "Invalid floating point number: 1.5E"},
        {"INF", "Invalid floating point number: INF"},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        Literal.FloatConstBytes = {1, 2, 3, 4};
        EXPECT_EQ(FloatLiteralBytes(c.text), 0) << c.text;
        ASSERT_EQ(Driver.ErrorList.size(), 1u) << c.text;
        EXPECT_EQ(Driver.ErrorList[0], std::string("Error at Line [1]\t*** ") + c.error + "! ***");
        EXPECT_EQ(Literal.FloatConstBytes, (std::array<int32_t, 4>{0, 0, 0, 0})) << c.text;
    }
}

// A sign after a mantissa and its exponent letter belongs to the literal
// only where the text can be a floating-point literal and a digit follows.
TEST(Literals, ExponentSignFollowsOnlyAFloatMantissa) {
    struct Case {
        const char* read;
        char next, afterNext;
        bool taken;
    } cases[] = {
        {"1.5E", '-', '3', true},  {"1.5E", '+', '3', true},  {"1.E", '-', '0', true}, {".5E", '-', '1', true},
        {"1.5e", '-', '3', true},  {"1.5E", '-', 'A', false}, {"1.5E", '*', '3', false},
        {"1E", '-', '3', false},   // no point: not a floating-point literal
        {"$1E", '-', '3', false},  {"0X1E", '-', '3', false}, {"1.5", '-', '3', false},
        {"1.5.E", '-', '3', false}, {".E", '-', '3', false},  {"A.5E", '-', '3', false},
        // The literal's own sign: an IF operand reads -7.5E+5 whole.
        {"-7.5E", '+', '5', true}, {"+7.5E", '-', '5', true}, {"-E", '+', '5', false}, {"--7.5E", '+', '5', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExponentSignFollows(c.read, c.next, c.afterNext), c.taken) << c.read << c.next << c.afterNext;
}

// A floating-point literal in an integer operation or into an integer: the
// FLOAT nearest to it truncated toward zero, or an error where 32 bits
// cannot hold it.
TEST(Literals, RealLiteralAsInteger) {
    struct Case {
        const char* text;
        uint32_t value;
        const char* error;  // "" when none
    } cases[] = {
        {"1.5E3", 1500, ""},
        {"2.7", 2, ""},
        {"-2.7", 0u - 2, ""},
        {"0.5", 0, ""},
        {"1.5E-3", 0, ""},
        {"16777217.0", 16777216, ""},
        {"-16777217.0", 0u - 16777216, ""},
        {"16777219.0", 16777220, ""},
        {"3000000001.0", 3000000000u, ""},
        {"4294967040.0", 4294967040u, ""},
        {"4294967295.9", 0, "Number out of range: 4294967295.9"},
        {"-2147483648.5", 2147483648u, ""},
        {"4294967296.0", 0, "Number out of range: 4294967296.0"},
        {"-2147483649.0", 0, "Number out of range: -2147483649.0"},
        {"1.0E400", 0, "Number out of range: 1.0E400"},
        {"1.5X", 0, "Invalid floating point number: 1.5X"},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        uint32_t value = 7;
        EXPECT_EQ(RealLiteralAsInteger(c.text, value), !*c.error) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        if (*c.error) {
            ASSERT_EQ(Driver.ErrorList.size(), 1u) << c.text;
            EXPECT_EQ(Driver.ErrorList[0], std::string("Error at Line [1]\t*** ") + c.error + "! ***");
        } else {
            EXPECT_TRUE(Driver.ErrorList.empty()) << c.text;
        }
    }
}

}  // namespace literals_test
