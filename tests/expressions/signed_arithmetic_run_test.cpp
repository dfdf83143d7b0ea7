// The signed opcodes ADD, SUB, MULT, DIV and MOD #SIGNED_<L><R>_<W> run in
// gpsim for every form and result width, over bytes, words and dwords
// around 0 and the extremes (mixed signs, -1, the minimum) and constants
// around every value that a shape treats apart. Each result must be the
// two's-complement result worked out here in 64 bits, cut to the
// destination's width: sums, differences and products that overflow wrap,
// quotients are truncated toward zero (the minimum over -1 wraps only where
// the destination is no wider than the operands), and a remainder is that
// of the magnitudes, never negative. Destinations at an operand's address
// (in place, and wider results over a narrower operand) and over some of
// its bytes at another address are covered too, and SIGN#EXTEND so.
#include "support/case_programs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <set>

namespace signed_arithmetic_run_test {

namespace {

uint64_t Mask(int bytes) { return bytes == 8 ? ~0ull : (1ull << (8 * bytes)) - 1; }
int64_t Signed(uint64_t value, int bytes) {
    const uint64_t v = value & Mask(bytes), top = 1ull << (8 * bytes - 1);
    return static_cast<int64_t>(v ^ top) - static_cast<int64_t>(top);
}

const int64_t kBytes[] = {0, 1, -1, 2, -2, 7, -7, 100, -100, 127, -128, 64, -65, 3};
const int64_t kWords[] = {0, 1, -1, 2, -2, 7, -7, 255, 256, -256, -255, 1000, -1000, 32767, -32768, 12345, -300};
const int64_t kDwords[] = {0, 1, -1, 2, -2, 7, -7, 65535, 65536, -65536, 100000, -100000,
                           2147483647, -2147483647 - 1, 0x12345678, -16777216, -1000};

std::string PoolName(int width, size_t i) {
    return std::string(width == 1 ? "SB" : width == 2 ? "SW" : "SD") + std::to_string(i);
}

// Pools: bytes and words in the access bank, words and dwords in bank 1
// too (a word straddles into bank 2).
CaseLayout Layout() {
    CaseLayout layout;
    uint32_t offset = 0, banked = 0x100;
    auto declare = [&](int width, const int64_t* values, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const bool access = width == 1 || (width == 2 && i % 2 == 0);
            const char* type = width == 1 ? "BYTE" : width == 2 ? "WORD" : "DWORD";
            (access ? layout.df : layout.adf) +=
                PoolName(width, i) + ", " + std::to_string(access ? offset : banked) + ", " + type + "\n";
            (access ? offset : banked) += width;
            layout.start += PoolName(width, i) + " = " + std::to_string(values[i] & Mask(width)) + "\n";
        }
    };
    declare(1, kBytes, std::size(kBytes));
    declare(2, kWords, std::size(kWords));
    banked = 0x1FF - 2 * 8;  // the last banked word ends in bank 2
    declare(4, kDwords, std::size(kDwords));
    layout.adf += "SX, 767, WORD\n";
    layout.dfFree = offset;
    layout.adfFrom = 0x302;
    return layout;
}

// Opcode forms: the left and right operand fields.
struct Form {
    const char* fields;  // "08CV"
    int left, right;     // widths; 0 for a constant
};
const Form kForms[] = {{"0808", 1, 1}, {"08CV", 1, 0}, {"CV08", 0, 1}, {"1616", 2, 2}, {"16CV", 2, 0},
                       {"CV16", 0, 2}, {"3232", 4, 4}, {"32CV", 4, 0}, {"CV32", 0, 4}};

enum Op { kAdd, kSub, kMult, kDiv, kMod };
const char* const kOpNames[] = {"ADD", "SUB", "MULT", "DIV", "MOD"};

// Constants by the width of the operand field, among them every value that
// some shape treats apart (0, 1, 2, 4, 8, 128, 255, 256, 257, 511, 512, the
// limits of each width) and wide values for the forms that take them.
const int64_t kByteConstants[] = {0, 1, 2, -1, -2, 3, 7, -7, 100, -127, 127, -128, 128, 200, 255, 256, 257,
                                  300, 511, 512, 1000, -300, 32767, -32768, 32639, 32640, -32641, -32642,
                                  65535, 65536, 100000, -100000, 65793, 305419896, 8388607, -8388608, -129};
const int64_t kWordConstants[] = {0, 1, 2, 3, 4, 8, -1, -2, 128, 254, 255, 256, 257, 300, 511, 512, 513,
                                  1000, -256, -257, 4608, 32512, 32767, -32768, 40000, 65535, 65536, 70000,
                                  -70000, 16777215, -7, 7};
const int64_t kDwordConstants[] = {0, 1, 2, 4, 256, 512, 65536, -1, -2, 3, 7, -7, 1000, -1000, 2147483647,
                                   -2147483647 - 1, 100000, 65535, 16777216};

struct Values {
    const int64_t* values;
    size_t count;
};
Values PoolOf(int width) {
    if (width == 1) return {kBytes, std::size(kBytes)};
    if (width == 2) return {kWords, std::size(kWords)};
    return {kDwords, std::size(kDwords)};
}
Values ConstantsOf(int width) {
    if (width == 1) return {kByteConstants, std::size(kByteConstants)};
    if (width == 2) return {kWordConstants, std::size(kWordConstants)};
    return {kDwordConstants, std::size(kDwordConstants)};
}

// The width at which a division form divides: that of its operands,
// except a constant dividend over a byte (the result's width) and a word
// divided into a dword (32 bits).
int DivisionWidth(const Form& form, int dest) {
    const int width = std::max(form.left, form.right);
    if (width == 2 && dest == 4 && form.right != 0) return 4;
    if (width == 1 && form.left == 0) return dest;
    return width;
}

// An operand's value as the opcode reads it: a variable by its width, a
// constant as written, or at the division's width.
int64_t ValueOf(Op op, const Form& form, int dest, int width, int64_t value) {
    if (width != 0) return Signed(value, width);
    if (op == kDiv || op == kMod) return Signed(value, DivisionWidth(form, dest));
    return Signed(value, 4);
}

uint32_t Expected(Op op, int64_t a, int64_t b, int dest) {
    int64_t r = 0;
    switch (op) {
    case kAdd: r = a + b; break;
    case kSub: r = a - b; break;
    case kMult: r = static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); break;
    case kDiv: r = a / b; break;
    case kMod: r = std::llabs(a) % std::llabs(b); break;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(r) & Mask(dest));
}

