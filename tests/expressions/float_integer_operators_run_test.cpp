// The operators without a float meaning (// & | ^ << >>) into a FLOAT run in
// gpsim, for every code the dispatcher sends there: `F = L op R` over
// bytes, words, dwords, bits and constants. The value is the exact integer
// result, never negative, whatever the operand widths (a DWORD of
// 0xFFFFFFFF is 4294967295, a byte shifted left by 20 keeps every bit);
// only a shift left past 32 bits wraps, as in a DWORD. It is rounded to 24
// bits as the float model rounds. Shift counts are variables, which shift
// by their low byte, or constants.
#include "support/case_program.h"
#include "support/float_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace float_integer_operators_run_test {

namespace {

struct Operator {
    const char* sign;
    uint32_t (*apply)(uint32_t, uint32_t);
    const char* refusedLefts;  // left letters the operator refuses into a float
    bool shift;                // constant counts from the first few constants
};

uint32_t ShiftCount(uint32_t count) { return count & 0xFF; }

const Operator kOperators[] = {
    {"//", [](uint32_t a, uint32_t b) { return a % b; }, "T", false},
    {"&", [](uint32_t a, uint32_t b) { return a & b; }, "BC", false},
    {"|", [](uint32_t a, uint32_t b) { return a | b; }, "", false},
    {"^", [](uint32_t a, uint32_t b) { return a ^ b; }, "", false},
    {"<<", [](uint32_t a, uint32_t b) { return ShiftCount(b) >= 32 ? 0 : a << ShiftCount(b); }, "T", true},
    {">>", [](uint32_t a, uint32_t b) { return ShiftCount(b) >= 32 ? 0 : a >> ShiftCount(b); }, "T", true},
};

const uint32_t kBytes[] = {0, 1, 7, 12, 0x80, 0xA5, 0xFF};
const uint32_t kWords[] = {0, 1, 12, 0x00FF, 0x8001, 0xFFFF};
const uint32_t kDwords[] = {0,          1,          12,         0x0000FFFF, 0x00FFFFFF,
                            0x01000001, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFF};
// The constants below 256 come first: the shift counts.
const uint32_t kConstants[] = {0, 1, 3, 8, 100, 255, 256, 4660, 65535, 65536, 16777217, 0x80000000, 0xFFFFFFFF};
constexpr size_t kCountConstants = 6;

struct Operand {
    std::string text;
    uint32_t value;
};

std::string Name(const char* prefix, size_t i) { return prefix + std::to_string(i); }

Operand PoolOperand(char letter, size_t i, int bit) {
    switch (letter) {
    case 'B': return {Name("BP", i), kBytes[i]};
    case 'T': return {Name("BP", i) + "." + std::to_string(bit), (kBytes[i] >> bit) & 1};
    case 'W': return {Name("WP", i), kWords[i]};
    case 'D': return {Name("DP", i), kDwords[i]};
    default: return {std::to_string(kConstants[i]), kConstants[i]};
    }
}

size_t PoolSize(char letter) {
    switch (letter) {
    case 'B':
    case 'T': return std::size(kBytes);
    case 'W': return std::size(kWords);
    case 'D': return std::size(kDwords);
    default: return std::size(kConstants);
    }
}

// The float of the operation's value, unsigned.
Float4 Expected(const Operator& op, uint32_t a, uint32_t b) { return ModelFromInt(op.apply(a, b), true); }

// Codes the test leaves to the line tests, which the integer families
// refuse: a bit as the divisor of // at 16 bits, a bit as a count but for
// a byte shifted left.
bool Refused(const Operator& op, const std::string& code) {
    if (std::strchr(op.refusedLefts, code[0])) return true;
    if (code[1] != 'T') return false;
    if (op.shift) return !(op.sign == std::string("<<") && code[0] == 'B');
    return op.sign == std::string("//") && code[0] != 'D';
}

TargetCase Case(const Operator& op, const Operand& l, const Operand& r) {
    const Float4 f = Expected(op, l.value, r.value);
    return {"TARGETD = 2779096485", "TARGET = " + l.text + " " + op.sign + " " + r.text, 'F', {f.begin(), f.end()}};
}

std::vector<TargetCase> AllCases() {
    std::vector<TargetCase> cases;
    std::mt19937 rng(2024);
    const std::string letters = "BCTWD";
    for (const Operator& op : kOperators)
        for (char a : letters)
            for (char b : letters) {
                const std::string code{a, b, 'F'};
                if (Refused(op, code)) continue;
                for (int n = 0; n < 6;) {
                    const Operand l = PoolOperand(a, rng() % PoolSize(a), static_cast<int>(rng() % 8));
                    const size_t rights = op.shift && b == 'C' ? kCountConstants : PoolSize(b);
                    const Operand r = PoolOperand(b, rng() % rights, static_cast<int>(rng() % 8));
                    // A zero divisor is left to the division tests.
                    if (op.sign == std::string("//") && r.value == 0) continue;
                    cases.push_back(Case(op, l, r));
                    ++n;
                }
            }
    // Unsigned words and dwords, two constants folded then converted, a
    // constant dividend or shifted value kept on the left, bytes and words
    // shifted left past 16 bits.
    const Operator &mod = kOperators[0], &andOp = kOperators[1], &orOp = kOperators[2], &xorOp = kOperators[3],
                   &shl = kOperators[4];
    cases.push_back(Case(xorOp, {"WP5", 0xFFFF}, {"0", 0}));
    cases.push_back(Case(andOp, {"DP8", 0xFFFFFFFF}, {"DP8", 0xFFFFFFFF}));
    cases.push_back(Case(orOp, {"7", 7}, {"8", 8}));
    cases.push_back(Case(orOp, {"16777216", 16777216}, {"1", 1}));
    cases.push_back(Case(mod, {"100", 100}, {"BP2", 7}));
    cases.push_back(Case(mod, {"7", 7}, {"0", 1}));  // folded as 7 // 1
    cases.push_back(Case(andOp, {"BP1.0", 1}, {"BP5", 0xA5}));
    cases.push_back(Case(shl, {"BP6", 255}, {"DP2", 12}));
    cases.push_back(Case(shl, {"BP6", 255}, {"WP2", 12}));
    cases.push_back(Case(shl, {"DP9", 255}, {"BP3", 12}));
    cases.push_back(Case(shl, {"1", 1}, {"BP2", 7}));
    cases.push_back(Case(shl, {"BP1", 1}, {"3", 3}));
    cases.push_back(Case(shl, {"BP6", 255}, {"20", 20}));
    cases.push_back(Case(shl, {"WP5", 0xFFFF}, {"BP3", 12}));
    cases.push_back(Case(shl, {"255", 255}, {"24", 24}));
    cases.push_back(Case(orOp, {"DP7", 0x80000000}, {"WP1", 1}));
    return cases;
}

// RAM: the pools, then the targets (with a status byte each), some across
// bank boundaries.
constexpr uint32_t kBytesAt = 0x20, kWordsAt = 0x1FB, kDwordsAt = 0x3F0;
constexpr AddressRange kFree[] = {{0x30, 0x1FB}, {0x207, 0x3F0}, {0x418, 0x600}};

void DeclarePools(CaseProgram& p) {
    for (size_t i = 0; i < std::size(kBytes); ++i) p.Set(Name("BP", i), "BYTE", kBytesAt + uint32_t(i), kBytes[i]);
    for (size_t i = 0; i < std::size(kWords); ++i) p.Set(Name("WP", i), "WORD", kWordsAt + 2 * uint32_t(i), kWords[i]);
    for (size_t i = 0; i < std::size(kDwords); ++i) p.Set(Name("DP", i), "DWORD", kDwordsAt + 4 * uint32_t(i), kDwords[i]);
}

}  // namespace

TEST(FloatIntegerOperatorsRun, EveryCodeAgainstTheReference) { RunTargetCases(AllCases(), DeclarePools, kFree); }

}  // namespace float_integer_operators_run_test
