// The integer operators + - * / // & | ^ run in gpsim for every integer type code:
// programs of assignments `T = L op R` over operands of every kind (bytes,
// words, dwords, bits, constants) in the access bank and in banked RAM, with
// targets that straddle bank boundaries now and then, and in-place forms
// (`X = X op R`, `X = L op X`). Each target must hold the value worked out
// here with plain 32-bit arithmetic on the operands zero-extended, cut to the
// target's width (a zero divisor gives what the division routines and
// shortcuts define). Results left in W (letter A), which no assignment
// makes, are compiled by calling the generators directly and stored by hand.
#include "asmout/byte_moves.h"
#include "asmout/emitters.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/symbols.h"
#include "expressions/generators.h"
#include "support/case_program.h"
#include "support/codegen_fixture.h"
#include "support/simulator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <span>

namespace integer_operators_run_test {

namespace {

struct Operator {
    const char* name;
    const char* sign;
    uint32_t (*apply)(uint32_t, uint32_t);
    Generator generator;
    // For * / and //: what a zero divisor gives by code and dividend, the
    // codes refused with an error, constants their shapes treat apart,
    // the edge cases they add (max x max, by 0, by the dividend itself),
    // and fewer cases per program, as routine calls make each one long.
    uint32_t (*byZero)(const std::string& code, uint32_t dividend) = nullptr;
    bool (*refused)(const std::string& code) = nullptr;
    std::span<const uint32_t> moreConstants = {};
    bool moreEdges = false;
    size_t casesPerProgram = SIZE_MAX;
};

// QM_DIV_U_32X32 divides when a dword takes part or a constant exceeds 16
// bits; QM_DVD16x16 otherwise.
bool DividesIn32Bits(const std::string& code, uint32_t dividend) {
    return code.find('D') != std::string::npos || (code[0] == 'C' && dividend > 0xFFFF);
}

// A zero divisor: folded constants count it as 1; QM_DIV_U_32X32 gives 0;
// the shortcuts of a constant divisor 0 (byte or word by a constant) and of
// a constant dividend 0 give 0; QM_DVD16x16 gives 65535.
uint32_t QuotientByZero(const std::string& code, uint32_t dividend) {
    if (code[0] == 'C' && code[1] == 'C') return dividend;
    if (DividesIn32Bits(code, dividend)) return 0;
    const bool divisorShortcut = code[1] == 'C' && (code[0] == 'B' || code[0] == 'W') && code[2] != 'T';
    const bool dividendShortcut = code[0] == 'C' && dividend == 0 && code[2] != 'T';
    return divisorShortcut || dividendShortcut ? 0 : 0xFFFF;
}

// Folded: 0; QM_DIV_U_32X32: 0; QM_DVD16x16: the dividend.
uint32_t RemainderByZero(const std::string& code, uint32_t dividend) {
    if (code[0] == 'C' && code[1] == 'C') return 0;
    return DividesIn32Bits(code, dividend) ? 0 : dividend;
}

// Bit divisors at 16 bits (error 49); for modulus also bit dividends at 16
// bits, but a word modulo a bit into W (error 52).
bool DivisionRefuses(const std::string& code) { return code[1] == 'T' && code[0] != 'D' && code[2] != 'D'; }
bool ModulusRefuses(const std::string& code) {
    if (code[2] == 'D') return false;
    return (code[0] == 'T' && code[1] != 'D') || (code[1] == 'T' && code[0] != 'D' && code != "WTA");
}

// Powers of two and the constants between that the shapes of * / and //
// treat apart, and divisors beyond 16 bits.
const uint32_t kShapeConstants[] = {3,    8,    16,   32,     64,     128,    300,    1000,
                                    1024, 2048, 4096, 0x2000, 0x4000, 0x8000, 0x10001, 0x20010};

const Operator kOperators[] = {
    {"addition", "+", [](uint32_t a, uint32_t b) { return a + b; }, IntAdd},
    {"subtraction", "-", [](uint32_t a, uint32_t b) { return a - b; }, IntSub},
    {"and", "&", [](uint32_t a, uint32_t b) { return a & b; }, IntAnd},
    {"or", "|", [](uint32_t a, uint32_t b) { return a | b; }, IntOr},
    {"xor", "^", [](uint32_t a, uint32_t b) { return a ^ b; }, IntXor},
    {"multiplication", "*", [](uint32_t a, uint32_t b) { return a * b; }, IntMul, nullptr, nullptr,
     kShapeConstants, true, 500},
    {"division", "/", [](uint32_t a, uint32_t b) { return a / b; }, IntDiv, QuotientByZero, DivisionRefuses,
     kShapeConstants, true, 500},
    {"modulus", "//", [](uint32_t a, uint32_t b) { return a % b; }, IntMod, RemainderByZero, ModulusRefuses,
     kShapeConstants, true, 500},
};

// The operand pools: every width holds 0, 1 and its maximum, values whose
// sums and differences carry or borrow across each byte boundary, and a few
// others.
const uint32_t kBytes[] = {0, 1, 0xFF, 0x80, 0x7F, 0xFE, 0x5A, 0xA7};
const uint32_t kWords[] = {0, 1, 0xFFFF, 0x00FF, 0x0100, 0x8000, 0x7FFF, 0xFF01, 0x12F0};
const uint32_t kDwords[] = {0, 1, 0xFFFFFFFF, 0x000000FF, 0x0000FFFF, 0x00FFFFFF,
                            0x80000000, 0x00010000, 0x01000000, 0x89ABCDEF};
// Constants, among them every value that some shape treats apart.
const uint32_t kConstants[] = {0,      1,      2,          4,          127,        247,       254,   255,
                               256,    257,    512,        0x7FFF,     0xFE00,     0xFF7F,    0xFEFF, 65535,
                               65536,  70000,  0x01000100, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};

const char kOperandLetters[] = "BCTWD";
const char kResultLetters[] = "BTWD";

uint32_t MaskOf(char letter) {
    switch (letter) {
    case 'B':
    case 'A': return 0xFF;
    case 'W': return 0xFFFF;
    case 'T': return 1;
    default: return 0xFFFFFFFF;
    }
}

int SizeOf(char letter) { return letter == 'W' ? 2 : letter == 'D' ? 4 : 1; }

struct Value {
    std::string text;  // as written in the statement
    uint32_t value;
};

std::string PoolName(char letter, size_t i) { return std::string(1, letter) + "P" + std::to_string(i); }

// The values an edge case asks for.
enum Wanted { kZero, kOne, kMax, kAny };

// An operand of the letter with the wanted value, or one drawn at random.
Value Operand(char letter, std::mt19937& rng, Wanted wanted = kAny) {
    const uint32_t value = wanted == kZero ? 0 : wanted == kOne ? 1 : MaskOf(letter == 'T' ? 'B' : letter);
    auto pick = [&](const uint32_t* pool, size_t size) {
        for (size_t i = 0; wanted != kAny && i < size; ++i)
            if (pool[i] == value) return i;
        return static_cast<size_t>(rng() % size);
    };
    switch (letter) {
    case 'B': {
        const size_t i = pick(kBytes, std::size(kBytes));
        return {PoolName('B', i), kBytes[i]};
    }
    case 'W': {
        const size_t i = pick(kWords, std::size(kWords));
        return {PoolName('W', i), kWords[i]};
    }
    case 'D': {
        const size_t i = pick(kDwords, std::size(kDwords));
        return {PoolName('D', i), kDwords[i]};
    }
    case 'T': {
        // A bit of the byte 0 or of the byte 255 for the edge values.
        const size_t i = wanted == kZero ? 0 : wanted == kAny ? rng() % std::size(kBytes) : 2;
        const int bit = static_cast<int>(rng() % 8);
        return {PoolName('B', i) + "." + std::to_string(bit), (kBytes[i] >> bit) & 1};
    }
    default: {
        const uint32_t c = wanted == kAny ? kConstants[rng() % std::size(kConstants)]
                                          : wanted == kMax ? 0xFFFFFFFF : value;
        return {std::to_string(c), c};
    }
    }
}

// What the target holds: the result cut to its width. A bit takes bit 0 of
// the result, in every operand order and width, folded or not, but for the
// flag test: an AND with a constant that has one bit set (2^n) sets the bit
// when that bit of the other operand is set.
uint32_t Expected(const Operator& op, const std::string& code, const Value& left, const Value& right) {
    const uint32_t result =
        op.byZero && right.value == 0 ? op.byZero(code, left.value) : op.apply(left.value, right.value);
    if (code[2] != 'T') return result & MaskOf(code[2]);
    auto oneBit = [](char letter, uint32_t k) { return letter == 'C' && k != 0 && (k & (k - 1)) == 0; };
    if (std::string(op.sign) == "&" && (oneBit(code[0], left.value) || oneBit(code[1], right.value)))
        return result != 0;
    return result & 1;
}

struct Case {
    std::string code;
    std::string statement;  // the assignment, its target named TARGET
    std::string init;       // a constant assigned to the target first, or ""
    int bit = 0;            // of a bit target
    uint32_t before = 0;    // the target's value before the assignment
    uint32_t expected = 0;  // the target's bytes afterwards
    // The target is a word or dword that straddles a bank boundary, copied
    // afterwards into a variable of its own.
    bool straddling = false;
};

// An operand of the letter holding `value`, when its pool has one.
std::optional<Value> OperandOfValue(char letter, uint32_t value, std::mt19937& rng) {
    for (int tries = 0; tries < 64; ++tries) {
        const Value v = Operand(letter, rng);
        if (v.value == value) return v;
    }
    if (letter == 'C') return Value{std::to_string(value), value};
    return std::nullopt;
}

// The cases of one operator: every code with a few edge and random values,
// the codes with a constant over many constants, and the in-place forms.
std::vector<Case> CasesOf(const Operator& op) {
    std::mt19937 rng(12345);
    std::vector<Case> cases;
    int edgeCases = 0;
    auto add = [&](const std::string& code, const Value& left, const Value& right, bool inPlaceLeft,
                   bool inPlaceRight) {
        Case c;
        c.code = code;
        const char dest = code[2];
        Value l = left, r = right;
        c.before = dest == 'T' ? static_cast<uint32_t>(rng() & 0xFF) : 0xA5A5A5A5 & MaskOf(dest);
        if (inPlaceLeft || inPlaceRight) {
            Value& self = inPlaceLeft ? l : r;
            self.text = "TARGET";
            c.init = std::to_string(self.value);
            c.before = self.value;
        } else if (dest != 'T') {
            c.init = std::to_string(c.before);
        }
        std::string target = "TARGET";
        uint32_t value = Expected(op, code, l, r);
        if (dest == 'T') {
            c.bit = static_cast<int>(rng() % 8);
            target += "." + std::to_string(c.bit);
            value = (c.before & ~(1u << c.bit)) | (value << c.bit);
            c.init = std::to_string(c.before);
        }
        c.statement = target + " = " + l.text + " " + op.sign + " " + r.text;
        c.expected = value;
        cases.push_back(c);
        // Word and dword targets in place, and the first two edge cases of
        // each code (one carries or borrows, one does not), once more
        // across a bank boundary.
        const bool edge = edgeCases++ < 2;
        if ((dest == 'W' || dest == 'D') && (edge || inPlaceLeft || inPlaceRight)) {
            c.straddling = true;
            cases.push_back(c);
        }
    };
    int codeIndex = 0;
    for (char a : std::string(kOperandLetters))
        for (char b : std::string(kOperandLetters))
            for (char d : std::string(kResultLetters)) {
                const std::string code{a, b, d};
                ++codeIndex;
                edgeCases = 0;
                if (op.refused && op.refused(code)) continue;
                // Carries and borrows through every byte, and random values.
                add(code, Operand(a, rng, kMax), Operand(b, rng, kOne), false, false);
                add(code, Operand(a, rng, kOne), Operand(b, rng, kMax), false, false);
                add(code, Operand(a, rng, kZero), Operand(b, rng, kMax), false, false);
                add(code, Operand(a, rng), Operand(b, rng), false, false);
                if (op.moreEdges) {
                    // Products beyond every width, a zero divisor, and an
                    // operand by itself (or by an equal value).
                    add(code, Operand(a, rng, kMax), Operand(b, rng, kMax), false, false);
                    add(code, Operand(a, rng, kMax), Operand(b, rng, kZero), false, false);
                    add(code, Operand(a, rng), Operand(b, rng, kZero), false, false);
                    const Value x = Operand(a, rng);
                    if (a == b && a != 'C') add(code, x, x, false, false);
                    else if (const std::optional<Value> y = OperandOfValue(b, x.value, rng))
                        add(code, x, *y, false, false);
                }
                const bool constant = (a == 'C') != (b == 'C');
                if (constant) {
                    for (size_t k = codeIndex % 2; k < std::size(kConstants); k += 2) {
                        const Value kv{std::to_string(kConstants[k]), kConstants[k]};
                        add(code, a == 'C' ? kv : Operand(a, rng), b == 'C' ? kv : Operand(b, rng), false, false);
                    }
                    // Dividends with every bit set, or drawn at random.
                    for (size_t k = 0; k < op.moreConstants.size(); ++k) {
                        const Value kv{std::to_string(op.moreConstants[k]), op.moreConstants[k]};
                        const Value x = Operand(a == 'C' ? b : a, rng, k % 2 ? kMax : kAny);
                        add(code, a == 'C' ? kv : x, b == 'C' ? kv : x, false, false);
                    }
                }
                // In place: the target is the left or the right operand.
                for (int side = 0; side < 2; ++side) {
                    const char self = side == 0 ? a : b, other = side == 0 ? b : a;
                    if (self != d || d == 'T') continue;
                    if (other == 'C') {
                        std::vector<uint32_t> constants(std::begin(kConstants), std::end(kConstants));
                        constants.insert(constants.end(), op.moreConstants.begin(), op.moreConstants.end());
                        for (uint32_t k : constants) {
                            const Value kv{std::to_string(k), k};
                            const Value mine = Operand(self, rng);
                            add(code, side == 0 ? mine : kv, side == 0 ? kv : mine, side == 0, side == 1);
                        }
                    } else {
                        for (int n = 0; n < 3; ++n) add(code, Operand(a, rng), Operand(b, rng), side == 0, side == 1);
                    }
                }
            }
    return cases;
}

const char* TypeWordOf(char letter) {
    return letter == 'W' ? "WORD" : letter == 'D' ? "DWORD" : "BYTE";
}

// The straddling targets: a word whose high byte lies in bank 2; a dword
// whose upper word lies in bank 3; a dword whose top byte lies in bank 4.
const struct {
    const char* name;
    char letter;
    uint32_t address;
} kStraddling[] = {{"SW", 'W', 0x1FF}, {"SD", 'D', 0x2FE}, {"SE", 'D', 0x3FD}};

// RAM for targets: the access and banked parts of bank 0 through DF, banks 1
// to 5 through ADF, taken in turns; targets in banks 1 to 5 follow one
// another, so some straddle a bank boundary too.
struct Allocator {
    uint32_t df = 0;         // DF offset; DF starts after the 25 system bytes
    uint32_t adf = 0x160;    // the ADF pool lies below
    bool Fits(int size) const { return df + size <= 0xFF - 25 || adf + size + 4 <= 0x600; }
    std::pair<bool, uint32_t> Take(int size, bool preferDf) {
        const bool useDf = (preferDf && df + size <= 0xFF - 25) || adf + size + 4 > 0x600;
        if (!useDf)
            for (const auto& s : kStraddling)
                if (adf < s.address + 4 && adf + size > s.address) adf = s.address + 4;
        uint32_t& cursor = useDf ? df : adf;
        const uint32_t at = cursor;
        cursor += size;
        return {useDf, at};
    }
};

struct Program {
    std::string text;
    struct Target {
        std::string name;
        std::string statement;
        const Case* c;
    };
    std::vector<Target> targets;
};

// Declares the pools (bytes and words in DF, words and dwords also in banked
// RAM) and as many cases as RAM holds, at most `limit`, from `next` on.
Program BuildProgram(const std::vector<Case>& cases, size_t& next, size_t limit) {
    std::string df = "DF\n", adf = "ADF\n", code = "START:\n";
    uint32_t offset = 0;
    for (size_t i = 0; i < std::size(kBytes); ++i) {
        df += PoolName('B', i) + ", " + std::to_string(offset++) + ", BYTE\n";
        code += PoolName('B', i) + " = " + std::to_string(kBytes[i]) + "\n";
    }
    uint32_t banked = 0x100;
    for (size_t i = 0; i < std::size(kWords); ++i) {
        const bool inDf = i % 2 == 0;
        (inDf ? df : adf) += PoolName('W', i) + ", " + std::to_string(inDf ? offset : banked) + ", WORD\n";
        (inDf ? offset : banked) += 2;
        code += PoolName('W', i) + " = " + std::to_string(kWords[i]) + "\n";
    }
    for (size_t i = 0; i < std::size(kDwords); ++i) {
        const bool inDf = i % 2 == 1;
        (inDf ? df : adf) += PoolName('D', i) + ", " + std::to_string(inDf ? offset : banked) + ", DWORD\n";
        (inDf ? offset : banked) += 4;
        code += PoolName('D', i) + " = " + std::to_string(kDwords[i]) + "\n";
    }
    for (const auto& s : kStraddling) adf += std::string(s.name) + ", " + std::to_string(s.address) + ", " +
                                             (s.letter == 'W' ? "WORD" : "DWORD") + "\n";
    Allocator ram;
    ram.df = offset;
    Program p;
    for (; next < cases.size(); ++next) {
        const Case& c = cases[next];
        const int size = SizeOf(c.code[2]);
        if (!ram.Fits(size) || p.targets.size() == limit) break;
        const auto [inDf, at] = ram.Take(size, next % 3 == 0);
        const std::string name = "RS" + std::to_string(p.targets.size());
        (inDf ? df : adf) += name + ", " + std::to_string(at) + ", " + TypeWordOf(c.code[2]) + "\n";
        // A straddling target takes the case's place, and its value is
        // copied there.
        std::string target = name;
        if (c.straddling) target = c.code[2] == 'W' ? "SW" : next % 2 ? "SD" : "SE";
        auto named = [&](std::string text) {
            for (size_t at; (at = text.find("TARGET")) != std::string::npos;) text.replace(at, 6, target);
            return text;
        };
        if (!c.init.empty()) code += target + " = " + c.init + "\n";
        code += named(c.statement) + "\n";
        if (c.straddling) code += name + " = " + target + "\n";
        p.targets.push_back({name, named(c.statement), &c});
    }
    p.text = "DEVICE 18F4520\n" + df + "EDF\n" + adf + "EADF\n" + code + "DONE:\nRETURN\n";
    return p;
}

void RunOperator(const Operator& op) {
    const std::vector<Case> cases = CasesOf(op);
    KvcWorkspace ws;
    for (size_t next = 0; next < cases.size();) {
        const Program program = BuildProgram(cases, next, op.casesPerProgram);
        const std::optional<DoneRun> done = CompileAndRunToDone(ws, "ops.imc", {program.text}, {"QM_SV0", 0x600});
        ASSERT_TRUE(done);
        for (const Program::Target& t : program.targets) {
            const uint64_t got = done->ValueOf(t.name, SizeOf(t.c->code[2]));
            EXPECT_EQ(got, t.c->expected) << op.name << " " << t.c->code << ": " << t.statement << " with "
                                          << t.name << " = " << t.c->before << " before";
        }
    }
}

struct WCase {
    std::string what;
    uint32_t expected;
};

// Every operand pair of the operator with the result in W, each stored into
// a byte of its own right after the generator's lines. The pools lie in the
// access bank (bytes), bank 1 (words) and bank 2 (dwords).
std::vector<WCase> EmitResultsInW(const Operator& op) {
    PrepareCodegen(4);
    for (size_t i = 0; i < std::size(kBytes); ++i) DeclareAt(TypeByte, PoolName('B', i), 0x20 + i);
    for (size_t i = 0; i < std::size(kWords); ++i) DeclareAt(TypeWord, PoolName('W', i), 0x100 + 2 * i);
    for (size_t i = 0; i < std::size(kDwords); ++i) DeclareAt(TypeDword, PoolName('D', i), 0x200 + 4 * i);
    for (size_t i = 0; i < std::size(kBytes); ++i) InitialiseVariable(PoolName('B', i), kBytes[i], 1);
    for (size_t i = 0; i < std::size(kWords); ++i) InitialiseVariable(PoolName('W', i), kWords[i], 2);
    for (size_t i = 0; i < std::size(kDwords); ++i) InitialiseVariable(PoolName('D', i), kDwords[i], 4);

    std::mt19937 rng(54321);
    std::vector<WCase> cases;
    // Results: banks 3 to 5, then what the pools leave of banks 0 to 2.
    const std::pair<uint32_t, uint32_t> kFree[] = {{0x300, 0x600}, {0x30, 0x100}, {0x140, 0x200}, {0x240, 0x300}};
    size_t range = 0;
    uint32_t next = kFree[0].first;
    auto operand = [](const Value& v) {
        const size_t dot = v.text.find('.');
        if (dot == std::string::npos) return OperationOperand{v.text, 0};
        return OperationOperand{v.text.substr(0, dot), static_cast<uint8_t>(std::stoi(v.text.substr(dot + 1)))};
    };
    auto add = [&](const std::string& code, const Value& l, const Value& r) {
        // Constants reach the generators as signed decimal texts.
        auto text = [](const Value& v, char letter) {
            return letter == 'C' ? Value{std::to_string(static_cast<int32_t>(v.value)), v.value} : v;
        };
        const std::string name = "RW" + std::to_string(cases.size());
        if (next == kFree[range].second) next = kFree[++range].first;
        DeclareAt(TypeByte, name, next++);
        op.generator({code, operand(text(l, code[0])), operand(text(r, code[1])), {}});
        AsmMovwf(name);
        cases.push_back({std::string(op.name) + " " + code + ": " + l.text + " " + op.sign + " " + r.text + " into W",
                         Expected(op, code, l, r)});
    };
    for (char a : std::string(kOperandLetters))
        for (char b : std::string(kOperandLetters)) {
            const std::string code{a, b, 'A'};
            if (op.refused && op.refused(code)) continue;
            add(code, Operand(a, rng, kMax), Operand(b, rng, kOne));
            add(code, Operand(a, rng, kOne), Operand(b, rng, kMax));
            add(code, Operand(a, rng, kZero), Operand(b, rng, kMax));
            add(code, Operand(a, rng), Operand(b, rng));
            if (op.moreEdges) add(code, Operand(a, rng, kMax), Operand(b, rng, kZero));
            if ((a == 'C') == (b == 'C')) continue;
            for (size_t k = rng() % 2; k < std::size(kConstants); k += 2) {
                const Value kv{std::to_string(kConstants[k]), kConstants[k]};
                add(code, a == 'C' ? kv : Operand(a, rng), b == 'C' ? kv : Operand(b, rng));
            }
            for (size_t k = rng() % 2; k < op.moreConstants.size(); k += 2) {
                const Value kv{std::to_string(op.moreConstants[k]), op.moreConstants[k]};
                add(code, a == 'C' ? kv : Operand(a, rng), b == 'C' ? kv : Operand(b, rng));
            }
        }
    EmitLine("STOP");
    EmitLine("    bra STOP");
    return cases;
}

}  // namespace

TEST(IntegerOperatorsRun, Addition) { RunOperator(kOperators[0]); }
TEST(IntegerOperatorsRun, Subtraction) { RunOperator(kOperators[1]); }
TEST(IntegerOperatorsRun, And) { RunOperator(kOperators[2]); }
TEST(IntegerOperatorsRun, Or) { RunOperator(kOperators[3]); }
TEST(IntegerOperatorsRun, Xor) { RunOperator(kOperators[4]); }
TEST(IntegerOperatorsRun, Multiplication) { RunOperator(kOperators[5]); }
TEST(IntegerOperatorsRun, Division) { RunOperator(kOperators[6]); }
TEST(IntegerOperatorsRun, Modulus) { RunOperator(kOperators[7]); }

// Targets that the run above places by chance: words whose two bytes lie in
// two banks, divided in the counted loops (in place, copying, and the
// in-place loop closed by decfsz and goto), and a product into a dword
// whose low word is also the word operand.
TEST(IntegerOperatorsRun, LoopsAcrossBanksAndSharedBytes) {
    struct Case {
        const char* name;
        uint32_t address;  // of an ADF word, or 0 for a DF dword
        std::string init, statement;
        uint32_t expected;
    };
    const Case cases[] = {
        {"S1", 0x1FF, "50000", "S1 = S1 / 8", 6250},
        {"S2", 0x2FF, "50000", "S2 = S2 / 64", 781},
        {"S3", 0x3FF, "0", "S3 = WS / 16", 3125},
        {"S4", 0x4FF, "65535", "S4 = S4 / 128", 511},
        {"DV", 0, "305419896", "DV = B3 * DV.LOWWORD", 3 * 0x5678},
    };
    std::string df = "DF\nWS, 0, WORD\nB3, 2, BYTE\nDV, 3, DWORD\n", adf = "ADF\n";
    std::string code = "START:\nWS = 50000\nB3 = 3\n";
    for (const Case& c : cases) {
        if (c.address) adf += std::string(c.name) + ", " + std::to_string(c.address) + ", WORD\n";
        code += std::string(c.name) + " = " + c.init + "\n" + c.statement + "\n";
    }
    KvcWorkspace ws;
    const std::string text = "DEVICE 18F4520\n" + df + "EDF\n" + adf + "EADF\n" + code + "DONE:\nRETURN\n";
    const std::optional<DoneRun> done = CompileAndRunToDone(ws, "banks.imc", {text}, {"QM_SV0", 0x600});
    ASSERT_TRUE(done);
    for (const Case& c : cases) EXPECT_EQ(done->ValueOf(c.name, c.address ? 2 : 4), c.expected) << c.statement;
}

// The library holds a multiply or divide routine only when some operation
// calls it: constant shortcuts call none.
TEST(IntegerOperatorsRun, RoutinesOnlyWhereUsed) {
    const char* const kRoutines[] = {"QM_MULT16x16", "QM_MULT32x32", "QM_DVD16x16", "QM_DIV_U_32X32"};
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"X = Y * 3\nV = V * 1000\nQ = Q * 4\nV = V / 8\nX = V // 16", {}},
        {"Q = X * 16384", {"QM_MULT32x32"}},
        {"X.0 = V * 3", {"QM_MULT16x16"}},
        {"X = Y / 3\nV = V // 10", {"QM_DVD16x16"}},
        {"Q = Q // 8\nV = V / Q", {"QM_DIV_U_32X32"}},
    };
    KvcWorkspace ws;
    for (const auto& [statements, expected] : cases) {
        const std::string text = "DEVICE 18F4520\nDF\nX, 0, BYTE\nY, 1, BYTE\nV, 2, WORD\nQ, 4, DWORD\nEDF\nSTART:\n" +
                                 std::string(statements) + "\n";
        CompiledProgram compiled = CompileProgramIn(ws, "uses.imc", {text});
        ASSERT_TRUE(compiled.Succeeded()) << statements;
        const std::vector<std::string> source = ReadLines(compiled.base + ".asm");
        std::vector<std::string> written;
        for (const char* routine : kRoutines)
            if (std::find(source.begin(), source.end(), routine) != source.end()) written.push_back(routine);
        EXPECT_EQ(written, expected) << statements;
    }
}