bool HasForm(Op op, const Form& form) { return op == kSub || op == kDiv || op == kMod || form.left != 0; }

const char* TypeOf(int width) { return width == 1 ? "BYTE" : width == 2 ? "WORD" : "DWORD"; }

std::string Opcode(Op op, const Form& form, int dest) {
    return std::string(kOpNames[op]) + "#SIGNED_" + form.fields + "_" + (dest == 1 ? "08" : dest == 2 ? "16" : "32");
}

std::string Describe(const std::string& opcode, const std::string& left, int64_t a, const std::string& right,
                     int64_t b) {
    return opcode + " " + left + " (" + std::to_string(a) + "), " + right + " (" + std::to_string(b) + ")";
}

// One case of the opcode with the operands given by pool index (variables)
// or value (constants). With `aliased` 0 or 1 the left or right operand is
// a variable at the destination's address (or `offset` bytes above it),
// holding that pool value.
ResultCase MakeCase(Op op, const Form& form, int dest, int64_t left, int64_t right, int aliased = -1,
                    int offset = 0) {
    const std::string opcode = Opcode(op, form, dest);
    auto text = [&](int side, int width, int64_t v) {
        if (side == aliased) return std::string("ALIAS");
        return width == 0 ? std::to_string(static_cast<int32_t>(v)) : PoolName(width, static_cast<size_t>(v));
    };
    auto value = [&](int width, int64_t v) {
        return ValueOf(op, form, dest, width, width == 0 ? v : PoolOf(width).values[v]);
    };
    const int64_t a = value(form.left, left), b = value(form.right, right);
    const std::string l = text(0, form.left, left), r = text(1, form.right, right);
    ResultCase c;
    if (aliased >= 0) {
        const int width = aliased == 0 ? form.left : form.right;
        c.lines.push_back("ALIAS = " + std::to_string((aliased == 0 ? a : b) & Mask(width)));
        c.aliasType = TypeOf(width);
        c.aliasOffset = offset;
    }
    c.lines.push_back(opcode + " " + l + ", " + r + ", RESULT");
    c.type = TypeOf(dest);
    c.expected = Expected(op, a, b, dest);
    c.what = Describe(opcode, l, a, r, b);
    return c;
}

