// Sums and differences of integers into a FLOAT run in gpsim: the result is
// the number itself, the carry or borrow out of 32 bits kept, for every
// pair of integer operand kinds with a DWORD or an integer constant, in
// both orders. Variables are unsigned; a constant is the number written
// (-5 is -5, ~300 is 4294966995). The expected float is that number rounded
// to 24 bits by the float model, never what the compiler printed before:
// with VD = 3000000000, VD - 1 is 2999999999 (2999999744.0 after rounding),
// not 3000000000 - 1 read as a signed 32-bit value.
#include "support/case_program.h"
#include "support/float_model.h"

#include <gtest/gtest.h>

#include <random>

namespace float_integer_sums_run_test {

namespace {

struct Operand {
    std::string text;
    int64_t number;
};

// Bytes in the access bank, words across banks 1 and 2, dwords in the
// access bank, across the boundary of banks 2 and 3, and in bank 4.
const uint32_t kBytes[] = {0, 1, 200, 255};
const uint32_t kWords[] = {0, 1, 40000, 65535};
const uint32_t kDwords[] = {0,          1,          16777215,   0x7FFFFFFF, 0x80000000,
                            0x80000001, 3000000000, 0xFFFFFFFE, 0xFFFFFFFF};
const uint32_t kDwordsAt[] = {0x30, 0x34, 0x2FE, 0x302, 0x306, 0x400, 0x404, 0x408, 0x2FA};
// Texts as written, with the numbers they stand for.
const Operand kConstants[] = {{"0", 0},
                              {"1", 1},
                              {"255", 255},
                              {"65536", 65536},
                              {"2147483647", 2147483647},
                              {"2147483648", 2147483648},
                              {"3000000000", 3000000000},
                              {"4294967295", 4294967295},
                              {"$FFFFFFFE", 4294967294},
                              {"-1", -1},
                              {"-5", -5},
                              {"-65536", -65536},
                              {"-2147483648", -2147483648LL},
                              {"~300", 4294966995},
                              {"~0", 4294967295}};

std::string Name(const char* prefix, size_t i) { return prefix + std::to_string(i); }

Operand Pick(char letter, std::mt19937& rng) {
    switch (letter) {
    case 'B': {
        const size_t i = rng() % std::size(kBytes);
        return {Name("BP", i), kBytes[i]};
    }
    case 'T': {
        const size_t i = rng() % std::size(kBytes);
        const int bit = static_cast<int>(rng() % 8);
        return {Name("BP", i) + "." + std::to_string(bit), (kBytes[i] >> bit) & 1};
    }
    case 'W': {
        const size_t i = rng() % std::size(kWords);
        return {Name("WP", i), kWords[i]};
    }
    case 'D': {
        const size_t i = rng() % std::size(kDwords);
        return {Name("DP", i), kDwords[i]};
    }
    default: return kConstants[rng() % std::size(kConstants)];
    }
}

TargetCase Case(const Operand& l, char sign, const Operand& r) {
    const Float4 f = ModelFromInt(sign == '+' ? l.number + r.number : l.number - r.number, true);
    return {"TARGETD = 2779096485", "TARGET = " + l.text + " " + sign + " " + r.text, 'F', {f.begin(), f.end()}};
}

std::vector<TargetCase> AllCases() {
    std::vector<TargetCase> cases;
    // The faults as found: a DWORD difference read as a signed 32-bit value,
    // and a complemented constant beside a DWORD.
    const Operand vd{"DP6", 3000000000}, vd2{"DP1", 1}, vd3{"DP2", 16777215}, half{"DP4", 0x80000000};
    cases.push_back(Case(vd, '-', vd2));
    cases.push_back(Case(vd, '-', {"1", 1}));
    cases.push_back(Case(vd2, '-', vd));
    cases.push_back(Case({"~300", 4294966995}, '-', vd3));
    cases.push_back(Case(half, '-', {"BP0.0", 0}));
    cases.push_back(Case(half, '-', {"BP1.0", 1}));
    // The ends of the ranges: 2^33 - 2, -(2^32 - 1), a negative constant
    // minus the largest DWORD.
    const Operand top{"DP8", 0xFFFFFFFF};
    cases.push_back(Case(top, '+', top));
    cases.push_back(Case({"0", 0}, '-', top));
    cases.push_back(Case(vd2, '-', top));
    cases.push_back(Case({"-5", -5}, '-', top));
    cases.push_back(Case(top, '-', {"-2147483648", -2147483648LL}));
    // Constants alone are folded, and do not wrap either.
    cases.push_back(Case({"3000000000", 3000000000}, '+', {"3000000000", 3000000000}));
    cases.push_back(Case({"-5", -5}, '-', {"4294967295", 4294967295}));
    // Every pair of kinds with a DWORD or a constant, in both orders.
    std::mt19937 rng(5252);
    const std::string letters = "BTWDC";
    for (char sign : {'+', '-'})
        for (char a : letters)
            for (char b : letters) {
                if (std::string{a, b}.find_first_of("DC") == std::string::npos || (a == 'C' && b == 'C')) continue;
                for (int n = 0; n < 8; ++n) cases.push_back(Case(Pick(a, rng), sign, Pick(b, rng)));
            }
    return cases;
}

constexpr AddressRange kFree[] = {{0x40, 0x1FB}, {0x20A, 0x2FA}, {0x30A, 0x400}, {0x40C, 0x600}};

void DeclarePools(CaseProgram& p) {
    for (size_t i = 0; i < std::size(kBytes); ++i) p.Set(Name("BP", i), "BYTE", 0x20 + uint32_t(i), kBytes[i]);
    for (size_t i = 0; i < std::size(kWords); ++i) p.Set(Name("WP", i), "WORD", 0x1FB + 2 * uint32_t(i), kWords[i]);
    for (size_t i = 0; i < std::size(kDwords); ++i) p.Set(Name("DP", i), "DWORD", kDwordsAt[i], kDwords[i]);
}

}  // namespace

TEST(FloatIntegerSumsRun, TheNumberItselfAgainstTheModel) { RunTargetCases(AllCases(), DeclarePools, kFree); }

}  // namespace float_integer_sums_run_test
