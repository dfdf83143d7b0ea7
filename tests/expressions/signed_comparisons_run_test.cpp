// The signed comparisons LESSE, GTRE, LESS and GTR #SIGNED_<L><R> run in
// gpsim: each case sets its result to 1 exactly when the opcode jumps to
// its label, which must happen exactly when the relation holds between the
// operands read as two's-complement values at the form's width (a constant
// by its low byte or word in the byte and word forms). The values sit
// around 0, the extremes and each constant, against every constant that a
// shape treats apart; the byte and word shapes that relative branch mode
// changes run again with all variables outside bank 0, which keeps that
// mode on.
#include "support/case_programs.h"

#include <gtest/gtest.h>

#include <functional>

namespace signed_comparisons_run_test {

namespace {

uint64_t Mask(int bytes) { return (1ull << (8 * bytes)) - 1; }
int64_t Signed(int64_t value, int bytes) {
    const uint64_t v = static_cast<uint64_t>(value) & Mask(bytes), top = 1ull << (8 * bytes - 1);
    return static_cast<int64_t>(v ^ top) - static_cast<int64_t>(top);
}
int64_t Min(int bytes) { return -static_cast<int64_t>(1ull << (8 * bytes - 1)); }
int64_t Max(int bytes) { return static_cast<int64_t>(1ull << (8 * bytes - 1)) - 1; }

struct Relation {
    const char* name;
    bool (*holds)(int64_t, int64_t);
};
const Relation kRelations[] = {
    {"LESSE", [](int64_t a, int64_t b) { return a <= b; }},
    {"GTRE", [](int64_t a, int64_t b) { return a >= b; }},
    {"LESS", [](int64_t a, int64_t b) { return a < b; }},
    {"GTR", [](int64_t a, int64_t b) { return a > b; }},
};

const char* TypeOf(int width) { return width == 1 ? "BYTE" : width == 2 ? "WORD" : "DWORD"; }
std::string Field(int width) { return width == 1 ? "08" : width == 2 ? "16" : "32"; }

// Constants that some shape treats apart, and the limits; written as the
// front end may write them (200 for the byte -56, 65535 for the word -1).
const int64_t kByteConstants[] = {0, 1, 2, 3, 126, 127, -1, -2, -3, -127, -128, 200, 255, 256};
const int64_t kWordConstants[] = {0,     1,  254, 255,  256,  511,    32512,  32767,
                                  -1,    -2, -256, -257, -32768, 65535, 40000};
const int64_t kDwordConstants[] = {0,         1,          255,        256,        511,       65535,
                                   65536,     16777215,   134217727,  -1,         -2,        2147483647,
                                   -2147483647 - 1, 0x123456FF, -0x123456FF};

std::vector<int64_t> ConstantsOf(int width) {
    if (width == 1) return {std::begin(kByteConstants), std::end(kByteConstants)};
    if (width == 2) return {std::begin(kWordConstants), std::end(kWordConstants)};
    return {std::begin(kDwordConstants), std::end(kDwordConstants)};
}

// Values around k, the extremes, and -1 or 0 by turns, at the width.
std::vector<int64_t> ValuesAround(int64_t k, int width, size_t turn) {
    std::vector<int64_t> values = {k - 1, k, k + 1, Min(width), Max(width), turn % 2 ? -1 : 0};
    for (int64_t& v : values) v = Signed(v, width);
    return values;
}

// One case: the variable operands (ALIAS, or the pool variables named in
// `left`/`right`) hold their values, and the result records the jump.
ResultCase JumpCase(const std::string& opcode, const std::string& left, const std::string& right,
                    const std::vector<std::string>& setUp, bool expected, const std::string& what,
                    const char* aliasType) {
    ResultCase c;
    c.lines = setUp;
    c.lines.push_back(opcode + " " + left + ", " + right + ", RESULT_T");
    c.lines.insert(c.lines.end(), {"RESULT = 0", "GOTO RESULT_N", "RESULT_T:", "RESULT = 1", "RESULT_N:"});
    c.expected = expected;
    c.what = what + (expected ? " jumps" : " falls through");
    c.aliasType = aliasType;
    return c;
}

// A variable against each constant, on either side.
std::vector<ResultCase> ConstantCases(int width, const std::function<bool(const Relation&, bool)>& wanted) {
    std::vector<ResultCase> cases;
    for (const Relation& r : kRelations)
        for (bool constantLeft : {false, true}) {
            if (!wanted(r, constantLeft)) continue;
            const std::string form = constantLeft ? "CV" + Field(width) : Field(width) + "CV";
            const std::string opcode = std::string(r.name) + "#SIGNED_" + form;
            const std::vector<int64_t> constants = ConstantsOf(width);
            for (size_t n = 0; n < constants.size(); ++n) {
                const int64_t k = constants[n], kv = Signed(k, width);
                for (int64_t v : ValuesAround(kv, width, n)) {
                    const std::string kt = std::to_string(k);
                    const std::vector<std::string> setUp = {"ALIAS = " + std::to_string(v & Mask(width))};
                    const bool holds = constantLeft ? r.holds(kv, v) : r.holds(v, kv);
                    const std::string what = opcode + " " + (constantLeft ? kt + ", " + std::to_string(v)
                                                                           : std::to_string(v) + ", " + kt);
                    cases.push_back(JumpCase(opcode, constantLeft ? kt : "ALIAS", constantLeft ? "ALIAS" : kt,
                                             setUp, holds, what, TypeOf(width)));
                }
            }
        }
    return cases;
}

// The pool of variables: CB0.. bytes, CW0.. words, CD0.. dwords.
const int64_t kPoolSeeds[] = {0, 1, -1, 2, -2, 100, -100};
std::string PoolName(int width, size_t i) {
    return std::string(width == 1 ? "CB" : width == 2 ? "CW" : "CD") + std::to_string(i);
}
std::vector<int64_t> PoolOf(int width) {
    std::vector<int64_t> pool(std::begin(kPoolSeeds), std::end(kPoolSeeds));
    for (int64_t v : {Min(width), Max(width), Min(width) + 1, Max(width) - 1}) pool.push_back(v);
    if (width > 1)
        for (int64_t v : {255, 256, -256, -257}) pool.push_back(v);
    return pool;
}

// Every pair of pool variables.
std::vector<ResultCase> VariableCases() {
    std::vector<ResultCase> cases;
    for (int width : {1, 2, 4}) {
        const std::vector<int64_t> pool = PoolOf(width);
        for (const Relation& r : kRelations) {
            const std::string opcode = std::string(r.name) + "#SIGNED_" + Field(width) + Field(width);
            for (size_t i = 0; i < pool.size(); ++i)
                for (size_t j = 0; j < pool.size(); ++j) {
                    if (width > 1 && (i + j) % 3 != 0) continue;  // a third of the pairs at wider widths
                    const std::string what = opcode + " " + std::to_string(pool[i]) + ", " + std::to_string(pool[j]);
                    cases.push_back(JumpCase(opcode, PoolName(width, i), PoolName(width, j), {},
                                             r.holds(pool[i], pool[j]), what, nullptr));
                }
        }
    }
    return cases;
}

// The pools: bytes in the access bank (or bank 1), words and dwords in
// bank 1 (a dword straddling into bank 2); results from bank 2 on.
CaseLayout Layout(bool banked) {
    CaseLayout layout;
    layout.banked = banked;
    layout.casesPerProgram = 400;
    uint32_t offset = 0, address = 0x100;
    for (int width : {1, 2, 4}) {
        const std::vector<int64_t> pool = PoolOf(width);
        if (width == 4) address = 0x1FF - 4 * 10;
        for (size_t i = 0; i < pool.size(); ++i) {
            const bool access = width == 1 && !banked;
            const std::string at = std::to_string(access ? offset : address);
            (access ? layout.df : layout.adf) += PoolName(width, i) + ", " + at + ", " + TypeOf(width) + "\n";
            (access ? offset : address) += width;
            layout.start += PoolName(width, i) + " = " + std::to_string(pool[i] & Mask(width)) + "\n";
        }
    }
    layout.dfFree = offset;
    layout.adfFrom = 0x230;
    return layout;
}

bool Every(const Relation&, bool) { return true; }

// Where a constant form's variable lies, and the constants that pick its
// shapes (the front end's patterns among them: 200 for the byte -56).
struct BankPlace {
    const char* name;
    int width;
    uint32_t address;
};
const BankPlace kBankPlaces[] = {
    {"VB5", 1, 0x505}, {"VW5", 2, 0x510}, {"VD5", 4, 0x520}, {"VWX", 2, 0x4FF}, {"VDX", 4, 0x3FE},
    {"VB0", 1, 0xF0},  {"VW0", 2, 0xF2},  {"VD0", 4, 0xF4},
};
const int64_t kBankByteConstants[] = {0, 1, 2, 63, 126, 127, 128, 129, 200, 253, 254, 255};
const int64_t kBankWordConstants[] = {0,     1,     2,     199,   200,   254,   255,   256,   257,  511,
                                      32512, 32767, 32768, 40000, 65279, 65280, 65534, 65535};
const int64_t kBankDwordConstants[] = {0,        1,         254,         255,         256,        511,
                                       65535,    16777215,  134217727,   2147483647,  -1,         -2,
                                       -256,     -2147483647 - 1, 0x123456FF, -0x123456FF};

std::vector<int64_t> BankConstantsOf(int width) {
    if (width == 1) return {std::begin(kBankByteConstants), std::end(kBankByteConstants)};
    if (width == 2) return {std::begin(kBankWordConstants), std::end(kBankWordConstants)};
    return {std::begin(kBankDwordConstants), std::end(kBankDwordConstants)};
}

// Every relation with a constant on either side, the variable in bank 5,
// across two banks, or in the default bank, with bank 5
// selected before the comparison; the result lies in the banked part of
// bank 0, the bank the code after a label relies on. A jump that arrives
// with the variable's bank selected writes the result elsewhere.
std::vector<ResultCase> BankCases() {
    std::vector<ResultCase> cases;
    size_t turn = 0;
    for (int width : {1, 2, 4})
        for (const Relation& r : kRelations)
            for (bool constantLeft : {false, true}) {
                const std::string form = constantLeft ? "CV" + Field(width) : Field(width) + "CV";
                const std::string opcode = std::string(r.name) + "#SIGNED_" + form;
                for (int64_t k : BankConstantsOf(width)) {
                    const int64_t kv = Signed(k, width);
                    for (int64_t step : {-1, 0, 1}) {
                        std::vector<const BankPlace*> places;
                        for (const BankPlace& p : kBankPlaces)
                            if (p.width == width) places.push_back(&p);
                        const BankPlace& place = *places[turn++ % places.size()];
                        const int64_t v = Signed(kv + step, width);
                        const std::string kt = std::to_string(k);
                        const bool holds = constantLeft ? r.holds(kv, v) : r.holds(v, kv);
                        ResultCase c = JumpCase(opcode, constantLeft ? kt : place.name, constantLeft ? place.name : kt,
                                                {std::string(place.name) + " = " + std::to_string(v & Mask(width)),
                                                 "VSEL = 0"},
                                                holds,
                                                opcode + " on " + place.name + ": " +
                                                    (constantLeft ? kt + ", " + std::to_string(v)
                                                                  : std::to_string(v) + ", " + kt),
                                                nullptr);
                        cases.push_back(c);
                    }
                }
            }
    return cases;
}

// Results in bank 0 from 0x80; relative branch mode 1 with nothing in the
// access bank, 0 with a variable there.
CaseLayout BankLayout(int branchMode) {
    CaseLayout layout;
    layout.banked = true;
    layout.adfFrom = 0x80;
    layout.adfTo = 0xF0;
    layout.casesPerProgram = 120;
    for (const BankPlace& p : kBankPlaces)
        layout.adf += std::string(p.name) + ", " + std::to_string(p.address) + ", " + TypeOf(p.width) + "\n";
    layout.adf += "VSEL, 0x5F0, BYTE\n";
    if (branchMode == 0) layout.df = "VACC, 0, BYTE\n";
    return layout;
}

}  // namespace

TEST(SignedComparisonsRun, Variables) { RunCasePrograms(Layout(false), VariableCases()); }
TEST(SignedComparisonsRun, ByteConstants) { RunCasePrograms(Layout(false), ConstantCases(1, Every)); }
TEST(SignedComparisonsRun, WordConstants) { RunCasePrograms(Layout(false), ConstantCases(2, Every)); }
TEST(SignedComparisonsRun, DwordConstants) { RunCasePrograms(Layout(false), ConstantCases(4, Every)); }

// Relative branch mode changes the byte shapes with a constant and the word
// shapes of k <= B (and so of A >= k).
TEST(SignedComparisonsRun, RelativeBranchMode) {
    std::vector<ResultCase> cases = ConstantCases(1, Every);
    const std::vector<ResultCase> words = ConstantCases(2, [](const Relation& r, bool constantLeft) {
        return (std::string(r.name) == "LESSE" && constantLeft) || (std::string(r.name) == "GTRE" && !constantLeft);
    });
    cases.insert(cases.end(), words.begin(), words.end());
    RunCasePrograms(Layout(true), cases);
}

// Every label that a comparison with a constant jumps to finds the bank
// the code after it relies on, in both branch modes.
TEST(SignedComparisonsRun, LabelsFindTheirBank) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE("relative branch mode " + std::to_string(mode));
        RunCasePrograms(BankLayout(mode), BankCases());
    }
}

}  // namespace signed_comparisons_run_test