TEST(IntegerOperatorsRun, ResultsLeftInW) {
    for (const Operator& op : kOperators) {
        const std::vector<WCase> cases = EmitResultsInW(op);
        const TextList code = Runnable(TakeCode());
        EXPECT_EQ(TakeErrors(), TextList{}) << op.name;
        const std::optional<DoneRun> done = RunGeneratedCode(code, {"QM_SV0", 0x600});
        ASSERT_TRUE(done) << op.name;
        for (size_t n = 0; n < cases.size(); ++n)
            EXPECT_EQ(done->ValueOf("RW" + std::to_string(n), 1), cases[n].expected) << cases[n].what;
    }
}

// The register WREG as an operand is read as it was before the operation,
// whatever the shape loads into W first.
TEST(IntegerOperatorsRun, WregAsAnOperand) {
    const struct {
        const char* rightSide;
        const char* type;
        uint32_t expected;  // with W = 7 and B = 5
    } cases[] = {
        {"WREG + B", "BYTE", 12},     {"B + WREG", "BYTE", 12},    {"WREG + WREG", "BYTE", 14},
        {"WREG - 3", "BYTE", 4},      {"10 - WREG", "BYTE", 3},    {"B - WREG", "WORD", 0xFFFE},
        {"WREG & 3", "BYTE", 3},      {"3 & WREG", "BYTE", 3},     {"WREG | 8", "BYTE", 15},
        {"8 | WREG", "BYTE", 15},     {"WREG ^ 1", "BYTE", 6},     {"WREG + 250", "WORD", 257},
        {"WREG.1 + B", "BYTE", 6},    {"B - WREG.3", "BYTE", 5},   {"WREG + 1", "DWORD", 8},
        {"WREG * B", "WORD", 35},     {"WREG * 300", "WORD", 2100}, {"B * WREG", "DWORD", 35},
        {"100 / WREG", "BYTE", 14},   {"WREG / 2", "BYTE", 3},     {"WREG / B", "DWORD", 1},
        {"WREG // 4", "BYTE", 3},     {"50 // WREG", "WORD", 1},   {"WREG // B", "DWORD", 2},
    };
    std::string df = "DF\nB, 0, BYTE\n", code = "START:\nB = 5\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "RS" + std::to_string(i);
        df += name + ", " + std::to_string(1 + 4 * i) + ", " + cases[i].type + "\n";
        code += "WREG = 7\n" + name + " = " + cases[i].rightSide + "\n";
    }
    KvcWorkspace ws;
    CompiledProgram compiled = CompileProgramIn(ws, "wreg.imc", {"DEVICE 18F4520\n" + df + "EDF\n" + code +
                                                                   "DONE:\nRETURN\n"});
    ASSERT_TRUE(compiled.Succeeded()) << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
    std::vector<Variable> reads;
    for (size_t i = 0; i < std::size(cases); ++i) reads.push_back({"RS" + std::to_string(i), 4});
    const SimulationRun run = Simulation(compiled.base).RunTo("DONE", reads);
    ASSERT_TRUE(run.reachedStop);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const uint32_t mask = std::string(cases[i].type) == "BYTE" ? 0xFF : std::string(cases[i].type) == "WORD"
                                                                              ? 0xFFFF : 0xFFFFFFFF;
        EXPECT_EQ(run.Value("RS" + std::to_string(i)) & mask, cases[i].expected) << cases[i].rightSide;
    }
}

