// The memory-move, pointer and bit opcodes run in gpsim on an 18F4620: block
// clears and copies of 0, 1, 255 and 256 bytes (several across a bank
// boundary) for every count form and of 1000 and 2300 bytes (over many
// banks) for constant 16-bit counts, the typed moves of every width in every
// direction (constants at the edges of their width), sign extension, and
// single bits set, cleared and read through a pointer for every bit number,
// given at run time or as a mask. One program holds every case; RAM from
// 0x080 to the end is read once and must equal a model of what each case
// writes (support/ram_image.h), and after every case FSR0 (and FSR1 where
// it moved) must stand where the next opcode would continue. Then the
// counts and constants refused at their lines.
#include "support/ram_image.h"
#include "support/simulator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <span>

namespace memory_opcodes_run_test {

namespace {

// The DF variables: counts, the bit pointer and its operands, and the
// sources of the moves and sign extensions, each with its value.
const char* const kDf =
    "DF\nC0, 0, WORD\nC1, 2, WORD\nC255, 4, WORD\nC256, 6, WORD\nADDRV, 8, WORD\nBITNO, 10, BYTE\n"
    "VONE, 11, BYTE\nVZERO, 12, BYTE\nSRC8, 13, BYTE\nSRC16, 14, WORD\nSRC32, 16, DWORD\nSX8N, 20, BYTE\n"
    "SX8P, 21, BYTE\nSX16N, 22, WORD\nSX16P, 24, WORD\nEDF\n";
const char* const kDfValues =
    "C0 = 0\nC1 = 1\nC255 = 255\nC256 = 256\nVONE = 1\nVZERO = 254\nSRC8 = 156\nSRC16 = 47013\n"
    "SRC32 = 3552768416\nSX8N = 128\nSX8P = 127\nSX16N = 32768\nSX16P = 32767\n";
const uint32_t kSrc16 = 47013, kSrc32 = 3552768416u;

std::vector<uint8_t> LittleEndian(uint64_t value, int bytes) {
    std::vector<uint8_t> out;
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
    return out;
}

std::vector<uint8_t> ZeroExtended(std::vector<uint8_t> bytes, int width) {
    bytes.resize(width, 0);
    return bytes;
}

// A clear (no source) or a copy of `n` bytes.
struct BlockCase {
    const char* opcode;
    const char* count;
    uint32_t n;  // bytes the count stands for
    uint32_t source;
    uint32_t destination;
};

const BlockCase kBlocks[] = {
    {"CLEAR#VAR_C08", "1", 1, 0, 0x100},      {"CLEAR#VAR_C08", "255", 255, 0, 0x110},
    {"CLEAR#VAR_C08", "0", 256, 0, 0x220},    {"CLEAR#VAR_C16", "0", 0, 0, 0x330},
    {"CLEAR#VAR_C16", "1", 1, 0, 0x338},      {"CLEAR#VAR_C16", "256", 256, 0, 0x3F0},
    {"CLEAR#VAR_R16", "C0", 0, 0, 0x4F8},     {"CLEAR#VAR_R16", "C1", 1, 0, 0x4FC},
    {"CLEAR#VAR_R16", "C255", 255, 0, 0x580}, {"CLEAR#VAR_R16", "C256", 256, 0, 0x690},
    {"MOVE#II_C08", "1", 1, 0xC03, 0x7A0},    {"MOVE#II_C08", "255", 255, 0xC10, 0x7B0},
    {"MOVE#II_C08", "0", 256, 0xC11, 0x8C0},  {"MOVE#II_C16", "0", 0, 0xC20, 0x9C8},
    {"MOVE#II_C16", "1", 1, 0xC07, 0x9D0},    {"MOVE#II_C16", "256", 256, 0xC42, 0x9E0},
    {"MOVE#II_R16", "C0", 0, 0xC20, 0xAE8},   {"MOVE#II_R16", "C1", 1, 0xC09, 0xAF0},
    {"MOVE#II_R16", "C255", 255, 0xC99, 0xAF8},
};

// Constant counts of many banks, whose low byte is not 0: the high byte of
// the count runs down through the borrow.
const BlockCase kLongBlocks[] = {
    {"MOVE#II_C16", "1000", 1000, 0x100, 0xB10},
    {"CLEAR#VAR_C16", "2300", 2300, 0, 0x1F0},
};

void AddBlocks(RamProgram& p, std::span<const BlockCase> cases) {
    for (const BlockCase& c : cases) {
        p.Case(std::string(c.opcode) + " " + c.count);
        if (c.source) p.Point(1, c.source);
        p.Point(0, c.destination);
        p.Line(std::string(c.opcode) + " " + c.count);
        if (c.source) p.ram.Write(c.destination, p.ram.Read(c.source, c.n));
        else p.ram.Fill(c.destination, c.n, 0);
        p.Capture("FSR0L", c.destination + c.n);
        if (c.source) p.Capture("FSR1L", c.source + c.n);
    }
}

// Every width of the four move directions, each into fresh bytes after the
// one before, with a byte between them.
void AddTypedMoves(RamProgram& p) {
    const struct {
        const char* name;
        int source, destination;
    } widths[] = {{"0808", 1, 1}, {"0816", 1, 2}, {"0832", 1, 4}, {"1616", 2, 2}, {"1632", 2, 4}, {"3232", 4, 4}};
    const char* const variables[] = {"", "SRC8", "SRC16", "", "SRC32"};
    const uint64_t variableValues[] = {0, 156, kSrc16, 0, kSrc32};
    const char* const constants[] = {"", "199", "48879", "", "3735928559"};
    const uint64_t constantValues[] = {0, 199, 48879, 0, 3735928559u};

    uint32_t at = 0xD20, source = 0xC30;
    for (const auto& w : widths) {
        const int s = w.source, d = w.destination;
        const uint32_t pointerEnd = d == 1 ? at : at + d;

        p.Case(std::string("MOVE#RI_") + w.name);
        p.Point(0, at);
        p.Line(std::string("MOVE#RI_") + w.name + " " + variables[s]);
        p.ram.Write(at, ZeroExtended(LittleEndian(variableValues[s], s), d));
        p.Capture("FSR0L", pointerEnd);
        at += d + 1;

        p.Case(std::string("MOVE#CI_") + w.name);
        p.Point(0, at);
        p.Line(std::string("MOVE#CI_") + w.name + " " + constants[s]);
        p.ram.Write(at, ZeroExtended(LittleEndian(constantValues[s], s), d));
        p.Capture("FSR0L", d == 1 ? at : at + d);
        at += d + 1;

        p.Case(std::string("MOVE#IR_") + w.name);
        p.Point(1, source);
        p.Line(std::string("MOVE#IR_") + w.name + " " + p.Absolute(d == 1 ? "BYTE" : d == 2 ? "WORD" : "DWORD", at));
        p.ram.Write(at, ZeroExtended(p.ram.Read(source, s), d));
        p.Capture("FSR1L", s == 1 ? source : source + s);
        at += d + 1;
        source += 5;

        p.Case(std::string("MOVE#II_") + w.name);
        p.Point(1, source);
        p.Point(0, at);
        p.Line(std::string("MOVE#II_") + w.name);
        p.ram.Write(at, ZeroExtended(p.ram.Read(source, s), d));
        p.Capture("FSR0L", at + d);
        p.Capture("FSR1L", source + s);
        at += d + 1;
        source += 5;
    }

    // Constants at the edges of their width, written signed or unsigned.
    const struct {
        const char* opcode;
        int64_t written;
        int source, destination;
    } edges[] = {{"MOVE#CI_0808", -128, 1, 1},        {"MOVE#CI_0816", 255, 1, 2},      {"MOVE#CI_0832", -1, 1, 4},
                 {"MOVE#CI_1616", 65535, 2, 2},       {"MOVE#CI_1632", -32768, 2, 4},   {"MOVE#CI_3232", -1, 4, 4},
                 {"MOVE#CI_3232", -2147483648LL, 4, 4}, {"MOVE#CI_3232", 4294967295LL, 4, 4}};
    for (const auto& e : edges) {
        p.Case(std::string(e.opcode) + " " + std::to_string(e.written));
        p.Point(0, at);
        p.Line(std::string(e.opcode) + " " + std::to_string(e.written));
        p.ram.Write(at, ZeroExtended(LittleEndian(static_cast<uint64_t>(e.written), e.source), e.destination));
        at += e.destination + 1;
    }

    p.Case("LOAD#ADDR FSR0L");
    p.Line("ADDRV = " + std::to_string(at));
    p.Line("LOAD#ADDR FSR0L, ADDRV");
    p.Line("MOVE#CI_0808 77");
    p.ram.Write(at, {77});
}

// Sign extension of negative and positive values, and into a word that
// straddles the boundary of banks 13 and 14.
void AddSignExtension(RamProgram& p) {
    const struct {
        const char* opcode;
        const char* source;
        int width;
        uint64_t value;
        uint32_t at;
    } cases[] = {
        {"SIGN#EXTEND_0816", "SX8N", 2, 0xFF80, 0xDC0},       {"SIGN#EXTEND_0816", "SX8P", 2, 0x007F, 0xDC3},
        {"SIGN#EXTEND_0832", "SX8N", 4, 0xFFFFFF80, 0xDC6},   {"SIGN#EXTEND_0832", "SX8P", 4, 0x7F, 0xDCB},
        {"SIGN#EXTEND_1632", "SX16N", 4, 0xFFFF8000, 0xDD0}, {"SIGN#EXTEND_1632", "SX16P", 4, 0x7FFF, 0xDD5},
        {"SIGN#EXTEND_0816", "SX8N", 2, 0xFF80, 0xDFF},       {"SIGN#EXTEND_0816", "SX8P", 2, 0x007F, 0xEFF},
    };
    for (const auto& c : cases) {
        p.Case(std::string(c.opcode) + " " + c.source);
        p.Line(std::string(c.opcode) + " " + c.source + ", " + p.Absolute(c.width == 2 ? "WORD" : "DWORD", c.at));
        p.ram.Write(c.at, LittleEndian(c.value, c.width));
    }
}

// For every bit number: the four ways to set a bit and the four ways to
// clear one, each on its own byte whose bit starts the other way round;
// the other bits keep the pattern. Then every bit of two bytes read back.
void AddBits(RamProgram& p) {
    const struct {
        const char* opcode;
        bool maskOperand;  // the CONST forms take the mask
        const char* value;
        bool sets;
    } kinds[] = {
        {"SET#BIT", false, "VONE", true},         {"SET#BIT", false, "VZERO", false},
        {"SET#BIT_C08", false, "1", true},        {"SET#BIT_C08", false, "2", false},
        {"SET#BITCONST", true, "VONE", true},     {"SET#BITCONST", true, "VZERO", false},
        {"SET#BITCONST_C08", true, "3", true},    {"SET#BITCONST_C08", true, "0", false},
    };
    uint32_t at = 0xE10;
    for (int n = 0; n < 8; ++n) {
        const uint8_t mask = static_cast<uint8_t>(1 << n);
        for (const auto& k : kinds) {
            p.Case(std::string(k.opcode) + " bit " + std::to_string(n) + " value " + k.value);
            const uint8_t before = k.sets ? PatternByte(at) & ~mask : PatternByte(at) | mask;
            p.Point(0, at);
            p.Line("MOVE#CI_0808 " + std::to_string(before));
            p.Line("ADDRV = " + std::to_string(at));
            p.Line("BITNO = " + std::to_string(n));
            p.Line(std::string(k.opcode) + " ADDRV, " + (k.maskOperand ? std::to_string(mask) : "BITNO") + ", " + k.value);
            p.ram.Write(at, {static_cast<uint8_t>(k.sets ? before | mask : before & ~mask)});
            ++at;
        }
    }

    uint32_t result = 0xF10;
    for (const uint8_t byte : {0xA5, 0x5A}) {
        const uint32_t source = at++;
        p.Case("GET#BIT sources");
        p.Line(p.Absolute("BYTE", source) + " = " + std::to_string(byte));
        p.ram.Write(source, {byte});
        p.Line("ADDRV = " + std::to_string(source));
        for (int n = 0; n < 8; ++n) {
            p.Case("GET#BIT bit " + std::to_string(n) + " of " + std::to_string(byte));
            p.Line("BITNO = " + std::to_string(n));
            p.Line("GET#BIT ADDRV, BITNO, " + p.Absolute("BYTE", result));
            p.ram.Write(result++, {static_cast<uint8_t>((byte >> n) & 1)});
        }
        for (const int mask : {1, 2, 4, 8, 16, 32, 64, 128, 0x18, 0x81}) {
            p.Case("GET#BITCONST mask " + std::to_string(mask) + " of " + std::to_string(byte));
            p.Line("GET#BITCONST ADDRV, " + std::to_string(mask) + ", " + p.Absolute("BYTE", result));
            p.ram.Write(result++, {static_cast<uint8_t>((byte & mask) != 0)});
        }
    }

    // The pointer on the destination itself: the byte is read before the
    // result is written over it.
    for (const int mask : {2, 1}) {
        const uint32_t own = result++;
        p.Case("GET#BITCONST mask " + std::to_string(mask) + " into the byte it reads");
        p.Line(p.Absolute("BYTE", own) + " = 90");
        p.Line("ADDRV = " + std::to_string(own));
        p.Line("GET#BITCONST ADDRV, " + std::to_string(mask) + ", " + p.Absolute("BYTE", own));
        p.ram.Write(own, {static_cast<uint8_t>((90 & mask) != 0)});
    }
}

}  // namespace

TEST(MemoryOpcodesRun, RamHoldsWhatEveryCaseWrites) {
    RamProgram p;
    AddBlocks(p, kBlocks);
    AddTypedMoves(p);
    AddSignExtension(p);
    AddBits(p);
    ExpectRamAsModelled(p, p.Text(kDf, kDfValues));
}

TEST(MemoryOpcodesRun, CountsOfManyBanks) {
    RamProgram p;
    AddBlocks(p, kLongBlocks);
    ExpectRamAsModelled(p, p.Text(kDf, kDfValues));
}

namespace {

struct Refusal {
    const char* line;
    const char* message;
};

// One program of the lines, after a statement that leaves a number in
// CurrentOperand: each line is refused at its line with its message alone.
void ExpectRefusedAtTheirLines(std::span<const Refusal> cases) {
    std::string program = std::string("DEVICE 18F4620\n") + kDf + "START:\nC0 = 77\n";
    std::vector<std::string> expected = {"ERROR"};
    for (const Refusal& c : cases) {
        const auto line = std::count(program.begin(), program.end(), '\n') + 1;
        program += std::string(c.line) + "\n";
        expected.push_back("Error at Line [" + std::to_string(line) + "]\t*** " + c.message + "! ***");
    }
    KvcWorkspace ws;
    const CompiledProgram compiled =
        CompileProgramIn(ws, "refused.imc", {program + "DONE:\nEND\n", "MAXRAM=3968\nMAXROM=65536\n"});
    EXPECT_EQ(compiled.resultList, expected);
    EXPECT_EQ(compiled.run.exitStatus, 1);
}

}  // namespace

// A constant count that is a variable, or that the loop's counter cannot
// hold, is refused at its line: the loop would run another number of times
// than written (a variable was read as 0, 300 ran 44 times, 70000 ran 4464
// times). A missing or undeclared count is refused too, never taken from
// the statement before.
TEST(MemoryOpcodesRun, CountsRefusedAtTheirLines) {
    const Refusal cases[] = {
        {"MOVE#II_C08 SRC8", "Constant count expected: SRC8"},
        {"MOVE#II_C16 C256", "Constant count expected: C256"},
        {"CLEAR#VAR_C08 SRC8", "Constant count expected: SRC8"},
        {"CLEAR#VAR_C16 PORTB", "Constant count expected: PORTB"},
        {"MOVE#II_C08 256", "Count out of range: 256"},
        {"MOVE#II_C08 300", "Count out of range: 300"},
        {"CLEAR#VAR_C08 300", "Count out of range: 300"},
        {"CLEAR#VAR_C08 -1", "Count out of range: -1"},
        {"MOVE#II_C16 65536", "Count out of range: 65536"},
        {"CLEAR#VAR_C16 70000", "Count out of range: 70000"},
        {"MOVE#II_C08 NOSUCH", "' NOSUCH ' not found"},
        {"CLEAR#VAR_C16", "Value Missing"},
        {"MOVE#II_R16", "Value Missing"},
        {"CLEAR#VAR_R16 NOSUCH", "' NOSUCH ' not found"},
    };
    ExpectRefusedAtTheirLines(cases);
}

// The constants of the typed moves must fit their width, signed or
// unsigned, and the masks and values of the bit opcodes a byte: a variable
// was read as 0 or as its address, a wider value was cut.
TEST(MemoryOpcodesRun, ConstantsRefusedAtTheirLines) {
    const Refusal cases[] = {
        {"MOVE#CI_0808 256", "Constant out of range: 256"},
        {"MOVE#CI_0832 -129", "Constant out of range: -129"},
        {"MOVE#CI_1616 70000", "Constant out of range: 70000"},
        {"MOVE#CI_1632 -32769", "Constant out of range: -32769"},
        {"MOVE#CI_0816 SRC8", "Integer constant expected: SRC8"},
        {"MOVE#CI_3232 1.5", "Integer constant expected: 1.5"},
        {"MOVE#CI_0808 NOSUCH", "' NOSUCH ' not found"},
        {"SET#BITCONST ADDRV, 256, VONE", "Constant out of range: 256"},
        {"SET#BITCONST ADDRV, BITNO, VONE", "Integer constant expected: BITNO"},
        {"SET#BITCONST_C08 ADDRV, 4, VONE", "Integer constant expected: VONE"},
        {"SET#BITCONST_C08 ADDRV, -1, 1", "Constant out of range: -1"},
        {"SET#BIT_C08 ADDRV, BITNO, 256", "Constant out of range: 256"},
        {"SET#BIT_C08 ADDRV, BITNO, VONE", "Integer constant expected: VONE"},
        {"GET#BITCONST ADDRV, SRC8, SRC8", "Integer constant expected: SRC8"},
        {"GET#BITCONST ADDRV, 300, SRC8", "Constant out of range: 300"},
    };
    ExpectRefusedAtTheirLines(cases);
}

}  // namespace memory_opcodes_run_test
