// The shift operators << and >> run in gpsim for every integer type code
// they support: programs of assignments `T = value << count` (and >>) over
// values and counts of every kind, by constant counts 0 to 33 and beyond,
// by variable counts at every byte edge, in place (`X = X << n`) and with
// the count in the destination (`X = y << X`), with operands in the access
// bank and in banked RAM. Each target must hold the value worked out here
// with C++ shifts cut to the target's width. A second layout declares
// nothing in the first bank, which keeps the compiler's relative-branch
// mode on. Results left in W, which no assignment makes, are compiled by
// calling the generators directly.
#include "asmout/emitters.h"
#include "driver/errors.h"
#include "driver/symbols.h"
#include "expressions/generators.h"
#include "support/codegen_fixture.h"
#include "support/simulator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace shift_operators_run_test {

namespace {

const uint32_t kBytes[] = {0xFF, 0x81, 0xA5, 0x5A, 0x01, 0xC1};
const uint32_t kWords[] = {0xFFFF, 0x8001, 0xA55A, 0x1234, 0x8000};
const uint32_t kDwords[] = {0xFFFFFFFF, 0x80000001, 0xA55AC33C, 0x12345678, 0x89ABCDEF};
// Constant values: one in each range that a constant's shapes treat apart
// (a zero low byte, a byte, a word, three bytes, four bytes).
const uint32_t kConstants[] = {1, 3, 200, 255, 256, 300, 0xFFFF, 70000, 0xFFFFFF, 0x89ABCDEF, 0xFFFFFFFF};
// Variable counts at every byte edge and beyond the widest value; a word or
// dword count shifts by its low byte only.
const uint32_t kCounts[] = {0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 40, 255};
const uint32_t kWideCounts[] = {0, 1, 8, 9, 16, 31, 32, 255, 256, 257, 264, 0x10007};

// Constant counts: every row of the unrolled tables, the low byte and word
// edges, and a negative count.
std::vector<uint32_t> ConstantCounts() {
    std::vector<uint32_t> counts;
    for (uint32_t n = 0; n <= 33; ++n) counts.push_back(n);
    for (uint32_t n : {40u, 255u, 256u, 264u, 65536u, 65552u, 0xFFFFFFFFu}) counts.push_back(n);
    return counts;
}

uint32_t MaskOf(char letter) {
    switch (letter) {
    case 'W': return 0xFFFF;
    case 'D': return 0xFFFFFFFF;
    case 'T': return 1;
    default: return 0xFF;
    }
}

int SizeOf(char letter) { return letter == 'W' ? 2 : letter == 'D' ? 4 : 1; }

// The codes the shifts refuse: a bit value; a bit count, but for a byte
// shifted left into anything but a bit, and a word shifted left into a
// dword.
bool Supported(char sign, const std::string& code) {
    if (code[0] == 'T') return false;
    if (code[1] != 'T') return true;
    return sign == '<' && ((code[0] == 'B' && code[2] != 'T') || code == "WTD");
}

// The count that a code shifts by. A variable count is its low byte. A
// constant count is taken whole and unsigned, whatever the widths: 32 or
// more (256, 65536, 0xFFFFFFFF) shifts every bit out.
uint32_t CountOf(const std::string& code, uint32_t count) { return code[1] == 'C' ? count : count & 0xFF; }

// What the target holds: the shifted value cut to the target's width; a
// bit takes bit 0, folded or not.
uint32_t Expected(char sign, const std::string& code, uint32_t value, uint32_t count) {
    const uint32_t n = CountOf(code, count);
    const uint32_t shifted = n >= 32 ? 0 : sign == '<' ? value << n : value >> n;
    return shifted & MaskOf(code[2]);
}

struct Operand {
    std::string text;
    uint32_t value;
};

std::string Name(const char* prefix, size_t i) { return prefix + std::to_string(i); }

// The value operands: pool variables VB, VW, VD, bits of the VB bytes, and
// constants.
Operand Value(char letter, size_t i) {
    switch (letter) {
    case 'B': return {Name("VB", i % std::size(kBytes)), kBytes[i % std::size(kBytes)]};
    case 'W': return {Name("VW", i % std::size(kWords)), kWords[i % std::size(kWords)]};
    case 'D': return {Name("VD", i % std::size(kDwords)), kDwords[i % std::size(kDwords)]};
    default: {
        const uint32_t k = kConstants[i % std::size(kConstants)];
        return {std::to_string(k), k};
    }
    }
}

// The count operands: NB bytes holding kCounts, NW words and ND dwords
// holding kWideCounts, bits 0 (clear) and 1 (set) of VB3 (0x5A), and
// constants.
Operand Count(char letter, uint32_t count) {
    auto index = [&](const uint32_t* pool, size_t size) {
        return static_cast<size_t>(std::find(pool, pool + size, count) - pool);
    };
    switch (letter) {
    case 'B': return {Name("NB", index(kCounts, std::size(kCounts))), count};
    case 'W': return {Name("NW", index(kWideCounts, std::size(kWideCounts))), count};
    case 'D': return {Name("ND", index(kWideCounts, std::size(kWideCounts))), count};
    case 'T': return {"VB3." + std::to_string(count), count};
    default: return {std::to_string(count), count};
    }
}

std::vector<uint32_t> CountsFor(char letter) {
    switch (letter) {
    case 'B': return {std::begin(kCounts), std::end(kCounts)};
    case 'W':
    case 'D': return {std::begin(kWideCounts), std::end(kWideCounts)};
    case 'T': return {0, 1};
    default: return ConstantCounts();
    }
}

struct Case {
    std::string code;
    std::string statement;  // the assignment, its target named TARGET
    uint32_t before = 0;    // the target's value before it
    uint32_t expected = 0;  // the target's bytes after it
};

enum Self { kApart, kValueIsTarget, kCountIsTarget, kCountInTargetsUpperByte };

// Every supported code with a B, T, W or D result, over its counts, with
// the values taken in turn; in place and with the count in the target too.
std::vector<Case> ShiftCases(const char* signs) {
    std::mt19937 rng(2024);
    std::vector<Case> cases;
    size_t turn = 0;
    auto add = [&](char sign, const std::string& code, Operand value, Operand count, Self self) {
        const char result = code[2];
        uint32_t before = result == 'T' ? rng() & 0xFF : 0xA5C3A55A & MaskOf(result);
        if (self == kValueIsTarget) {
            value.text = "TARGET";
            before = value.value;
        } else if (self == kCountIsTarget && code[1] == 'T') {
            // Bit 3 of 0x96 is clear, bit 4 set.
            count.text = "TARGET." + std::to_string(3 + count.value);
            before = 0x96;
        } else if (self == kCountIsTarget) {
            count.text = "TARGET";
            before = count.value & MaskOf(result);
        } else if (self == kCountInTargetsUpperByte) {
            const int byte = result == 'W' ? 1 : 2;
            count.text = byte == 1 ? "TARGET.HIGHBYTE" : "TARGET.BYTE2";
            before = (count.value << (8 * byte)) | 0x5A;
        }
        std::string target = "TARGET";
        uint32_t expected = Expected(sign, code, value.value, count.value);
        if (result == 'T') {
            const int bit = static_cast<int>(rng() % 8);
            target += "." + std::to_string(bit);
            expected = (before & ~(1u << bit)) | (expected << bit);
        }
        cases.push_back({code, target + " = " + value.text + " " + sign + sign + " " + count.text, before, expected});
    };
    for (const char* s = signs; *s; ++s)
        for (char v : std::string("BCTWD"))
            for (char n : std::string("BCTWD"))
                for (char r : std::string("BTWD")) {
                    const std::string code{v, n, r};
                    if (!Supported(*s, code)) continue;
                    for (uint32_t k : CountsFor(n)) {
                        add(*s, code, Value(v, turn++), Count(n, k), kApart);
                        if (v == r && (n == 'C' || k % 8 == 1)) add(*s, code, Value(v, turn++), Count(n, k), kValueIsTarget);
                        if ((n == r && k % 8 == 1) || (n == 'T' && r != 'T'))
                            add(*s, code, Value(v, turn++), Count(n, k), kCountIsTarget);
                        if (n == 'B' && (r == 'W' || r == 'D') && k % 8 == 1)
                            add(*s, code, Value(v, turn++), Count(n, k), kCountInTargetsUpperByte);
                    }
                }
    return cases;
}

const char* TypeWordOf(char letter) { return letter == 'W' ? "WORD" : letter == 'D' ? "DWORD" : "BYTE"; }

// Where the variables go. Normally the pools of bytes lie in the access
// bank, the wider pools in bank 1, and the targets in what DF leaves and
// in banks 2 to 5 in turns, so that some straddle a bank boundary. In the
// relative layout every variable lies in banks 1 to 5 and DF stays empty.
struct Layout {
    bool relative = false;
    std::string df = "DF\n", adf = "ADF\n";
    uint32_t dfNext = 0;       // DF offsets start after the system bytes
    uint32_t adfNext = 0x100;  // the pools, then the targets from 0x200
    static constexpr uint32_t kDfEnd = 0xFF - 25, kAdfEnd = 0x600;