namespace {

// A part of a variable that a statement names: the whole, a cast, or a
// bit (its byte and bit number).
struct Part {
    char letter;
    std::string suffix;
    int offset;
    int bit = 0;
};
const Part kWordParts[] = {{'W', "", 0},   {'B', ".LOWBYTE", 0}, {'B', ".HIGHBYTE", 1},
                           {'T', ".3", 0, 3}, {'T', ".12", 1, 4}};
const Part kDwordParts[] = {{'D', "", 0},       {'W', ".LOWWORD", 0}, {'W', ".HIGHWORD", 2},
                            {'B', ".BYTE0", 0}, {'B', ".BYTE1", 1},   {'B', ".BYTE2", 2},
                            {'B', ".HIGHBYTE", 3}, {'T', ".0", 0, 0}, {'T', ".9", 1, 1},
                            {'T', ".22", 2, 6}, {'T', ".31", 3, 7}};

bool PartsOverlap(const Part& a, const Part& b) {
    return a.offset < b.offset + SizeOf(b.letter) && b.offset < a.offset + SizeOf(a.letter);
}

uint32_t PartValue(uint32_t whole, const Part& p) {
    return p.letter == 'T' ? (whole >> (8 * p.offset + p.bit)) & 1 : (whole >> (8 * p.offset)) & MaskOf(p.letter);
}

// The whole variable after `part` took the result (a bit its bit 0).
uint32_t Stored(uint32_t whole, const Part& part, uint32_t result) {
    const int shift = 8 * part.offset + (part.letter == 'T' ? part.bit : 0);
    const uint32_t mask = MaskOf(part.letter) << shift;
    return (whole & ~mask) | ((result << shift) & mask);
}

uint32_t Shifted(char sign, uint32_t value, uint32_t count) {
    if (count >= 32) return 0;
    return sign == '<' ? value << count : value >> count;
}

struct OverlapOperator {
    const char* sign;
    uint32_t (*apply)(uint32_t, uint32_t);
    // Every constant whose shape differs, taken where the whole variable is
    // one side; a few where two of its parts or bits meet.
    std::vector<uint32_t> constants;
    std::vector<uint32_t> few;
    bool takesBits;  // a bit may be either operand
};

std::vector<uint32_t> Counts() {
    std::vector<uint32_t> counts;
    for (uint32_t n = 0; n < 32; ++n) counts.push_back(n);
    return counts;
}

std::vector<uint32_t> PowersAnd(std::initializer_list<uint32_t> more) {
    std::vector<uint32_t> constants(more);
    for (uint32_t n = 0; n < 32; ++n) constants.push_back(1u << n);
    return constants;
}

const std::vector<uint32_t> kPlainConstants = {1, 7, 255, 256, 0x1234, 0x12345, 0xFFFFFFFF};

const OverlapOperator kOverlapOperators[] = {
    {"+", [](uint32_t a, uint32_t b) { return a + b; }, kPlainConstants, kPlainConstants, true},
    {"-", [](uint32_t a, uint32_t b) { return a - b; }, kPlainConstants, kPlainConstants, true},
    {"&", [](uint32_t a, uint32_t b) { return a & b; }, kPlainConstants, kPlainConstants, true},
    {"|", [](uint32_t a, uint32_t b) { return a | b; }, kPlainConstants, kPlainConstants, true},
    {"^", [](uint32_t a, uint32_t b) { return a ^ b; }, kPlainConstants, kPlainConstants, true},
    {"*", [](uint32_t a, uint32_t b) { return a * b; }, PowersAnd({3, 10, 1000, 70000}), {3, 2, 256, 512}, true},
    {"//", [](uint32_t a, uint32_t b) { return a % b; }, kPlainConstants, {7, 16, 256}, false},
    {"/", [](uint32_t a, uint32_t b) { return a / b; }, PowersAnd({3, 10, 1000, 70000}), {3, 2, 8, 256}, false},
    {"<<", [](uint32_t a, uint32_t b) { return Shifted('<', a, b); }, Counts(), {1, 4, 7, 8, 9}, false},
    {">>", [](uint32_t a, uint32_t b) { return Shifted('>', a, b); }, Counts(), {1, 4, 6, 8, 9}, false},
};

std::vector<uint8_t> LittleEndian(uint32_t value, int count) {
    std::vector<uint8_t> bytes;
    for (int k = 0; k < count; ++k) bytes.push_back(static_cast<uint8_t>(value >> 8 * k));
    return bytes;
}

// The byte OB (3) and the word OW (0x0105) as the other operand, OB in the
// access bank; or with nothing in bank 0, which keeps the compiler's
// relative-branch mode on.
void DeclareOverlapPools(CaseProgram& p) {
    p.Set("OB", "BYTE", 0x7E, 3);
    p.Set("OW", "WORD", 0x17F, 0x0105);
}
void DeclareOverlapPoolsAboveBank0(CaseProgram& p) {
    p.Set("OB", "BYTE", 0x1FE, 3);
    p.Set("OW", "WORD", 0x27F, 0x0105);
}
const uint32_t kOtherByte = 3, kOtherWord = 0x0105;
constexpr AddressRange kOverlapFree[] = {{0x40, 0x7E}, {0x80, 0x17F}, {0x181, 0x600}};
constexpr AddressRange kOverlapFreeAboveBank0[] = {{0x100, 0x1FE}, {0x200, 0x27F}, {0x281, 0x600}};

// The statements over one pair of parts of a variable holding `whole`: a
// copy, negation and complement when `op` is null, else the operator with
// constants and the variables OB and OW on either side.
void AddOverlapCases(std::vector<TargetCase>& cases, char letter, uint32_t whole, const Part& dest,
                     const Part& source, const OverlapOperator* op) {
    const uint32_t s = PartValue(whole, source);
    auto add = [&](const std::string& right, uint32_t result) {
        cases.push_back({"TARGET = " + std::to_string(whole), "TARGET" + dest.suffix + " = " + right, letter,
                         LittleEndian(Stored(whole, dest, result), SizeOf(letter))});
    };
    const std::string src = "TARGET" + source.suffix;
    const bool bit = source.letter == 'T';
    if (!op) {
        // A copy widens with zeros; a negation is the two's complement in
        // the destination's width (a set bit counts 1), a complement fills
        // with ones.
        add(src, s);
        add("-" + src, 0u - s);
        add("~" + src, ~s);
        return;
    }
    if (bit && !op->takesBits) return;
    const bool wholeMeetsPart = dest.suffix.empty() || source.suffix.empty();
    for (uint32_t k : wholeMeetsPart && !bit ? op->constants : op->few)
        add(src + " " + op->sign + " " + std::to_string(k), op->apply(s, k));
    // A variable count shifts by its low byte.
    const uint32_t countMask = op->sign[0] == '<' || op->sign[0] == '>' ? 0xFF : 0xFFFFFFFF;
    add(src + " " + op->sign + " OB", op->apply(s, kOtherByte));
    add(src + " " + op->sign + " OW", op->apply(s, kOtherWord & countMask));
    add("OW " + std::string(op->sign) + " " + src, op->apply(kOtherWord, s & countMask));
    add("300 " + std::string(op->sign) + " " + src, op->apply(300, s & countMask));
}

// `TARGET<dest part> = <source part> op K` (and the mirrored forms) over
// every pair of parts of one word or dword whose bytes overlap, other than
// a part onto itself (a bit onto itself included): each shape must read the
// source's bytes before it writes the destination's, wherever they lie.
std::vector<TargetCase> OverlapCases(const OverlapOperator* op) {
    std::vector<TargetCase> cases;
    const struct {
        char letter;
        uint32_t value;
        std::span<const Part> parts;
    } kWholes[] = {{'W', 0xC2BA, kWordParts}, {'D', 0x12345678, kDwordParts}};
    for (const auto& w : kWholes)
        for (const Part& dest : w.parts)
            for (const Part& source : w.parts)
                if (PartsOverlap(dest, source) && (dest.suffix != source.suffix || dest.letter == 'T'))
                    AddOverlapCases(cases, w.letter, w.value, dest, source, op);
    return cases;
}

void RunOverlapCases(std::initializer_list<const char*> signs, bool relativeMode = false) {
    std::vector<TargetCase> cases;
    for (const char* sign : signs)
        for (const OverlapOperator& op : kOverlapOperators)
            if (std::string(op.sign) == sign) {
                const std::vector<TargetCase> more = OverlapCases(&op);
                cases.insert(cases.end(), more.begin(), more.end());
            }
    if (signs.size() == 0) cases = OverlapCases(nullptr);
    if (relativeMode) RunTargetCases(cases, DeclareOverlapPoolsAboveBank0, kOverlapFreeAboveBank0);
    else RunTargetCases(cases, DeclareOverlapPools, kOverlapFree);
}

}  // namespace

