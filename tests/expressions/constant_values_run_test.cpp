// Values a user means, run in gpsim, one table per group: constants as
// written (a complement in the target's width, a negated literal in the
// result's width, floating-point literals read whole, a blank after a unary
// sign, a real in an integer operation by its value); integer results into a
// FLOAT as the exact integer result; one rule for a result stored into a
// bit, folded or not; and the code of the create_lh and workaround_shiftleft
// settings. The operands lie in the access bank, in banked RAM and across
// bank boundaries, and the targets follow one another through the banks,
// some across a boundary. Each expected value is worked out here from the
// statement as a user reads it.
#include "support/case_program.h"
#include "support/float_model.h"

#include <gtest/gtest.h>

namespace constant_values_run_test {

namespace {

// The operands: name, type, address, value.
const struct {
    const char* name;
    const char* type;
    uint32_t address;
    uint32_t value;
} kPool[] = {
    {"XB", "BYTE", 0x60, 10},        {"VB", "BYTE", 0x61, 3},           {"VB200", "BYTE", 0x62, 200},
    {"VB0", "BYTE", 0x63, 0},        {"VT", "BYTE", 0x64, 0x5A},        {"XB8", "BYTE", 0x150, 8},
    {"VB2", "BYTE", 0x2A0, 5},       {"XW0", "WORD", 0xFF, 0},          {"XW8", "WORD", 0x1FF, 8},
    {"VW2", "WORD", 0x2FF, 0xFFFF},  {"VW", "WORD", 0x66, 1},           {"VW1000", "WORD", 0x68, 1000},
    {"VD", "DWORD", 0x3FE, 5},       {"XD", "DWORD", 0x6A, 0x12345678}, {"XDF", "DWORD", 0x4FD, 0xFFFFFFFF},
    {"VDBIG", "DWORD", 0x3FA, 3123456789u},
};

// The free RAM between the operands, banks 0 to 5.
constexpr AddressRange kFree[] = {{0x70, 0xFF},   {0x101, 0x150}, {0x151, 0x1FF}, {0x201, 0x2A0},
                                  {0x2A1, 0x2FF}, {0x301, 0x3FA}, {0x402, 0x4FD}, {0x501, 0x600}};

void DeclarePool(CaseProgram& p) {
    for (const auto& v : kPool) p.Set(v.name, v.type, v.address, v.value);
}

int SizeOf(char letter) { return letter == 'W' ? 2 : letter == 'D' || letter == 'F' ? 4 : 1; }

std::vector<uint8_t> Bytes(uint64_t value, int size) {
    std::vector<uint8_t> bytes;
    for (int k = 0; k < size; ++k) bytes.push_back(static_cast<uint8_t>(value >> 8 * k));
    return bytes;
}

// TARGET = right side into a BYTE, WORD or DWORD preset to 0xA5 bytes.
TargetCase Integer(char letter, const std::string& rightSide, uint32_t value) {
    return {"TARGET = " + std::to_string(0xA5A5A5A5u >> (32 - 8 * SizeOf(letter))), "TARGET = " + rightSide, letter,
            Bytes(value, SizeOf(letter))};
}

// TARGET = right side into a FLOAT preset to other bytes.
TargetCase Real(const std::string& rightSide, const Float4& value) {
    return {"TARGETD = 2779096485", "TARGET = " + rightSide, 'F', {value.begin(), value.end()}};
}
TargetCase Real(const std::string& rightSide, float value) {
    return Real(rightSide, value == 0 ? Float4{} : FromIeee(value));
}
// An integer result rounded to 24 bits as the conversion rounds.
TargetCase Exact(const std::string& rightSide, int64_t value) { return Real(rightSide, ModelFromInt(value, true)); }

// TARGET.bit = right side, the other bits of the byte kept.
TargetCase Bit(const std::string& rightSide, bool value, int bit) {
    const uint8_t before = bit % 2 ? 0x5A : 0xA5;
    const uint8_t after = static_cast<uint8_t>((before & ~(1u << bit)) | (value ? 1u << bit : 0));
    return {"TARGET = " + std::to_string(before), "TARGET." + std::to_string(bit) + " = " + rightSide, 'T', {after}};
}

}  // namespace

// Constants as written: a complement in the target's width; a negated or
// complemented literal in an expression folded in the result's width,
// whatever the other operand; floating-point literals with a signed
// exponent read whole; a blank after a unary sign; a real in an integer
// operation by its value truncated toward zero; an integer literal without
// a minus sign its unsigned value, also into a FLOAT.
TEST(ConstantValuesRun, ConstantsAsWritten) {
    const std::vector<TargetCase> cases = {
        Integer('B', "~$F0", 15),
        Integer('B', "~200", 55),
        Integer('B', "~128", 127),
        Integer('B', "~0", 255),
        Integer('W', "~$8000", 0x7FFF),
        Integer('W', "~$F0", 0xFF0F),
        Integer('D', "~5", 0xFFFFFFFA),
        Bit("~$FE", true, 3),
        {"LATB = ~$F0", "TARGET = LATB", 'B', {15}},
        Integer('W', "XB + -5", 5),
        Integer('W', "XB - -5", 15),
        Integer('W', "-5 + XB", 5),
        Integer('B', "XB + -5", 5),
        Integer('D', "XW0 - -1", 1),
        Integer('D', "XW0 + -1", 0xFFFFFFFF),
        Integer('D', "XB * -2", 0xFFFFFFEC),
        Integer('W', "XW8 - -1", 9),
        Integer('W', "XB + ~0", 9),
        Integer('D', "XB & ~1", 10),
        Integer('W', "XW8 | ~$FF", 0xFF08),
        Integer('W', "5 + -3", 2),
        Integer('D', "-3 * 5", 0xFFFFFFF1),
        Real("XB + -5", 5.0f),
        Real("XB * -2", -20.0f),
        Real("1.5E-3", 1.5e-3f),
        Real("2.5E+3", 2500.0f),
        Real("-1.5E-3", -1.5e-3f),
        Real("XB * 2.5E+1", 250.0f),
        Real("1.5E-3 + 0", 1.5e-3f),
        Integer('B', "- 5 + XB", 5),
        Integer('B', "~ 1 & XB", 10),
        Integer('W', "- 5 + XB", 5),
        Real("- 2.5 + XB", 7.5f),
        Integer('D', "XB * 1.5E3", 15000),
        Integer('D', "XB * 1.5E+3", 15000),
        Integer('B', "XB + 2.9", 12),
        Integer('W', "XW8 * 1.5E2", 1200),
        Integer('D', "XD & 255.9", 0x78),
        Integer('B', "XB - 0.5", 10),
        Real("3000000000", 3e9f),
        Real("-3000000000", -3e9f),
        Real("$FFFFFFFF", 4294967296.0f),
        Real("XB + 3000000000", 3000000010.0f),
        // Rounded to 24 bits as an integer variable converts: halfway away
        // from zero; a real literal halfway to even.
        Real("16777217", 16777218.0f),
        Real("-16777217", -16777218.0f),
        Real("16777217.0", 16777216.0f),
        Integer('D', "3000000000", 3000000000u),
        // A floating-point literal into an integer is the FLOAT it stands
        // for, truncated: the FLOAT nearest to 16777217.0 is 16777216.0.
        Integer('D', "16777217.0", 16777216),
        Integer('D', "3000000001.0", 3000000000u),
        Integer('W', "XW8 + 16777217.0", 8),
        Integer('D', "XB * 16777217.0", 167772160),
        // Into a FLOAT, constants alone do not wrap, and / divides in
        // floating point.
        Real("3000000000 + 3000000000", 6e9f),
        Real("7 / 2", 3.5f),
        Real("VB2 / XB8", 0.625f),
    };
    RunTargetCases(cases, DeclarePool, kFree);
}

// An integer result into a FLOAT is the exact integer result whatever the
// operand widths: a difference may be negative, a negated variable is its
// negative value, a DWORD is unsigned, a product or shift does not wrap at
// 16 bits. A negated variable into a wider integer is its two's complement
// there.
TEST(ConstantValuesRun, IntegerResultsIntoFloats) {
    const std::vector<TargetCase> cases = {
        Exact("VB - VB2", -2),
        Exact("VB2 - VB", 2),
        Exact("VT.0 - VD", -5),
        Exact("VT.1 - VB", -2),
        Exact("VW - VD", -4),
        Exact("VB - VW", 2),
        Exact("XW0 - VW2", -65535),
        Exact("VB - 1000", -997),
        Exact("-VB", -3),
        Exact("-VB200", -200),
        Exact("-VB0", 0),
        Exact("-VW2", -65535),
        Exact("-VT.1", -1),
        Exact("-XDF", -4294967295LL),
        Exact("XDF", 4294967295LL),
        Exact("VW2 * VW2", 4294836225LL),
        Exact("VW2 + VW2", 131070),
        Exact("VT.1 + VW2", 65536),
        Exact("VB200 << 20", 209715200),
        Exact("XDF | VB", 4294967295LL),
        Exact("VB | 65536", 65539),
        Exact("65536 // VB", 1),
        Exact("~VB", 252),
        Integer('W', "-VB200", 65336),
        Integer('D', "-VB200", 0xFFFFFF38),
        Integer('D', "-VW2", 0xFFFF0001),
        Integer('W', "-VB0", 0),
    };
    RunTargetCases(cases, DeclarePool, kFree);
}

// An integer constant beside an integer variable into a FLOAT follows the
// rule of two variables: a sum or a difference is the number itself, past
// 32 bits too; a product is computed in 32 bits, wrapping as in a DWORD.
// Each row gives the same value with the constant and with a variable that
// holds it.
TEST(ConstantValuesRun, IntegerOperationsIntoFloatsOneRule) {
    const struct {
        const char* withConstant;
        const char* withVariable;
        int64_t value;
    } rows[] = {
        {"VDBIG * 3", "VDBIG * VB", 9370370367LL - 2 * 4294967296LL},
        {"3 * VDBIG", "VB * VDBIG", 9370370367LL - 2 * 4294967296LL},
        {"VDBIG - 3", "VDBIG - VB", 3123456786LL},
        {"3 - VDBIG", "VB - VDBIG", -3123456786LL},
        {"VDBIG + 3", "VDBIG + VB", 3123456792LL},
        {"XDF + 3", "XDF + VB", 4294967298LL},
        {"5 + XDF", "VB2 + XDF", 4294967300LL},
        {"VW2 * 65535", "VW2 * VW2", 4294836225LL},
        {"VB200 * 200", "VB200 * VB200", 40000},
        {"VB - 5", "VB - VB2", -2},
        {"5 - VB", "VB2 - VB", 2},
        {"VT.1 * 5", "VT.1 * VB2", 5},
        {"VT.1 + 65535", "VT.1 + VW2", 65536},
        {"VW2 + 1", "VW2 + VT.1", 65536},
        {"VW1000 - 65535", "VW1000 - VW2", 1000 - 65535},
    };
    std::vector<TargetCase> cases;
    for (const auto& row : rows) {
        cases.push_back(Exact(row.withConstant, row.value));
        cases.push_back(Exact(row.withVariable, row.value));
    }
    // A negative constant makes a sum or a product a difference.
    for (const auto& [statement, value] : std::initializer_list<std::pair<const char*, int64_t>>{
             {"VB + -5", -2}, {"-5 + VB", -2}, {"VB * -5", -15}, {"-5 * VW1000", -5000}, {"VB - -5", 8},
             {"XDF + -5", 4294967290LL}, {"-5 - XDF", -4294967300LL}, {"XDF - -5", 4294967300LL}})
        cases.push_back(Exact(statement, value));
    RunTargetCases(cases, DeclarePool, kFree);
}

// A result stored into a bit is bit 0 of the value, in every order and
// width, folded by the compiler or computed at run time; the flag test, an
// AND with a one-bit constant, copies that bit of the other operand.
TEST(ConstantValuesRun, ResultsIntoBits) {
    const std::vector<TargetCase> cases = {
        Bit("XB8 & 8", true, 0),   Bit("8 & XB8", true, 1),  Bit("XW8 & 8", true, 2),   Bit("8 & XW8", true, 3),
        Bit("VW2 & 256", true, 4), Bit("256 & VW", false, 5), Bit("XD & $10000", false, 6),
        Bit("XD & $40000", true, 7), Bit("$40000 & XD", true, 0), Bit("XB & 6", false, 1), Bit("XB & 3", false, 2),
        Bit("12 & 8", true, 3),    Bit("12 & 6", false, 4),  Bit("2 * 3", false, 5),    Bit("VB * 2", false, 6),
        Bit("1 + 1", false, 7),    Bit("VB + VB2", false, 0), Bit("2", false, 1),        Bit("3", true, 2),
        Bit("VB", true, 3),        Bit("VB200", false, 4),    Bit("3 << 1", false, 5),   Bit("XB8 >> 3", true, 6),
    };
    RunTargetCases(cases, DeclarePool, kFree);
}

// With create_lh=0 the product's high byte is named PRODH; with
// workaround_shiftleft=0 a dword shifted left into another dword still gets
// all four bytes. A dword shifted right into a word by 256 or more is 0.
TEST(ConstantValuesRun, SettingsPathsAndLongShifts) {
    const std::vector<TargetCase> cases = {
        {"TARGET = 4294967295", "TARGET = XD << 5", 'D', Bytes(0x468ACF00, 4)},
        {"TARGET = 4294967295", "TARGET = XD << VB", 'D', Bytes(0x91A2B3C0, 4)},
        Integer('W', "VB200 * VB2", 1000),
        Integer('W', "VW1000 * VB2", 5000),
        Integer('B', "VW1000 >> VB2", 31),
        Integer('W', "VW1000 << 2", 4000),
        Integer('W', "XD >> 257", 0),
        Integer('W', "XD >> 256", 0),
        Integer('B', "XB >> 256", 0),
        Integer('W', "XD >> 12", 0x2345),
    };
    for (const char* settings : {"", "[OPTIONS]\ncreate_lh=0\nworkaround_shiftleft=0\n"}) {
        SCOPED_TRACE(settings);
        RunTargetCases(cases, DeclarePool, kFree, settings);
    }
}

}  // namespace constant_values_run_test