bool DividesByZero(Op op, const Form& form, int dest, int64_t right) {
    if (op != kDiv && op != kMod) return false;
    const int64_t divisor = form.right == 0 ? right : PoolOf(form.right).values[right];
    return ValueOf(op, form, dest, form.right, divisor) == 0;
}

// Every pair of a few chosen values, the constants each with a few
// variables, and random pairs.
std::vector<ResultCase> CasesOf(Op op) {
    std::mt19937 rng(2024 + op);
    std::vector<ResultCase> cases;
    for (const Form& form : kForms) {
        if (!HasForm(op, form)) continue;
        for (int dest : {1, 2, 4}) {
            auto add = [&](int64_t l, int64_t r) {
                if (!DividesByZero(op, form, dest, r)) cases.push_back(MakeCase(op, form, dest, l, r));
            };
            auto pick = [&](int width) {
                const Values v = width == 0 ? ConstantsOf(std::max(form.left, form.right)) : PoolOf(width);
                const size_t i = rng() % v.count;
                return width == 0 ? v.values[i] : static_cast<int64_t>(i);
            };
            const int width = std::max(form.left, form.right);
            // Pool indexes 0 to 2 hold 0, 1 and -1; then the minimum and
            // the maximum.
            const Values pool = PoolOf(width);
            std::vector<int64_t> edges = {0, 1, 2};
            for (size_t i = 0; i < pool.count; ++i)
                if (pool.values[i] == Signed(1ull << (8 * width - 1), width) ||
                    pool.values[i] == -Signed(1ull << (8 * width - 1), width) - 1)
                    edges.push_back(static_cast<int64_t>(i));
            if (form.left != 0 && form.right != 0) {
                for (int64_t i : edges)
                    for (int64_t j : edges) add(i, j);
                for (int n = 0; n < 10; ++n) add(pick(form.left), pick(form.right));
                continue;
            }
            const Values constants = ConstantsOf(width);
            // A division reads a constant only by its value at the
            // routine's width: one constant of each value is enough.
            std::set<int64_t> divisionValues;
            // The minimum or the maximum by turns, any other, and -1 (but
            // for a division, slow to run).
            for (size_t k = 0; k < constants.count; ++k) {
                const bool division = op == kDiv || op == kMod;
                if (division && !divisionValues.insert(ValueOf(op, form, dest, 0, constants.values[k])).second)
                    continue;
                std::vector<int64_t> variables = {edges[3 + k % 2], pick(width)};
                if (!division) variables.push_back(edges[2]);
                for (int64_t variable : variables) {
                    if (form.left == 0) add(constants.values[k], variable);
                    else add(variable, constants.values[k]);
                }
            }
        }
    }
    return cases;
}

void RunOp(Op op) { RunCasePrograms(Layout(), CasesOf(op)); }

// Calls `visit(op, form, dest, side, pool, others)` for every form and
// destination width with a variable operand on `side`: `pool` holds that
// operand's values, `others` the other operand's (constants where it is one).
template <typename Visit>
void ForEachVariableSide(Visit visit) {
    for (Op op : {kAdd, kSub, kMult, kDiv, kMod})
        for (const Form& form : kForms) {
            if (!HasForm(op, form)) continue;
            for (int dest : {1, 2, 4})
                for (int side : {0, 1}) {
                    const int width = side == 0 ? form.left : form.right;
                    if (width == 0) continue;
                    const int otherWidth = side == 0 ? form.right : form.left;
                    visit(op, form, dest, side, PoolOf(width),
                          otherWidth == 0 ? ConstantsOf(width) : PoolOf(otherWidth), otherWidth == 0);
                }
        }
}