// A destination that shares bytes with an operand at another address
// (`X.HIGHBYTE = X >> 6`, `D = D.HIGHWORD << 8`, `W = W.3 * 256`), by
// copies, unary and binary operators.
TEST(IntegerOperatorsRun, OverlappingDestinationCopiesAndUnary) { RunOverlapCases({}); }
TEST(IntegerOperatorsRun, OverlappingDestinationAdditiveAndBitwise) { RunOverlapCases({"+", "-", "&", "|", "^"}); }
TEST(IntegerOperatorsRun, OverlappingDestinationMultiplyAndModulus) { RunOverlapCases({"*", "//"}); }
TEST(IntegerOperatorsRun, OverlappingDestinationDivision) { RunOverlapCases({"/"}); }
TEST(IntegerOperatorsRun, OverlappingDestinationShifts) { RunOverlapCases({"<<", ">>"}); }
// The shifts and subtraction have forms of their own in relative-branch mode.
TEST(IntegerOperatorsRun, OverlappingDestinationRelativeMode) { RunOverlapCases({"<<", ">>", "-"}, true); }

namespace {

// A destination declared over another variable's bytes at another address:
// a WORD or DWORD one to three bytes above or below a BYTE, WORD or DWORD
// source, by a copy, a negation and a complement.
struct SharedBytesCase {
    char source, dest;
    int shift;  // the destination's address less the source's
    const char* form;
};

std::vector<SharedBytesCase> SharedBytesCases() {
    std::vector<SharedBytesCase> cases;
    for (char source : {'B', 'W', 'D'})
        for (char dest : {'W', 'D'})
            for (int shift = -3; shift <= 3; ++shift)
                if (shift != 0 && shift < SizeOf(source) && -shift < SizeOf(dest))
                    for (const char* form : {"", "-", "~"}) cases.push_back({source, dest, shift, form});
    return cases;
}

const char* TypeName(char letter) { return letter == 'B' ? "BYTE" : letter == 'W' ? "WORD" : "DWORD"; }

std::string Described(const SharedBytesCase& c) {
    return std::string(TypeName(c.dest)) + " = " + c.form + TypeName(c.source) + ", " + std::to_string(c.shift) +
           " bytes apart";
}

}  // namespace

