// The assembler's numbers and expressions as gpasm reads them under RADIX
// DEC (each notation was checked against gpasm's listing), and the text
// that is no number or that kvc cannot value.
#include "asmout/assembler_expressions.h"

#include <gtest/gtest.h>

namespace assembler_expressions_test {

namespace {

bool TestSymbol(const std::string& name, int64_t& value) {
    if (name == "T3") value = 0x340;
    else if (name == "XW") value = 0x4FF;
    else return false;
    return true;
}

}  // namespace

TEST(AssemblerExpressions, NumbersInEveryNotation) {
    const std::pair<const char*, int64_t> cases[] = {
        {"832", 832},        {".832", 832},       {"d'832'", 832},    {"D'832'", 832},   {"832d", 832},
        {"832D", 832},       {"0x340", 0x340},    {"0X340", 0x340},   {"h'340'", 0x340}, {"H'0340'", 0x340},
        {"340h", 0x340},     {"0ABh", 0xAB},      {"b'1010'", 10},    {"B'1010'", 10},   {"1010b", 10},
        {"o'12'", 10},       {"O'12'", 10},       {"q'12'", 10},      {"12o", 10},       {"12q", 10},
        {"012", 12},         {"'A'", 65},         {"a'A'", 65},       {"A'A'", 65},      {"0", 0},
    };
    for (const auto& [text, expected] : cases) {
        int64_t value = -1;
        EXPECT_TRUE(ReadAssemblerNumber(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

// Trailing text, a digit beyond the radix, an empty or open quote, gpasm's
// refusals (0b1010, .1A): none is a number.
TEST(AssemblerExpressions, TextThatIsNoNumber) {
    for (const char* text : {"", "832x", "832 ", " 832", "1 0", "0x", "0xG", "h'34", "h''", "d'1A'", "b'102'",
                             "o'8'", "0b1010", ".1A", ".", "12.5", "1_0", "d' 10'", "''", "'AB'", "x'1'", "T3",
                             "340hh", "12e"}) {
        int64_t value = 0;
        EXPECT_FALSE(ReadAssemblerNumber(text, value)) << text;
    }
}

// A name as the assembler reads one, and what is more or other than a name.
TEST(AssemblerExpressions, PlainSymbols) {
    for (const char* text : {"X", "_t", "?tmp", "B_Sum1", "xw.2", "T3H"}) EXPECT_TRUE(IsAssemblerSymbol(text)) << text;
    for (const char* text : {"", "3X", ".X", "h'340'", "a'c'", "XW + 1", "XW+1", "low T3", "X,W", "$", "'c'"})
        EXPECT_FALSE(IsAssemblerSymbol(text)) << text;
}

TEST(AssemblerExpressions, ExpressionsValued) {
    const std::pair<const char*, int64_t> cases[] = {
        {"T3", 0x340},          {"T3+1-1", 0x340},     {"0+T3", 0x340},          {"1+XW", 0x500},
        {"XW + 1", 0x500},      {"XW+.1", 0x500},      {"XW+d'1'", 0x500},       {"(T3)", 0x340},
        {"( (T3) + 1 )", 0x341}, {"2*416", 832},       {"T3 + (2*3) - 6", 0x340}, {"-1+T3", 0x33F},
        {"low T3", 0x40},       {"LOW T3 + 1", 0x41},  {"high T3", 3},           {"upper 0x123456", 0x12},
        {"low(T3)*2", 0x80},    {"2*low 0x103", 6},    {"7/2", 3},               {"h'300' + low T3", 0x340},
    };
    for (const auto& [text, expected] : cases) {
        int64_t value = -1;
        EXPECT_TRUE(AssemblerAddress(text, value, TestSymbol)) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

// An unknown symbol, an operator kvc does not value, `$` where an address
// belongs, text left over, a bracket left open.
TEST(AssemblerExpressions, ExpressionsNotValued) {
    for (const char* text : {"NOPE", "T3+NOPE", "T3|1", "T3<<1", "T3 1", "(T3", "T3)", "$", "T3+$", "5/0", "low",
                             "T3,F", "T3+", "*T3"}) {
        int64_t value = 0;
        EXPECT_FALSE(AssemblerAddress(text, value, TestSymbol)) << text;
    }
    int64_t value = 0;
    EXPECT_FALSE(AssemblerAddress("T3", value, nullptr));
}

TEST(AssemblerExpressions, DollarOffsets) {
    const std::pair<const char*, int64_t> cases[] = {
        {"$", 0},         {"$+4", 4},       {"$ - 4", -4},  {"$+2+4", 6},    {"$+.6", 6},   {"$+d'6'", 6},
        {"$+h'6'", 6},    {"$+(2*3)", 6},   {"$+3*2", 6},   {"6+$", 6},      {"($+6)", 6},  {"$-2+8", 6},
        {"$+6h", 6},      {"$ + 0x10", 16}, {"-4+$", -4},   {"$*1+2", 2},
    };
    for (const auto& [text, expected] : cases) {
        int64_t offset = -1;
        EXPECT_TRUE(ReadDollarOffset(text, offset)) << text;
        EXPECT_EQ(offset, expected) << text;
    }
    for (const char* text : {"$*2", "$+$", "-$", "$-$", "low $", "$+L", "L", "4", "$+4x", "$ 4"}) {
        int64_t offset = 0;
        EXPECT_FALSE(ReadDollarOffset(text, offset)) << text;
    }
}

}  // namespace assembler_expressions_test