// The case of `turn` for a variable operand on `side` (the other operand
// a constant when `otherConstant`), or none where it would divide by zero.
std::optional<ResultCase> PickedCase(Op op, const Form& form, int dest, int side, const Values& pool,
                                     const Values& others, bool otherConstant, size_t turn, size_t start,
                                     size_t constantStep, int offset) {
    const int64_t mine = static_cast<int64_t>((turn * 5 + start) % pool.count);
    const int64_t other = otherConstant ? others.values[(turn * 7 + constantStep) % others.count]
                                        : static_cast<int64_t>((turn * 3 + 1) % others.count);
    const int64_t l = side == 0 ? mine : other, r = side == 0 ? other : mine;
    if (DividesByZero(op, form, dest, r) || (side == 1 && (op == kDiv || op == kMod) && pool.values[r] == 0))
        return std::nullopt;
    return MakeCase(op, form, dest, l, r, side, offset);
}

// Every form with a variable operand at the destination's address: in
// place where the widths agree, else the destination over a narrower (or
// wider) operand, which the opcode must read before it writes over it.
std::vector<ResultCase> AliasedCases() {
    std::vector<ResultCase> cases;
    ForEachVariableSide([&](Op op, const Form& form, int dest, int side, const Values& pool, const Values& others,
                            bool otherConstant) {
        for (size_t n = 0; n < 4; ++n)
            if (auto c = PickedCase(op, form, dest, side, pool, others, otherConstant, n, 2, dest, 0))
                cases.push_back(*c);
    });
    return cases;
}

// Every form with the destination over some bytes of a variable operand
// at another address, below or above it: the opcode must read those bytes
// before it writes over them.
std::vector<ResultCase> ShiftedAliasCases() {
    std::vector<ResultCase> cases;
    size_t turn = 0;
    ForEachVariableSide([&](Op op, const Form& form, int dest, int side, const Values& pool, const Values& others,
                            bool otherConstant) {
        const int width = side == 0 ? form.left : form.right;
        // The operand `offset` bytes above the destination.
        for (int offset = 1 - width; offset < dest; ++offset) {
            if (offset == 0) continue;
            ++turn;
            if (auto c = PickedCase(op, form, dest, side, pool, others, otherConstant, turn, 3, 1, offset))
                cases.push_back(*c);
        }
    });
    return cases;
}

// SIGN#EXTEND with its destination over the source at another address.
std::vector<ResultCase> SignExtendOverSourceCases() {
    const struct {
        const char* opcode;
        int from, to;
    } forms[] = {{"SIGN#EXTEND_0816", 1, 2}, {"SIGN#EXTEND_0832", 1, 4}, {"SIGN#EXTEND_1632", 2, 4}};
    std::vector<ResultCase> cases;
    for (const auto& f : forms)
        for (int offset = 1 - f.from; offset < f.to; ++offset) {
            if (offset == 0) continue;
            const Values pool = PoolOf(f.from);
            for (size_t i = 0; i < pool.count; i += 3) {
                ResultCase c;
                c.lines = {"ALIAS = " + std::to_string(pool.values[i] & Mask(f.from)),
                           std::string(f.opcode) + " ALIAS, RESULT"};
                c.type = TypeOf(f.to);
                c.aliasType = TypeOf(f.from);
                c.aliasOffset = offset;
                c.expected = static_cast<uint32_t>(static_cast<uint64_t>(pool.values[i]) & Mask(f.to));
                c.what = std::string(f.opcode) + " of " + std::to_string(pool.values[i]) + " from " +
                         std::to_string(offset) + " bytes above the destination";
                cases.push_back(c);
            }
        }
    return cases;
}