// Every source byte must be read before the destination's bytes overwrite
// it, wherever the two start (`X = Y` with X one byte below Y, `X = ~Y`
// with X one byte above). Each case has 10 bytes of its own from 0x60 up,
// so that some cross a bank border; the rest of RAM must stay 0.
TEST(IntegerOperatorsRun, DestinationOverAnotherVariablesBytes) {
    const uint32_t kSource = 0x12345678, kFirst = 0x60, kSlot = 10;
    CaseProgram p;
    std::vector<uint8_t> expected(CaseProgram::kRamEnd, 0);
    const std::vector<SharedBytesCase> cases = SharedBytesCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const SharedBytesCase& c = cases[i];
        const uint32_t source = kFirst + static_cast<uint32_t>(i) * kSlot + 3, dest = source + c.shift;
        const std::string s = "S" + std::to_string(i), d = "D" + std::to_string(i);
        p.Set(s, TypeName(c.source), source, kSource & MaskOf(c.source));
        p.Declare(d, TypeName(c.dest), dest);
        p.Line(d + " = " + c.form + s);
        const uint32_t value = kSource & MaskOf(c.source);
        const uint32_t result = c.form[0] == '-' ? 0u - value : c.form[0] == '~' ? ~value : value;
        for (int k = 0; k < SizeOf(c.source); ++k) expected[source + k] = static_cast<uint8_t>(value >> 8 * k);
        for (int k = 0; k < SizeOf(c.dest); ++k) expected[dest + k] = static_cast<uint8_t>(result >> 8 * k);
    }
    KvcWorkspace ws;
    const std::vector<uint8_t> ram = RunCaseProgram(ws, p);
    ASSERT_FALSE(ram.empty());
    for (uint32_t at = kFirst; at < CaseProgram::kRamEnd; ++at) {
        const size_t i = (at - kFirst) / kSlot;
        EXPECT_EQ(+ram[at], +expected[at]) << "at " << at << (i < cases.size() ? ": " + Described(cases[i]) : "");
    }
}

