// The float operators + - * / run in gpsim: programs of assignments
// `T = L op R` for every type code with an F (result A apart, which no
// assignment makes), over floats of every size and sign, zeros with the
// sign bit or with stray mantissa bits, exponents 1 and 255, integers of
// every width, bits, and integer and float constants, with operands and
// targets in the access bank, in banked RAM and across bank boundaries.
// Each target, and the status byte QM_SV7 after the statement (cleared to
// the rounding bit before it), must equal the reference model of the float
// routines bit for bit: the routines round to nearest, halfway away from
// zero, which the model defines exactly, and integers (every width
// unsigned) convert exactly below 2^24 and round like the arithmetic
// above. Integer targets take the float truncated toward zero, cut to their
// width.
#include "support/case_program.h"
#include "support/float_model.h"
#include "support/shards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <tuple>

namespace float_operators_run_test {

namespace {

// 0, 1, -1, 0.5, -0.5, 1.5, -2.25, 3, 100, 0.1, 12345.678, -0.0078125,
// 1e10, -3e-5, 1.7e38, 1e-37, 16777215, the float just above 1, 300.7,
// -3e9, 7; then 1.5 x 2^128 (exponent 255), 2^-126 (exponent 1), a zero
// with the sign bit, a zero with mantissa bits, the largest single, 1e37,
// the float just below -1 and 1.5 x 2^127, whose double has exponent 255
// (the last three in bank 0, past the access bank).
const std::vector<Float4>& FloatPool() {
    static const std::vector<Float4> pool = [] {
        std::vector<Float4> p;
        for (float v : {0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 1.5f, -2.25f, 3.0f, 100.0f, 0.1f, 12345.678f, -0.0078125f,
                        1e10f, -3e-5f, 1.7e38f, 1e-37f, 16777215.0f, std::nextafter(1.0f, 2.0f), 300.7f, -3e9f, 7.0f})
            p.push_back(v == 0 ? Float4{} : FromIeee(v));
        for (const char* raw : {"FF 40 00 00", "01 00 00 00", "00 80 00 00", "00 12 34 56", "FE 7F FF FF"})
            p.push_back(FromHex(raw));
        p.push_back(FromIeee(1e37f));
        p.push_back(FromIeee(std::nextafter(-1.0f, -2.0f)));
        p.push_back(FromHex("FE 40 00 00"));
        return p;
    }();
    return pool;
}
constexpr size_t kZero = 0, kOne = 1, kMinusOne = 2, kHalf = 3, kNearlyOne = 17, kExp255 = 21, kExp1 = 22;

const uint32_t kBytes[] = {0, 1, 3, 5, 100, 200, 255};
const uint32_t kWords[] = {0, 1, 2, 5, 300, 40000, 65535};
const uint32_t kDwords[] = {0, 1, 5, 65536, 100000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
// Integer constants reach the generators as decimal texts, float literals
// as written (a negative one with its sign).
const char* const kConstants[] = {"0",   "1",   "2",    "3",   "5",   "100", "70000", "0.5",
                                  "1.5", "-2.5", "0.1", "1.0E10", "2.0", "0.25", "4",    "1024"};
// Every constant the exponent shortcuts treat apart, and a few they do not.
const char* const kShortcutConstants[] = {"0",   "0.25", "0.5", "1",      "1.0",     "2",       "4",
                                          "8",   "1024", "3",   "-2",     "4194304", "8388608", "0.125"};

// Pairs of float pool entries for X op Y: zeros, ones, values many
// exponents apart, cancellation, and products and quotients at the edges
// of the range.
const std::pair<size_t, size_t> kSpecialPairs[] = {
    {0, 1},   {1, 0},   {0, 0},   {1, 1},   {2, 1},   {1, 2},   {3, 3},   {3, 5},   {12, 1},  {1, 12},
    {1, 15},  {17, 1},  {1, 17},  {27, 2},  {5, 5},   {6, 6},   {10, 10}, {14, 14}, {15, 15}, {15, 26},
    {26, 15}, {5, 0},   {2, 23},  {23, 1},  {24, 7},  {21, 21}, {21, 22}, {22, 21}, {22, 22}, {25, 25},
    {25, 1},  {16, 1},  {18, 9},  {19, 11}, {8, 9},   {13, 12}, {25, 3},  {22, 3},  {26, 26}, {15, 16},
    {28, 6},  {28, 7},  {6, 28},
};

struct Operand {
    char letter;
    std::string text;
    Float4 value;    // as the routines see it after any conversion
    uint32_t bits;   // an integer's value (a bit's 0 or 1)
};

std::string Name(const char* prefix, size_t i) { return prefix + std::to_string(i); }

Float4 ConstantFloat(const std::string& text) {
    const float f = std::strtof(text.c_str(), nullptr);
    return f == 0 ? Float4{0, 0, 0, 0} : FromIeee(f);
}

Operand FloatOperand(size_t i) { return {'F', Name("FP", i), FloatPool().at(i), 0}; }

// Entry i of the pool of the letter (for a bit, bit `bit` of byte i).
Operand PoolOperand(char letter, size_t i, int bit = 0) {
    switch (letter) {
    case 'F': return FloatOperand(i);
    case 'C': return {'C', kConstants[i], ConstantFloat(kConstants[i]), 0};
    case 'B': return {'B', Name("BP", i), ModelFromInt(kBytes[i], true), kBytes[i]};
    case 'T': {
        const uint32_t v = (kBytes[i] >> bit) & 1;
        return {'T', Name("BP", i) + "." + std::to_string(bit), ModelFromInt(v, true), v};
    }
    case 'W': return {'W', Name("WP", i), ModelFromInt(kWords[i], true), kWords[i]};
    default: return {'D', Name("DP", i), ModelFromInt(kDwords[i], true), kDwords[i]};  // unsigned
    }
}

size_t PoolSize(char letter) {
    switch (letter) {
    case 'F': return FloatPool().size();
    case 'C': return std::size(kConstants);
    case 'B':
    case 'T': return std::size(kBytes);
    case 'W': return std::size(kWords);
    default: return std::size(kDwords);
    }
}

Operand Pick(char letter, std::mt19937& rng) {
    const size_t i = rng() % PoolSize(letter);
    return PoolOperand(letter, i, static_cast<int>(rng() % 8));
}

struct Operator {
    char sign;
    FloatOutcome (*model)(const Float4& a, const Float4& b, bool round);
};
const Operator kOperators[] = {{'+', ModelAdd}, {'-', ModelSubtract}, {'*', ModelMultiply}, {'/', ModelDivide}};

// Two integers into a float: a sum or a difference is the number itself
// (3 - 5 is -2.0 whatever the widths, 4294967295 + 1 is 4294967296.0); a
// product is that of the unsigned values, which wraps in 32 bits as in a
// DWORD.
Float4 IntegerRoad(char sign, int64_t a, int64_t b) {
    if (sign == '-') return ModelFromInt(a - b, true);
    if (sign == '+') return ModelFromInt(a + b, true);
    return ModelFromInt(static_cast<uint32_t>(a) * static_cast<uint32_t>(b), true);
}

// Two constants, folded by the compiler: the sum, difference and quotient
// of the single-precision values in single precision (a zero divisor taken
// as 1), the product in double precision, then rounded to single.
Float4 Folded(char sign, const std::string& a, const std::string& b) {
    const double x = std::strtod(a.c_str(), nullptr), y = std::strtod(b.c_str(), nullptr);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float r = 0;
    switch (sign) {
    case '+': r = fx + fy; break;
    case '-': r = fx - fy; break;
    case '*': r = static_cast<float>(x * y); break;
    default: r = fx / (fy == 0 ? 1.0f : fy); break;
    }
    return r == 0 ? Float4{0, 0, 0, 0} : FromIeee(r);
}

int PowerOfTwo(double v) {
    for (int n = 1; n <= 22; ++n)
        if (v == std::ldexp(1.0, n)) return n;
    return 0;
}

FloatOutcome DivideShortcut(const Float4& x, const std::string& k);

// A float times a constant power of two gives what the routine gives for
// the same values, the overflow result past exponent 255 included; a zero
// stays as it is (the routine's zero has its mantissa bits cleared), and
// times 1 the float is copied.
FloatOutcome MultiplyShortcut(const std::string& k, const Float4& x) {
    const double v = std::strtod(k.c_str(), nullptr);
    if (v == 0.25) return DivideShortcut(x, "4");
    if (v == 0.5) return DivideShortcut(x, "2");
    if (v == 1) return {x};
    if (PowerOfTwo(v) != 0 && x[0] == 0) return {x};
    return ModelMultiply(ConstantFloat(k), x, true);
}

// A float divided by a constant: 0 gives zero with no bit. A power of two
// gives what the routine gives, except that a zero, or a quotient that
// leaves the range at the bottom (exponent 0, the underflow bit), keeps the
// mantissa bits: the value zero all the same.
FloatOutcome DivideShortcut(const Float4& x, const std::string& k) {
    const double v = std::strtod(k.c_str(), nullptr);
    if (v == 0) return {{0, 0, 0, 0}};
    if (v == 0.5) return MultiplyShortcut("2", x);
    const int n = PowerOfTwo(v);
    if (n == 0) return ModelDivide(x, ConstantFloat(k), true);
    if (x[0] == 0) return {x};
    const FloatOutcome routine = ModelDivide(x, ConstantFloat(k), true);
    if (routine.value[0] == 0) return {{0, x[1], x[2], x[3]}, routine.flags};
    return routine;
}

// Two integers into a float, where + - * compute in integers: two
// variables, or an integer constant (the pool has no negative one) beside
// a variable.
bool OnIntegerRoad(char sign, const std::string& code, const Operand& l, const Operand& r) {
    const auto integer = [](const Operand& o) {
        return o.letter != 'F' && (o.letter != 'C' || o.text.find_first_of(".E") == std::string::npos);
    };
    return sign != '/' && code != "CCF" && integer(l) && integer(r);
}

int64_t IntegerNumber(const Operand& o) { return o.letter == 'C' ? std::strtoll(o.text.c_str(), nullptr, 10) : o.bits; }

FloatOutcome FloatResult(const Operator& op, const std::string& code, const Operand& l, const Operand& r) {
    if (code == "CCF") return {Folded(op.sign, l.text, r.text)};
    if (OnIntegerRoad(op.sign, code, l, r)) return {IntegerRoad(op.sign, IntegerNumber(l), IntegerNumber(r))};
    if (op.sign == '*' && code == "CFF") return MultiplyShortcut(l.text, r.value);
    if (op.sign == '*' && code == "FCF") return MultiplyShortcut(r.text, l.value);
    if (op.sign == '/' && code == "FCF") return DivideShortcut(l.value, r.text);
    // Addition puts a float operand into QM_SV6 unless both are floats,
    // and an integer operand into QM_SV5 rather than a constant; the order
    // decides only which zero a cancelling sum leaves.
    const bool swapped = op.sign == '+' && ((code[0] == 'F' && code[1] != 'F') || (code[0] == 'C' && code[1] != 'F'));
    return swapped ? op.model(r.value, l.value, true) : op.model(l.value, r.value, true);
}

int SizeOf(char letter) { return letter == 'W' ? 2 : letter == 'D' || letter == 'F' ? 4 : 1; }

class CaseMaker {
public:
    std::vector<TargetCase> cases;

    // T = L op R into a target of the code's result letter; `inPlace` names
    // the operand that is the target itself ('L', 'R', 'B' both, or 0).
    void Add(const Operator& op, const std::string& code, Operand l, Operand r, char inPlace = 0) {
        TargetCase c;
        c.result = code[2];
        const int size = SizeOf(c.result);
        uint32_t before = 0xA5A5A5A5 & (size == 4 ? 0xFFFFFFFF : (1u << 8 * size) - 1);
        if (inPlace) {
            Operand& self = inPlace == 'R' ? r : l;
            c.init = "TARGETD = " + std::to_string(DwordOf(self.value));
            self.text = "TARGET";
            if (inPlace == 'B') r = l;
        } else {
            c.init = std::string(c.result == 'F' ? "TARGETD" : "TARGET") + " = " + std::to_string(before);
        }
        const FloatOutcome outcome = FloatResult(op, code, l, r);
        std::string target = "TARGET";
        uint8_t status = outcome.flags;
        uint32_t value = 0;
        if (c.result == 'F') {
            c.expected.assign(outcome.value.begin(), outcome.value.end());
        } else {
            const IntOutcome integer = ModelToInt(outcome.value, c.result);
            status |= integer.flags;
            value = integer.value;
            if (c.result == 'T') {
                const int bit = static_cast<int>(rng_() % 8);
                target += "." + std::to_string(bit);
                value = (before & ~(1u << bit) & 0xFF) | ((value & 1) << bit);
            }
            for (int k = 0; k < size; ++k) c.expected.push_back(static_cast<uint8_t>(value >> 8 * k));
        }
        c.status = kRoundingBit | status;
        c.statement = target + " = " + l.text + " " + op.sign + " " + r.text;
        cases.push_back(c);
    }

    Operand Pick(char letter) { return float_operators_run_test::Pick(letter, rng_); }

    // T = -X, then T = T + X: the sum cancels to a zero, with the sign bit
    // when X is positive.
    void AddNegatedPlusSelf(size_t x) {
        const Operand self = FloatOperand(x);
        const FloatOutcome sum = ModelAdd(Negated(self.value), self.value, true);
        cases.push_back({"TARGET = -" + self.text, "TARGET = TARGET + " + self.text, 'F',
                         {sum.value.begin(), sum.value.end()}, static_cast<uint8_t>(kRoundingBit | sum.flags)});
    }

private:
    std::mt19937 rng_{1717};
};

void AddConstantsWithFloats(CaseMaker& make, const Operator& op) {
    for (const char* k : kShortcutConstants)
        for (size_t x : {kZero, kOne, kMinusOne, kHalf, kExp255, kExp1, size_t{24}, size_t{8}, size_t{25}, size_t{26},
                         size_t{28}}) {
            const Operand constant{'C', k, ConstantFloat(k), 0};
            make.Add(op, "FCF", FloatOperand(x), constant);
            make.Add(op, "CFF", constant, FloatOperand(x));
            make.Add(op, "FCF", FloatOperand(x), constant, 'L');
        }
}

std::vector<TargetCase> AllCases() {
    CaseMaker make;
    const std::string letters = "BCTWDF", results = "BTWDF";
    for (const Operator& op : kOperators) {
        for (char a : letters)
            for (char b : letters)
                for (char d : results) {
                    const std::string code{a, b, d};
                    if (code.find('F') == std::string::npos) continue;
                    for (int n = 0; n < 3; ++n) make.Add(op, code, make.Pick(a), make.Pick(b));
                }
        // Zeros, ones, halves, far apart, cancelling, at the range's edges;
        // into a float and, truncated, into a dword.
        for (auto [x, y] : kSpecialPairs) {
            make.Add(op, "FFF", FloatOperand(x), FloatOperand(y));
            make.Add(op, "FFD", FloatOperand(x), FloatOperand(y));
        }
        // One variable on both sides, and targets that are operands.
        for (size_t x : {kOne, kMinusOne, kNearlyOne, size_t{6}, size_t{10}}) {
            make.Add(op, "FFF", FloatOperand(x), FloatOperand(x));
            make.Add(op, "FFF", FloatOperand(x), FloatOperand(x), 'B');
            make.Add(op, "FFF", FloatOperand(x), make.Pick('F'), 'L');
            make.Add(op, "FFF", make.Pick('F'), FloatOperand(x), 'R');
            make.Add(op, "FCF", FloatOperand(x), make.Pick('C'), 'L');
            make.Add(op, "FWF", FloatOperand(x), make.Pick('W'), 'L');
        }
        // Constants with floats of every exponent, on both sides, where
        // powers of two take the exponent shortcuts.
        if (op.sign == '*' || op.sign == '/') AddConstantsWithFloats(make, op);
        if (op.sign == '+')
            for (size_t x : {kOne, kMinusOne, kHalf, kNearlyOne, size_t{10}, size_t{24}}) make.AddNegatedPlusSelf(x);
        // Integers whose sums, differences and products leave 16 bits or
        // 32: 300 x 300, 65536 x 65536 (wrapped), 3 - 5, 65535 + 65535,
        // 0xFFFFFFFF + 0xFFFFFFFF.
        for (auto [a, i, b, j] : std::initializer_list<std::tuple<char, size_t, char, size_t>>{
                 {'W', 4, 'W', 4}, {'D', 3, 'D', 3}, {'B', 2, 'B', 3}, {'B', 2, 'W', 3}, {'W', 1, 'W', 2},
                 {'W', 6, 'W', 6}, {'D', 5, 'D', 1}, {'T', 1, 'W', 4}, {'B', 6, 'D', 7}, {'D', 7, 'T', 1},
                 {'D', 7, 'D', 7}})
            make.Add(op, {a, b, 'F'}, PoolOperand(a, i), PoolOperand(b, j));
        // Folded pairs of constants.
        for (const char* a : kConstants)
            for (const char* b : {"0", "3", "0.1", "-2.5", "1.0E10"})
                make.Add(op, "CCF", {'C', a, ConstantFloat(a), 0}, {'C', b, ConstantFloat(b), 0});
    }
    return make.cases;
}

// RAM: the pools first (floats across the access bank's end, words across
// banks 1 and 2, dwords across banks 3 and 4), then targets with a status
// byte each in what is left, where some cross a bank boundary.
constexpr uint32_t kFloatsAt = CaseProgram::kFirstFree, kBytesAt = 0x8E, kWordsAt = 0x1F9, kDwordsAt = 0x3F0;
constexpr AddressRange kFree[] = {{0x96, 0x1F9}, {0x207, 0x3F0}, {0x410, 0x600}};

void DeclarePools(CaseProgram& p) {
    for (size_t i = 0; i < FloatPool().size(); ++i) p.SetFloat(Name("FP", i), kFloatsAt + 4 * uint32_t(i), FloatPool()[i]);
    for (size_t i = 0; i < std::size(kBytes); ++i) p.Set(Name("BP", i), "BYTE", kBytesAt + uint32_t(i), kBytes[i]);
    for (size_t i = 0; i < std::size(kWords); ++i) p.Set(Name("WP", i), "WORD", kWordsAt + 2 * uint32_t(i), kWords[i]);
    for (size_t i = 0; i < std::size(kDwords); ++i) p.Set(Name("DP", i), "DWORD", kDwordsAt + 4 * uint32_t(i), kDwords[i]);
}

}  // namespace

// In two halves, each of them well within a minute under the sanitizers.
class FloatOperatorsHalf : public testing::TestWithParam<int> {};

TEST_P(FloatOperatorsHalf, EveryCodeAgainstTheModel) {
    const std::vector<TargetCase> all = AllCases();
    std::vector<TargetCase> half;
    for (size_t i = 0; i < all.size(); ++i)
        if (InShard(i, GetParam(), 2)) half.push_back(all[i]);
    RunTargetCases(half, DeclarePools, kFree);
}

INSTANTIATE_TEST_SUITE_P(FloatOperatorsRun, FloatOperatorsHalf, AllShards(2));

// Cycles of whole statements F3 = F1 op F2 (the loads, the routine, the
// store) for 1.5 and 2.25, and of the exponent shortcuts, measured between
// labels around each statement; the comments give the counts measured, the
// bounds leave some room. The subtraction, product and quotient pay three
// cycles, and the quotient shortcuts two, for telling a result that leaves
// the range at the bottom (the underflow bit) from a zero.
TEST(FloatOperatorsRun, CyclesOfStatements) {
    const struct {
        const char* statement;
        uint64_t atMost;
    } statements[] = {
        {"F3 = F1 + F2", 115},   // 101
        {"F3 = F1 - F2", 150},   // 136
        {"F3 = F1 * F2", 380},   // 348
        {"F3 = F1 / F2", 560},   // 510
        {"F3 = F1 * 2", 15},     // 12
        {"F3 = F1 * 1024", 15},  // 12
        {"F3 = F1 / 4", 15},     // 13
        {"F1 = F1 / 2", 8},      // 7
    };
    CaseProgram p;
    p.Declare("F1", "FLOAT", 0x20);
    p.Declare("F2", "FLOAT", 0x24);
    p.Declare("F3", "FLOAT", 0x28);
    p.Line("F2 = 2.25");
    for (size_t i = 0; i < std::size(statements); ++i) {
        p.Line("F1 = 1.5");
        p.Line("AT" + std::to_string(i) + ":");
        p.Line(statements[i].statement);
        p.Line("TO" + std::to_string(i) + ":");
    }
    KvcWorkspace ws;
    const CompiledProgram compiled = CompileProgramIn(ws, "cycles.imc", {p.Text()});
    ASSERT_TRUE(compiled.Succeeded()) << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
    const Simulation sim(compiled.base);
    for (size_t i = 0; i < std::size(statements); ++i) {
        const uint64_t cycles = sim.CyclesBetween("AT" + std::to_string(i), "TO" + std::to_string(i));
        std::cout << statements[i].statement << ": " << cycles << " cycles\n";
        EXPECT_LE(cycles, statements[i].atMost) << statements[i].statement;
    }
}

}  // namespace float_operators_run_test