// The register WREG as a byte operand (holding -7) is read as it was before
// the opcode; and a word whose bytes lie in two banks multiplied in place.
std::vector<ResultCase> WregAndStraddlingCases() {
    const struct {
        const char* statement;
        const char* type;
        int64_t value;
    } table[] = {
        {"ADD#SIGNED_0808_08 WREG, SB3, RESULT", "BYTE", -7 + 2},
        {"ADD#SIGNED_0808_16 WREG, SB10, RESULT", "WORD", -7 - 128},
        {"ADD#SIGNED_0808_32 SB9, WREG, RESULT", "DWORD", 127 - 7},
        {"ADD#SIGNED_0808_16 WREG, WREG, RESULT", "WORD", -14},
        {"ADD#SIGNED_08CV_16 WREG, 1, RESULT", "WORD", -6},
        {"ADD#SIGNED_08CV_32 WREG, -1000, RESULT", "DWORD", -1007},
        {"SUB#SIGNED_0808_08 SB4, WREG, RESULT", "BYTE", -2 + 7},
        {"SUB#SIGNED_0808_16 SB10, WREG, RESULT", "WORD", -128 + 7},
        {"SUB#SIGNED_08CV_32 WREG, 5, RESULT", "DWORD", -12},
        {"SUB#SIGNED_CV08_16 100, WREG, RESULT", "WORD", 107},
        {"SUB#SIGNED_CV08_32 -2000000, WREG, RESULT", "DWORD", -1999993},
        {"MULT#SIGNED_0808_08 WREG, SB5, RESULT", "BYTE", -49},
        {"MULT#SIGNED_0808_16 SB10, WREG, RESULT", "WORD", 896},
        {"MULT#SIGNED_08CV_16 WREG, 300, RESULT", "WORD", -2100},
        {"MULT#SIGNED_08CV_32 WREG, 65793, RESULT", "DWORD", -460551},
        {"DIV#SIGNED_0808_08 SB8, WREG, RESULT", "BYTE", 14},
        {"DIV#SIGNED_0808_16 WREG, SB3, RESULT", "WORD", -3},
        {"DIV#SIGNED_08CV_32 WREG, -2, RESULT", "DWORD", 3},
        {"MOD#SIGNED_CV08_16 1000, WREG, RESULT", "WORD", 6},
        {"MOD#SIGNED_CV08_32 -100000, WREG, RESULT", "DWORD", 5},
    };
    std::vector<ResultCase> cases;
    for (const auto& t : table) {
        ResultCase c;
        c.lines = {"WREG = 249", t.statement};
        c.type = t.type;
        const int width = std::string(t.type) == "BYTE" ? 1 : std::string(t.type) == "WORD" ? 2 : 4;
        c.expected = static_cast<uint32_t>(static_cast<uint64_t>(t.value) & Mask(width));
        c.what = std::string(t.statement) + " with W = -7";
        cases.push_back(c);
    }
    // SX lies at 0x2FF, its high byte in bank 3.
    for (int64_t k : kWordConstants)
        for (int64_t a : {-32768, -7, 12345}) {
            ResultCase c;
            const std::string kt = std::to_string(static_cast<int32_t>(k));
            c.lines = {"SX = " + std::to_string(a & 0xFFFF), "MULT#SIGNED_16CV_16 SX, " + kt + ", SX", "RESULT = SX"};
            c.type = "WORD";
            c.expected = static_cast<uint32_t>(static_cast<uint64_t>(a * k) & 0xFFFF);
            c.what = "MULT#SIGNED_16CV_16 SX (" + std::to_string(a) + "), " + kt + " in place across two banks";
            cases.push_back(c);
        }
    return cases;
}

}  // namespace

TEST(SignedArithmeticRun, Addition) { RunOp(kAdd); }
TEST(SignedArithmeticRun, Subtraction) { RunOp(kSub); }
TEST(SignedArithmeticRun, Multiplication) { RunOp(kMult); }
TEST(SignedArithmeticRun, Division) { RunOp(kDiv); }
TEST(SignedArithmeticRun, Modulus) { RunOp(kMod); }
TEST(SignedArithmeticRun, DestinationOverAnOperand) { RunCasePrograms(Layout(), AliasedCases()); }
TEST(SignedArithmeticRun, DestinationOverAnOperandElsewhere) {
    RunCasePrograms(Layout(), ShiftedAliasCases());
    RunCasePrograms(Layout(), SignExtendOverSourceCases());
}
TEST(SignedArithmeticRun, WregOperandsAndStraddlingInPlace) { RunCasePrograms(Layout(), WregAndStraddlingCases()); }

}  // namespace signed_arithmetic_run_test