namespace {

// The bytes whose bits the bit cases read besides the target's own: one in
// the access bank, one in bank 2.
const struct {
    const char* name;
    uint32_t address, value;
} kBitPools[] = {{"BA", 0x30, 0x96}, {"BB", 0x2F0, 0x69}};

void DeclareBitPools(CaseProgram& p) {
    for (const auto& pool : kBitPools) p.Set(pool.name, "BYTE", pool.address, pool.value);
}
constexpr AddressRange kBitFree[] = {{0x40, 0x80}, {0x80, 0x100}, {0x200, 0x2F0}, {0x300, 0x400}};

// The target X = 0x5A with its bit i (bit 1 set, bit 2 clear) and the bits
// of BA and BB (bit 1: 1 and 0, bit 3: 0 and 1).
std::vector<TargetCase> BitCases() {
    const uint32_t x = 0x5A;
    const OverlapOperator* ops[] = {&kOverlapOperators[0], &kOverlapOperators[1], &kOverlapOperators[2],
                                    &kOverlapOperators[3], &kOverlapOperators[4], &kOverlapOperators[5]};
    std::vector<TargetCase> cases;
    auto add = [&](const std::string& statement, int bit, uint32_t result) {
        const uint32_t after = bit < 0 ? result & 0xFF : (x & ~(1u << bit)) | ((result & 1) << bit);
        cases.push_back({"TARGET = " + std::to_string(x), statement, 'B', LittleEndian(after, 1)});
    };
    for (int replica = 0; replica < 3; ++replica)
        for (const OverlapOperator* op : ops) {
            const std::string sign = std::string(" ") + op->sign + " ";
            for (int i : {1, 2}) {
                const std::string self = "TARGET." + std::to_string(i);
                const uint32_t mine = (x >> i) & 1, other = (x >> (3 - i)) & 1;  // bits 1 and 2 of X
                for (const auto& pool : kBitPools)
                    for (int j : {1, 3}) {
                        const std::string bit = std::string(pool.name) + "." + std::to_string(j);
                        const uint32_t b = (pool.value >> j) & 1;
                        add(self + " = " + self + sign + bit, i, op->apply(mine, b));
                        add(self + " = " + bit + sign + self, i, op->apply(b, mine));
                        add(self + " = TARGET" + sign + bit, i, op->apply(x, b));
                        add("TARGET = " + self + sign + bit, -1, op->apply(mine, b));
                    }
                const std::string sibling = "TARGET." + std::to_string(3 - i);
                add(self + " = " + sibling + sign + self, i, op->apply(other, mine));
                add(self + " = " + self + sign + self, i, op->apply(mine, mine));
                add("TARGET = TARGET" + sign + self, -1, op->apply(x, mine));
                for (uint32_t k : {0u, 1u, 2u, 3u}) add(self + " = " + self + sign + std::to_string(k), i, op->apply(mine, k));
            }
        }
    // A left shift of a byte by a bit of the target's own byte.
    for (int i : {1, 2}) add("TARGET = BA << TARGET." + std::to_string(i), -1, 0x96u << ((x >> i) & 1));
    return cases;
}

}  // namespace