    void Declare(const std::string& name, char letter, bool preferDf) {
        const int size = SizeOf(letter);
        const bool inDf = !relative && preferDf && dfNext + size <= kDfEnd;
        uint32_t& next = inDf ? dfNext : adfNext;
        (inDf ? df : adf) += name + ", " + std::to_string(next) + ", " + TypeWordOf(letter) + "\n";
        next += size;
    }
    bool Fits(char letter) const { return (!relative && dfNext + SizeOf(letter) <= kDfEnd) || adfNext + SizeOf(letter) <= kAdfEnd; }
};

struct Program {
    std::string text;
    std::vector<std::pair<std::string, const Case*>> targets;
};

// The pools, then as many cases as RAM and program memory hold from
// `next` on (at most `limit`).
Program BuildProgram(const std::vector<Case>& cases, size_t& next, bool relative, size_t limit = 280) {
    Layout ram;
    ram.relative = relative;
    std::string code = "START:\n";
    auto pool = [&](const char* prefix, char letter, const uint32_t* values, size_t size, bool preferDf) {
        for (size_t i = 0; i < size; ++i) {
            ram.Declare(Name(prefix, i), letter, preferDf);
            code += Name(prefix, i) + " = " + std::to_string(values[i] & MaskOf(letter)) + "\n";
        }
    };
    pool("VB", 'B', kBytes, std::size(kBytes), true);
    pool("NB", 'B', kCounts, std::size(kCounts), true);
    pool("VW", 'W', kWords, std::size(kWords), false);
    pool("VD", 'D', kDwords, std::size(kDwords), false);
    pool("NW", 'W', kWideCounts, std::size(kWideCounts), false);
    pool("ND", 'D', kWideCounts, std::size(kWideCounts), false);
    ram.adfNext = 0x200;
    Program p;
    for (size_t taken = 0; next < cases.size() && taken < limit; ++next, ++taken) {
        const Case& c = cases[next];
        if (!ram.Fits(c.code[2])) break;
        const std::string name = "RS" + std::to_string(p.targets.size());
        ram.Declare(name, c.code[2], next % 3 == 0);
        auto named = [&](std::string text) {
            for (size_t at; (at = text.find("TARGET")) != std::string::npos;) text.replace(at, 6, name);
            return text;
        };
        code += name + " = " + std::to_string(c.before) + "\n" + named(c.statement) + "\n";
        p.targets.push_back({name, &c});
    }
    p.text = "DEVICE 18F4520\n" + ram.df + "EDF\n" + ram.adf + "EADF\n" + code + "DONE:\nRETURN\n";
    return p;
}

void RunCases(const std::vector<Case>& cases, bool relative) {
    KvcWorkspace ws;
    for (size_t next = 0; next < cases.size();) {
        const Program program = BuildProgram(cases, next, relative);
        const std::optional<DoneRun> done = CompileAndRunToDone(ws, "shifts.imc", {program.text}, {"QM_SV0", 0x600});
        ASSERT_TRUE(done);
        for (const auto& [name, c] : program.targets) {
            const uint64_t got = done->ValueOf(name, SizeOf(c->code[2]));
            EXPECT_EQ(got, c->expected) << c->code << ": " << c->statement << " with " << name << " = " << c->before
                                        << " before";
        }
    }
}

struct WCase {
    std::string what;
    uint32_t expected;
};

// As the dispatcher passes it: a constant as signed decimal text, a bit as
// its byte and bit number.
OperationOperand Argument(const Operand& operand, char letter) {
    if (letter == 'C') return {std::to_string(static_cast<int32_t>(operand.value)), 0};
    const size_t dot = operand.text.find('.');
    if (dot == std::string::npos) return {operand.text, 0};
    return {operand.text.substr(0, dot), static_cast<uint8_t>(std::stoi(operand.text.substr(dot + 1)))};
}

// Every supported code with the result in W, each stored into a byte of its
// own right after the generator's lines; then the counts held in W itself,
// and byte results into WREG. The pools lie in the access bank (bytes),
// bank 1 (words) and bank 2 (dwords); the results in banks 3 to 5.
std::vector<WCase> EmitResultsInW() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "PRODLH", 0xFF4);
    auto pool = [](const char* prefix, uint8_t type, uint32_t at, const uint32_t* values, size_t size) {
        const int width = type == TypeWord ? 2 : type == TypeDword ? 4 : 1;
        for (size_t i = 0; i < size; ++i) DeclareAt(type, Name(prefix, i), at + width * i);
        for (size_t i = 0; i < size; ++i) InitialiseVariable(Name(prefix, i), values[i], width);
    };
    pool("VB", TypeByte, 0x20, kBytes, std::size(kBytes));
    pool("NB", TypeByte, 0x30, kCounts, std::size(kCounts));
    pool("VW", TypeWord, 0x100, kWords, std::size(kWords));
    pool("NW", TypeWord, 0x120, kWideCounts, std::size(kWideCounts));
    pool("VD", TypeDword, 0x200, kDwords, std::size(kDwords));
    pool("ND", TypeDword, 0x220, kWideCounts, std::size(kWideCounts));

    std::vector<WCase> cases;
    auto add = [&](Generator generator, char sign, const std::string& code, const Operand& value,
                   const Operand& count, const OperationOperand& dest) {
        const std::string name = "RW" + std::to_string(cases.size());
        DeclareAt(TypeByte, name, 0x300 + static_cast<uint32_t>(cases.size()));
        generator({code, Argument(value, code[0]), Argument(count, code[1]), dest});
        AsmMovwf(name);
        cases.push_back({code + ": " + value.text + " " + sign + sign + " " + count.text + " into W",
                         Expected(sign, code, value.value, count.value)});
    };
    size_t turn = 0;
    for (char sign : std::string("<>")) {
        const Generator generator = sign == '<' ? IntShl : IntShr;
        for (char v : std::string("BCWD"))
            for (char n : std::string("BCTWD")) {
                const std::string code{v, n, 'A'};
                if (!Supported(sign, code)) continue;
                for (uint32_t k : CountsFor(n)) add(generator, sign, code, Value(v, turn++), Count(n, k), {});
            }
        // A count in W itself, and byte results into WREG.
        for (uint32_t k : {0u, 1u, 5u, 8u}) {
            AsmMovlw(std::to_string(k));
            add(generator, sign, "CBA", Value('C', turn++), {"WREG", k}, {});
        }
        for (const char* code : {"BBB", "WBB", "DBB"})
            for (uint32_t k : {0u, 7u, 9u}) add(generator, sign, code, Value(code[0], turn++), Count('B', k), {"WREG"});
        for (const char* code : {"BCB", "WCB", "DCB"})
            for (uint32_t k : {2u, 6u, 7u, 13u, 20u}) add(generator, sign, code, Value(code[0], turn++), Count('C', k), {"WREG"});
    }
    EmitLine("STOP");
    EmitLine("    bra STOP");
    return cases;
}

}  // namespace

TEST(ShiftOperatorsRun, ShiftLeft) { RunCases(ShiftCases("<"), false); }

TEST(ShiftOperatorsRun, ShiftRight) { RunCases(ShiftCases(">"), false); }

// Relative-branch mode changes the byte loops of the byte results.
TEST(ShiftOperatorsRun, ByteResultsInRelativeBranchMode) {
    std::vector<Case> cases;
    for (const Case& c : ShiftCases("<>"))
        if (c.code[2] == 'B' && c.code[1] != 'C') cases.push_back(c);
    RunCases(cases, true);
}

TEST(ShiftOperatorsRun, ResultsLeftInW) {
    const std::vector<WCase> cases = EmitResultsInW();
    const TextList code = Runnable(TakeCode());
    EXPECT_EQ(TakeErrors(), TextList{});
    const std::optional<DoneRun> done = RunGeneratedCode(code, {"QM_SV0", 0x600});
    ASSERT_TRUE(done);
    for (size_t n = 0; n < cases.size(); ++n)
        EXPECT_EQ(done->ValueOf("RW" + std::to_string(n), 1), cases[n].expected) << cases[n].what;
}

}  // namespace shift_operators_run_test
