// Program-memory data read from where the program put it, run in gpsim on
// an 18F4620 (64 KB): strings on both sides of 0x1000, 0x2000 and 256-byte
// pages, in the last bytes of the 64 KB and in the ID locations at
// 0x200000 (reached only through TBLPTRU); every string comparison with
// each string as either operand; every read with TBLPTRU left non-zero
// before its table pointer load, by the program, by a read past 0xFFFF, by
// a far load or by the large code model; RAM addresses written as numbers;
// a statement inside a CONST block. RAM is checked whole against a model
// (support/ram_image.h). Then the placements kvc refuses: code or data past
// the end of program memory, a label above 64 KB taken in 16 bits, an
// unclosed CONST block.
#include "support/hex_file.h"
#include "support/simulator.h"
#include "support/string_cases.h"

#include <cstring>
#include <gtest/gtest.h>

namespace program_memory_run_test {

namespace {

struct PlacedString {
    const char* label;
    uint32_t address;
    const char* text;
};

// Placed by ORG lines in a CONST block, which put the program's code after
// them. "ZZ" at 0x1FFC is "AB" at 0x0FFC to a pointer of 12 bits, and
// 0x1000 the reset vector.
const PlacedString kNear[] = {
    {"S0FFC", 0x0FFC, "AB"}, {"S1000", 0x1000, "AB"}, {"S1004", 0x1004, "AC"}, {"S11FE", 0x11FE, "ABCD"},
    {"S1FFC", 0x1FFC, "ZZ"}, {"S2000", 0x2000, "AB"}, {"S2004", 0x2004, ""},   {"S2FFE", 0x2FFE, "ABCD"},
};
const PlacedString kFar = {"SFAR", 0x200000, "AB"};
// A table across a 256-byte page.
constexpr uint32_t kPageTable = 0x30FC;
uint8_t TableByte(int i) { return static_cast<uint8_t>(0x31 + 7 * i); }

std::vector<uint8_t> StringBytes(const char* text) {
    std::vector<uint8_t> bytes(text, text + std::strlen(text) + 1);
    if (bytes.size() % 2) bytes.push_back(0);  // no label depends on the assembler's padding
    return bytes;
}

std::vector<uint8_t> Table(int from, int count) {
    std::vector<uint8_t> bytes;
    for (int i = from; i < from + count; ++i) bytes.push_back(TableByte(i));
    return bytes;
}

std::string Placed(const std::string& label, uint32_t address, const std::vector<uint8_t>& bytes) {
    return "ORG " + std::to_string(address) + "\n" + label + ":\n" + DataLine(bytes);
}

std::string ProgramData() {
    std::string text = "CONST\n";
    for (const PlacedString& s : kNear) text += Placed(s.label, s.address, StringBytes(s.text));
    text += Placed("TPAGE", kPageTable, Table(0, 16)) + "ENDCONST\n";
    return text + Placed(kFar.label, kFar.address, StringBytes(kFar.text));
}

const char* const kDf = "DF\nCH, 0, BYTE\nPADDR, 1, WORD\nFADDR, 3, DWORD\nC9, 7, WORD\nEDF\n";
const char* const kSetup = "CH = 90\nC9 = 9\nCODE#PTR\n";
// Before every table pointer load: the small code model must clear it.
const char* const kSpoilUpper = "TBLPTRU = 1";

// RAM strings to compare with the program ones, copied from program strings.
const std::pair<const char*, const char*> kRamStrings[] = {
    {"AB", "S0FFC"}, {"AC", "S1004"}, {"ZZ", "S1FFC"}, {"ABCD", "S11FE"}, {"", "S2004"}};

void AddComparisons(StringCases& s) {
    for (const auto& [text, label] : kRamStrings) s.RamString(text, label, text);
    for (const PlacedString& first : kNear) {
        const std::string load = std::string("CODELOAD#EA ") + first.label;
        for (const PlacedString& second : kNear) {
            const bool equal = std::string(first.text) == second.text;
            const std::string what = std::string(first.label) + " against " + second.label;
            s.Compares("CSCS_EA " + what, {kSpoilUpper, load, std::string("COMPARE#CSCS_EA ") + second.label}, equal);
            s.Compares("CSCS_ADDR " + what,
                       {std::string("CODEPTR ") + second.label + ", PADDR", kSpoilUpper, load, "COMPARE#CSCS_ADDR PADDR"},
                       equal);
        }
        for (const auto& [text, label] : kRamStrings)
            s.Compares(std::string("SSC \"") + text + "\" against " + first.label,
                       {"LOAD#EA 0, " + std::to_string(s.RamAddress(text)), kSpoilUpper, load, "COMPARE#SSC"},
                       text == std::string(first.text));
        s.Compares(std::string("CHAR#SCC ") + first.label, {kSpoilUpper, load, "COMPARECHAR#SCC 65"},
                   first.text[0] == 'A');
        s.Compares(std::string("CHAR#SCR ") + first.label, {kSpoilUpper, load, "COMPARECHAR#SCR CH"},
                   first.text[0] == 'Z');
    }
}

// The large code model: the far string against near ones, either first,
// the second one's address from a label or from a DWORD.
void AddFarComparisons(RamProgram& p, StringCases& s) {
    p.Line("CODE_MODEL LARGE");
    const PlacedString strings[] = {kFar, kNear[0], kNear[4], kNear[5]};
    for (const PlacedString& first : strings) {
        for (const PlacedString& second : strings) {
            const bool equal = std::string(first.text) == second.text;
            const std::string what = std::string(first.label) + " against " + second.label + ", large";
            const std::string load = std::string("CODELOAD#EA ") + first.label;
            s.Compares("CSCS_EA " + what, {load, std::string("COMPARE#CSCS_EA ") + second.label}, equal);
            s.Compares("CSCS_ADDR " + what, {"FADDR = " + std::to_string(second.address), load, "COMPARE#CSCS_ADDR FADDR"},
                       equal);
        }
        s.Compares(std::string("SSC against ") + first.label + ", large",
                   {"LOAD#EA 0, " + std::to_string(s.RamAddress("AB")), std::string("CODELOAD#EA ") + first.label,
                    "COMPARE#SSC"},
                   first.text == std::string("AB"));
    }
    p.Line("CODE_MODEL SMALL");
}

// One read into a fresh variable, after the lines that load the table
// pointer.
void Reads(RamProgram& p, StringCases& s, const std::string& what, const std::vector<std::string>& load,
           const char* opcode, const char* type, const std::vector<uint8_t>& bytes) {
    const uint32_t variable = s.Place(bytes.size());
    p.Case(what);
    for (const std::string& line : load) p.Line(line);
    p.Line(std::string(opcode) + " " + p.Absolute(type, variable));
    p.ram.Write(variable, bytes);
}

void AddReads(RamProgram& p, StringCases& s) {
    const std::vector<std::string> page = {kSpoilUpper, "CODELOAD#EA TPAGE"};
    const struct {
        const char* opcode;
        const char* type;
        std::vector<uint8_t> bytes;
    } widths[] = {
        {"CODEMOVE#IR_0808", "BYTE", Table(0, 1)},
        {"CODEMOVE#IR_0816", "WORD", {TableByte(0), 0}},
        {"CODEMOVE#IR_0832", "DWORD", {TableByte(0), 0, 0, 0}},
        {"CODEMOVE#IR_1616", "WORD", Table(0, 2)},
        {"CODEMOVE#IR_1632", "DWORD", {TableByte(0), TableByte(1), 0, 0}},
        {"CODEMOVE#IR_3232", "DWORD", Table(0, 4)},
    };
    for (const auto& w : widths) Reads(p, s, w.opcode, page, w.opcode, w.type, w.bytes);
    const auto table = [](int count) {
        const std::vector<uint8_t> bytes = Table(0, count);
        return std::string(bytes.begin(), bytes.end());
    };
    s.Writes("CODEMOVE#II_3232", {kSpoilUpper, "CODELOAD#EA TPAGE", "CODEMOVE#II_3232"}, table(4));
    s.Writes("CODEMOVE#II_C08", {kSpoilUpper, "CODELOAD#EA TPAGE", "CODEMOVE#II_C08 9"}, table(9));
    s.Writes("CODEMOVE#II_C16", {kSpoilUpper, "CODELOAD#EA TPAGE", "CODEMOVE#II_C16 16"}, table(16));
    s.Writes("CODEMOVE#II_R16", {kSpoilUpper, "CODELOAD#EA TPAGE", "CODEMOVE#II_R16 C9"}, table(9));
    Reads(p, s, "CODELOAD#ADDR", {"CODEPTR TPAGE, PADDR", kSpoilUpper, "CODELOAD#ADDR PADDR"}, "CODEMOVE#IR_1616",
          "WORD", Table(0, 2));
    s.Writes("ASSIGN#CS", {kSpoilUpper, "CODELOAD#EA S2FFE", "ASSIGN#CS"}, Terminated("ABCD"));
    s.Writes("CONCAT#CSCS_EA", {kSpoilUpper, "CODELOAD#EA S1004", "CONCAT#CSCS_EA S11FE"}, Terminated("ACABCD"));

    // A far load, then the small model again.
    Reads(p, s, "ADDROF#LABEL_R24 far", {"ADDROF#LABEL_R24 SFAR"}, "CODEMOVE#IR_1616", "WORD", {'A', 'B'});
    Reads(p, s, "a near read after a far load", {"CODELOAD#EA TPAGE"}, "CODEMOVE#IR_0808", "BYTE", Table(0, 1));
    Reads(p, s, "a large model's far read", {"CODE_MODEL LARGE", "CODELOAD#EA SFAR"}, "CODEMOVE#IR_0808", "BYTE",
          {'A'});
    Reads(p, s, "a near read after the large model's", {"CODE_MODEL SMALL", "CODELOAD#EA S1004"}, "CODEMOVE#IR_1616",
          "WORD", {'A', 'C'});
}

// A RAM address written as a number names its bytes by number: the high
// byte at the next address, not at the number read as hexadecimal.
void AddNumericAddresses(RamProgram& p, StringCases& s) {
    const uint32_t word = s.Place(2), dword = s.Place(4), pointer = s.Place(2);
    p.Case("numeric addresses");
    p.Line("ADDROF#LABEL_R16 S1000, " + std::to_string(word));
    p.Line("ADDROF#LABEL_R32 S11FE, " + std::to_string(dword));
    p.Line("CODEPTR S2FFE, " + std::to_string(pointer));
    p.ram.WriteWord(word, 0x1000);
    p.ram.Write(dword, {0xFE, 0x11, 0, 0});
    p.ram.WriteWord(pointer, 0x2FFE);
    Reads(p, s, "CODELOAD#ADDR of a number", {"CODELOAD#ADDR " + std::to_string(pointer)}, "CODEMOVE#IR_3232", "DWORD",
          {'A', 'B', 'C', 'D'});
}

// A statement inside a CONST block selects its bank in the data placed
// before the program: the code after ENDCONST must select its own, and so
// must code after a label in the block, which a GOSUB reaches with the
// default bank.
void AddConstBlockBank(RamProgram& p) {
    const std::string inData = p.Absolute("BYTE", 0x5F0), after = p.Absolute("BYTE", 0x5F1),
                      called = p.Absolute("BYTE", 0x5F2);
    p.Case("statements inside CONST");
    p.Line("CONSTBANK:");
    p.Line("CONST");
    p.Line(inData + " = 5");
    p.Line("CONSTSUB:");
    p.Line(called + " = 9");
    p.Line("RETURN");
    p.Line("ENDCONST");
    p.Line(after + " = 7");
    p.Line("GOSUB CONSTSUB");
    p.ram.Write(0x5F1, {7, 9});
}

}  // namespace

TEST(ProgramMemoryRun, ReadsFindTheDataWhereItLies) {
    RamProgram p;
    StringCases s(p, 0x100, 0xB00);
    AddComparisons(s);
    AddFarComparisons(p, s);
    AddReads(p, s);
    AddNumericAddresses(p, s);
    AddConstBlockBank(p);
    ExpectRamAsModelled(p, p.Text(kDf, kSetup, ProgramData()));
}

// The last bytes of the 64 KB read: the table pointer passes 0xFFFF, so
// TBLPTRU becomes 1, and the next near table must still be read. (gpsim
// loads no ID locations beside data at the end of the 64 KB and at an ORG
// in a CONST block: this program has its own.)
TEST(ProgramMemoryRun, ReadsAfterTheEndOfThe64K) {
    RamProgram p;
    StringCases s(p, 0x100, 0xB00);
    const auto table = [](int from, int count) {
        const std::vector<uint8_t> bytes = Table(from, count);
        return std::string(bytes.begin(), bytes.end());
    };
    s.Writes("CODEMOVE#II_C08 to the end", {"CODELOAD#EA TEND", "CODEMOVE#II_C08 8"}, table(0, 8));
    Reads(p, s, "CODEMOVE#IR_3232 of the last bytes", {}, "CODEMOVE#IR_3232", "DWORD", StringBytes("AB"));
    Reads(p, s, "a near read after the end", {"CODELOAD#EA TNEAR"}, "CODEMOVE#IR_0808", "BYTE", Table(8, 1));
    s.Writes("ASSIGN#CS of the last string", {"CODELOAD#EA SFFFC", "ASSIGN#CS"}, Terminated("AB"));
    s.Compares("the last string against a near one", {"CODELOAD#EA SFFFC", "COMPARE#CSCS_EA SNEAR"}, true);
    s.Compares("a near string against the last one", {"CODELOAD#EA SNEAR", "COMPARE#CSCS_EA SFFFC"}, true);
    s.Writes("CODEMOVE#II_C16 after the comparisons", {"CODELOAD#EA TNEAR", "CODEMOVE#II_C16 3"}, table(8, 3));
    const std::string data = "CONST\nTNEAR:\n" + DataLine(Table(8, 4)) + "SNEAR:\n" + DataLine(StringBytes("AB")) +
                             "ENDCONST\n" + Placed("TEND", 0xFFF4, Table(0, 8)) + Placed("SFFFC", 0xFFFC, StringBytes("AB"));
    ExpectRamAsModelled(p, p.Text(kDf, kSetup, data));
}

namespace {

const char* const k4520 = "MAXRAM=1536\nMAXROM=32768\n";
const char* const k8722 = "MAXRAM=3936\nMAXROM=131072\n";

// Whether the image holds movlw k, movwf f (the access bank's address or
// the banked one's low byte).
bool LoadsConstant(const std::map<uint32_t, uint8_t>& image, uint32_t k, uint32_t f) {
    const auto at = [&image](uint32_t address) { return image.count(address) ? image.at(address) : -1; };
    for (const auto& [address, byte] : image)
        if (byte == k && at(address + 1) == 0x0E && at(address + 2) == static_cast<int>(f & 0xFF) &&
            (at(address + 3) & 0xFE) == 0x6E)
            return true;
    return false;
}

// A program of the part whose code is `code` (one statement a line, the
// first the program's line 3) and whose data lines `data` follow its end.
std::string Program(const char* part, const std::string& code, const std::string& data) {
    return std::string("DEVICE ") + part + "\nSTART:\n" + code + "DONE:\nEND\n" + data;
}

}  // namespace

// What lies past the part's program memory is refused, naming the limit:
// an ORG there at its line, data that runs past the end at the line that
// places it, data that an ORG inside inline assembly in a CONST block puts
// there (at its line, though the block stands in the library); data that ends exactly at the end
// passes. A label above 64 KB taken in 16 bits is refused at the line that
// takes it, and one that a string of the small code model reads; the large
// code model reads it. A CONST block without its
// ENDCONST is refused at its CONST line.
TEST(ProgramMemoryRun, PlacementsRefusedAtTheirLines) {
    const std::string far = "ORG 65536\nFAR:\n@ db 1,2\n";
    const struct {
        const char* part;
        const char* companion;
        std::string program;
        std::vector<std::string> result;
    } cases[] = {
        {"18F4520", k4520, Program("18F4520", "", "ORG 32768\nD1:\n@ db 1,2\n"),
         {"ERROR", "Error at Line [5]\t*** ORG past the end of program memory (32768 bytes): 32768! ***"}},
        {"18F8722", k8722, Program("18F8722", "", "ORG 131072\nD1:\n@ db 1,2\n"),
         {"ERROR", "Error at Line [5]\t*** ORG past the end of program memory (131072 bytes): 131072! ***"}},
        {"18F4520", k4520, Program("18F4520", "", "ORG 32764\nD1:\n@ db 1,2,3,4\n@ db 5,6\n"),
         {"ERROR", "Error at Line [8]\t*** Code or data past the end of program memory (32768 bytes) at 0x8000! ***"}},
        {"18F4520", k4520, Program("18F4520", "CONST\n@ org 0x8000\nD1:\n@ db 1,2\nENDCONST\n", ""),
         {"ERROR", "Error at Line [6]\t*** Code or data past the end of program memory (32768 bytes) at 0x8000! ***"}},
        {"18F8722", k8722, Program("18F8722", "CODELOAD#EA FAR\nCODEPTR FAR, TBLPTRL\n", far),
         {"ERROR", "Error at Line [3]\t*** Program address above 64 KB taken in 16 bits: FAR at 0x10000! ***",
          "Error at Line [4]\t*** Program address above 64 KB taken in 16 bits: FAR at 0x10000! ***"}},
        {"18F8722", k8722, Program("18F8722", "CONCAT#CSCS_EA FAR\nCOMPARE#CSCS_EA FAR\n", far),
         {"ERROR", "Error at Line [3]\t*** Program address above 64 KB taken in 16 bits: FAR at 0x10000! ***",
          "Error at Line [4]\t*** Program address above 64 KB taken in 16 bits: FAR at 0x10000! ***"}},
        // The small model's string routines clear TBLPTRU: a far label
        // that ADDROF#LABEL_R24 loaded is refused where a string reads it,
        // not where a CODEMOVE does.
        {"18F8722", k8722,
         Program("18F8722",
                 "LOAD#EA 0, 40\nADDROF#LABEL_R24 FAR\nASSIGN#CS\nADDROF#LABEL_R24 FAR\nCOMPARE#SSC\n"
                 "ADDROF#LABEL_R24 FAR\nCODEMOVE#IR_0808 TBLPTRL\n",
                 far),
         {"ERROR",
          "Error at Line [5]\t*** Program address above 64 KB read as a string, which the small code model reads from "
          "the low 64 KB: FAR at 0x10000! ***",
          "Error at Line [7]\t*** Program address above 64 KB read as a string, which the small code model reads from "
          "the low 64 KB: FAR at 0x10000! ***"}},
        {"18F4520", k4520, Program("18F4520", "CONST\nD1:\n@ db 1,2\n", ""),
         {"ERROR", "Error at Line [3]\t*** CONST without ENDCONST! ***"}},
    };
    KvcWorkspace ws;
    for (const auto& c : cases) {
        const CompiledProgram compiled = CompileProgramIn(ws, "placed.imc", {c.program, c.companion});
        EXPECT_EQ(compiled.resultList, c.result) << c.program;
        EXPECT_NE(compiled.run.exitStatus, 0) << c.program;
    }
}

// Data up to the last byte passes; a far table on a part of 128 KB is read
// through TBLPTRU under the large code model: the image holds the table at
// 0x10000 and the load of TBLPTRU with 1 (movlw 1, movwf TBLPTRU).
TEST(ProgramMemoryRun, DataToTheEndAndFarTablesPass) {
    KvcWorkspace ws;
    const CompiledProgram last =
        CompileProgramIn(ws, "last.imc", {Program("18F4520", "", "ORG 32764\nD1:\n@ db 1,2,3,4\n"), k4520});
    ASSERT_TRUE(last.Succeeded()) << last.run.stderrText;
    EXPECT_EQ(HexBytes(last.base + ".hex").at(0x7FFF), 4);

    const CompiledProgram large = CompileProgramIn(
        ws, "large.imc", {Program("18F8722", "CODE_MODEL LARGE\nCODELOAD#EA FAR\n", "ORG 65536\nFAR:\n@ db 7,9\n"), k8722});
    ASSERT_TRUE(large.Succeeded()) << large.run.stderrText;
    const std::map<uint32_t, uint8_t> image = HexBytes(large.base + ".hex");
    EXPECT_EQ(image.at(0x10000), 7);
    EXPECT_EQ(image.at(0x10001), 9);
    EXPECT_TRUE(LoadsConstant(image, 1, 0xF8));
}

// The address of a label taken into RAM in 16 bits on a part of 128 KB: a
// label above 64 KB is refused at the line that takes it (ADDROF#LABEL_R16
// always, ADDROF#LABEL_R32 when workaround_addroflabel=0 clears its upper
// bytes); ADDROF#LABEL_R32 with the workaround loads all of it, as does
// the assignment to a DWORD, and a near label passes in 16 bits, assigned
// to a WORD too. The image holds the loads of the right bytes.
TEST(ProgramMemoryRun, LabelAddressesAbove64KInRam) {
    const std::string data = "NEAR:\n@ db 3,4\nORG 65536\nFAR:\n@ db 1,2\n";
    const std::string df = "DF\nPX, 0, WORD\nDX, 2, DWORD\nPY, 6, WORD\nDY, 8, DWORD\nEDF\n";
    const auto program = [&](const std::string& code) { return Program("18F8722", df + code, data); };
    const std::string refused = "*** Program address above 64 KB taken in 16 bits: FAR at 0x10000! ***";
    const struct {
        const char* settings;
        std::string code;
        std::vector<std::string> result;
    } refusals[] = {
        {"", "ADDROF#LABEL_R16 FAR, PX\n", {"ERROR", "Error at Line [9]\t" + refused}},
        {"[OPTIONS]\nworkaround_addroflabel=0\n", "ADDROF#LABEL_R16 NEAR, PX\nADDROF#LABEL_R32 FAR, DX\n",
         {"ERROR", "Error at Line [10]\t" + refused}},
    };
    for (const auto& c : refusals) {
        KvcWorkspace ws(c.settings);
        const CompiledProgram compiled = CompileProgramIn(ws, "far.imc", {program(c.code), k8722});
        EXPECT_EQ(compiled.resultList, c.result) << c.settings << c.code;
        EXPECT_NE(compiled.run.exitStatus, 0) << c.code;
    }

    KvcWorkspace ws;
    const CompiledProgram passed =
        CompileProgramIn(ws, "near.imc", {program("ADDROF#LABEL_R16 NEAR, PX\nADDROF#LABEL_R32 FAR, DX\n"
                                                  "PY = NEAR\nDY = FAR\n"), k8722});
    ASSERT_TRUE(passed.Succeeded()) << passed.run.stderrText;
    const ListingSymbols symbols(passed.base + ".lst");
    const uint32_t nearLabel = symbols.Value("NEAR"), px = symbols.Value("PX"), dx = symbols.Value("DX");
    const uint32_t py = symbols.Value("PY"), dy = symbols.Value("DY");
    ASSERT_LT(nearLabel, 0x10000u);
    ASSERT_EQ(symbols.Value("FAR"), 0x10000u);
    const std::map<uint32_t, uint8_t> image = HexBytes(passed.base + ".hex");
    for (const uint32_t word : {px, py}) {
        EXPECT_TRUE(LoadsConstant(image, nearLabel >> 8, word + 1)) << word;
        EXPECT_TRUE(LoadsConstant(image, nearLabel & 0xFF, word)) << word;
    }
    for (const uint32_t dword : {dx, dy}) EXPECT_TRUE(LoadsConstant(image, 1, dword + 2)) << dword;
}

}  // namespace program_memory_run_test