// Bits operated on in place (`X.5 = X.5 ^ Y.1`), with bits of their own
// byte, or into their own byte (a shift's count too): each operand bit is
// read before the target changes. Each case runs with its target in three
// places of RAM.
TEST(IntegerOperatorsRun, BitsIntoOneOfThemselves) { RunTargetCases(BitCases(), DeclareBitPools, kBitFree); }

// Bank faults as first found, each with the variables and the addresses in
// other banks that the faulty code wrote instead (G...), which must stay 0:
// a dword difference whose top byte takes the borrow across a bank border,
// in either branch mode (no variable in bank 0 keeps the relative one), and
// a bit or-ed into a byte of another bank, whose skip once guarded a movlb.
TEST(IntegerOperatorsRun, BankFaultsAsFound) {
    struct Expected {
        const char* name;
        int bytes;
        uint32_t value;
    };
    const struct {
        const char* what;
        std::string variables, code;
        std::vector<Expected> expected;
    } cases[] = {
        {"borrow into a top byte across banks, relative mode",
         "ADF\nYW, 258, WORD\nZW, 530, WORD\nFD, 1277, DWORD\nRR, 1312, BYTE\nG1, 1056, BYTE\nEADF\n",
         "YW = 5\nZW = 3\nFD = YW - ZW\nRR = 7\n", {{"FD", 4, 2}, {"RR", 1, 7}, {"G1", 1, 0}}},
        {"the same with a borrow", "ADF\nYW, 258, WORD\nZW, 530, WORD\nFD, 1277, DWORD\nRR, 1312, BYTE\nG1, 1056, BYTE\nEADF\n",
         "YW = 3\nZW = 5\nFD = YW - ZW\nRR = 7\n", {{"FD", 4, 0xFFFFFFFE}, {"RR", 1, 7}, {"G1", 1, 0}}},
        {"borrow into a top byte across banks, label mode",
         "DF\nB0, 0, BYTE\nEDF\nADF\nYW, 258, WORD\nZW, 530, WORD\nFD, 1277, DWORD\nRR, 1312, BYTE\nG1, 1056, BYTE\nEADF\n",
         "YW = 5\nZW = 3\nFD = YW - ZW\nRR = 7\n", {{"FD", 4, 2}, {"RR", 1, 7}, {"G1", 1, 0}}},
        {"a clear bit of bank 3 or-ed into a byte of bank 1",
         "ADF\nXB, 292, BYTE\nXD, 293, BYTE\nVW, 775, WORD\nG1, 804, BYTE\nG2, 805, BYTE\nEADF\n",
         "XB = 2\nVW = 0\nXB = XB | VW.14\nXD = 9\n", {{"XB", 1, 2}, {"XD", 1, 9}, {"G1", 1, 0}, {"G2", 1, 0}}},
        {"a set bit of bank 3 or-ed into a byte of bank 1",
         "ADF\nXB, 292, BYTE\nXD, 293, BYTE\nVW, 775, WORD\nG1, 804, BYTE\nG2, 805, BYTE\nEADF\n",
         "XB = 2\nVW = 16384\nXB = XB | VW.14\nXD = 9\n", {{"XB", 1, 3}, {"XD", 1, 9}, {"G1", 1, 0}, {"G2", 1, 0}}},
        {"a clear bit of bank 1 or-ed into a byte of bank 3",
         "ADF\nEB, 784, BYTE\nYT, 264, BYTE\nG1, 272, BYTE\nEADF\n", "EB = 2\nYT = 251\nEB = EB | YT.2\n",
         {{"EB", 1, 2}, {"G1", 1, 0}}},
    };
    KvcWorkspace ws;
    for (const auto& c : cases) {
        const std::string text = "DEVICE 18F4520\n" + c.variables + "START:\n" + c.code + "DONE:\nRETURN\n";
        const std::optional<DoneRun> done = CompileAndRunToDone(ws, "found.imc", {text}, {"QM_SV0", 0x600});
        ASSERT_TRUE(done) << c.what;
        for (const Expected& e : c.expected) EXPECT_EQ(done->ValueOf(e.name, e.bytes), e.value) << c.what << ": " << e.name;
    }
}

}  // namespace integer_operators_run_test
