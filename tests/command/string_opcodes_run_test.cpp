// The string and program-memory opcodes run in gpsim on an 18F4620: string
// assignment and every concatenation form, chained and filling their
// destination exactly; comparisons that find strings equal, less, greater
// or a prefix, each followed by both jumps on the result; and tables read
// from program memory byte for byte in every width and count form, near
// and far. gpsim knows no PIC18 with more than 64 KB of program memory, so
// the far data lies in the ID locations at 0x200000, which the table
// pointer reaches only through TBLPTRU, as it would reach 0x10000 and up.
// One program holds every case; its RAM is checked whole against a model
// (support/ram_image.h).
#include "support/string_cases.h"

#include <cstring>
#include <gtest/gtest.h>

namespace string_opcodes_run_test {

namespace {

// Zero-terminated strings in program memory, placed by a CONST block.
const std::pair<const char*, const char*> kProgramStrings[] = {
    {"PHELLO", "HELLO"}, {"PHELLO2", "HELLO"}, {"PAB", "AB"}, {"PABC", "ABC"}, {"PABD", "ABD"},
    {"PEMPTY", ""},      {"PA", "A"},          {"PBC", "BC"}, {"PXYZ", "XYZ"}, {"PFAR", "FAR!"},
};
constexpr int kTableSize = 300;
uint8_t TableByte(int i) { return static_cast<uint8_t>(i * 37 + 11); }
// The ID locations: a string and three bytes after its terminator.
const std::vector<uint8_t> kFarBytes = {'F', 'A', 'R', '!', 0, 0x12, 0x34, 0x56};
constexpr uint32_t kFarAddress = 0x200000;

// Each string padded to an even length, so that no label depends on how
// the assembler pads a db line.
std::string ProgramData() {
    std::string text = "CONST\n";
    for (const auto& [label, string] : kProgramStrings) {
        std::vector<uint8_t> bytes(string, string + std::strlen(string) + 1);
        if (bytes.size() % 2) bytes.push_back(0);
        text += std::string(label) + ":\n" + DataLine(bytes);
    }
    text += "TABLE:\n";
    for (int i = 0; i < kTableSize; i += 20) {
        std::vector<uint8_t> bytes;
        for (int k = i; k < i + 20; ++k) bytes.push_back(TableByte(k));
        text += DataLine(bytes);
    }
    return text + "ENDCONST\nORG " + std::to_string(kFarAddress) + "\nFARDATA:\n" + DataLine(kFarBytes);
}

// A string with its terminator, as the cases write it.
std::string Z(const std::string& text) { return Terminated(text); }

const char* const kDf =
    "DF\nCH, 0, BYTE\nCH2, 1, BYTE\nVADDR, 2, WORD\nPADDR, 4, WORD\nFADDR, 6, DWORD\nC300, 10, WORD\n"
    "C0W, 12, WORD\nEDF\n";
const char* const kSetup =
    "CH = 66\nCH2 = 67\nC300 = 300\nC0W = 0\nFADDR = 2097152\nCODE#PTR\nCODEPTR PXYZ, PADDR\n";

void AddAssignmentsAndConcatenations(StringCases& s) {
    const std::string hello = s.Source("HELLO"), ab = s.Source("AB"), abc = s.Source("ABC");
    const std::string vaddr = "VADDR = " + std::to_string(s.RamAddress("ABC"));
    s.Writes("ASSIGN#SS", {hello, "ASSIGN#SS"}, Z("HELLO"));
    s.Writes("ASSIGN#SS empty", {s.Source("EMPTY"), "ASSIGN#SS"}, Z(""));
    s.Writes("ASSIGNCHAR#RS", {"ASSIGNCHAR#RS CH"}, Z("B"));
    s.Writes("CONCAT#CS", {"CODELOAD#EA PAB", hello, "CONCAT#CS"}, Z("ABHELLO"));
    s.Writes("CONCAT#SC", {ab, "CODELOAD#EA PXYZ", "CONCAT#SC"}, Z("ABXYZ"));
    s.Writes("CONCAT#SS", {ab, vaddr, "CONCAT#SS VADDR"}, Z("ABABC"));
    s.Writes("CONCAT#CSCS_EA", {"CODELOAD#EA PAB", "CONCAT#CSCS_EA PXYZ"}, Z("ABXYZ"));
    s.Writes("CONCAT#CSCS_ADDR", {"CODELOAD#EA PAB", "CONCAT#CSCS_ADDR PADDR"}, Z("ABXYZ"));
    s.Writes("CONCAT#SCSC_EA", {"CODELOAD#EA PAB", "CONCAT#SCSC_EA PXYZ"}, "ABXYZ");
    s.Writes("CONCAT#SCSC_ADDR", {"CODELOAD#EA PABC", "CONCAT#SCSC_ADDR PADDR"}, "ABCXYZ");
    s.Writes("CONCATCHAR#CSR", {"CODELOAD#EA PAB", "CONCATCHAR#CSR CH"}, Z("ABB"));
    s.Writes("CONCATCHAR#RCS", {"CODELOAD#EA PAB", "CONCATCHAR#RCS CH"}, Z("BAB"));
    s.Writes("CONCATCHAR#SC", {ab, "CONCATCHAR#SC 33"}, Z("AB!"));
    s.Writes("CONCATCHAR#CS", {ab, "CONCATCHAR#CS 33"}, Z("!AB"));
    s.Writes("CONCATCHAR#CR", {"CONCATCHAR#CR 33, CH"}, Z("!B"));
    s.Writes("CONCATCHAR#RC", {"CONCATCHAR#RC CH, 33"}, Z("B!"));
    s.Writes("CONCATCHAR#RR", {"CONCATCHAR#RR CH, CH2"}, Z("BC"));
    s.Writes("CONCATCHAR#RS", {ab, "CONCATCHAR#RS CH"}, Z("BAB"));
    s.Writes("CONCATCHAR#SR", {ab, "CONCATCHAR#SR CH"}, Z("ABB"));
    s.Writes("CONCATCHAR#CCS", {"CODELOAD#EA PAB", "CONCATCHAR#CCS 33"}, "!AB");
    s.Writes("CONCATCHAR#CSC", {"CODELOAD#EA PAB", "CONCATCHAR#CSC 33"}, "AB!");
    // A character constant is the character in any integer notation, a
    // signed byte included.
    s.Writes("ASSIGNCHAR#CS %1000001", {"ASSIGNCHAR#CS %1000001"}, Z("A"));
    s.Writes("ASSIGNCHAR#CS $41", {"ASSIGNCHAR#CS $41"}, Z("A"));
    s.Writes("CONCATCHAR#SC 0X21", {ab, "CONCATCHAR#SC 0X21"}, Z("AB!"));
    s.Writes("CONCATCHAR#CS 0B100001", {ab, "CONCATCHAR#CS 0B100001"}, Z("!AB"));
    s.Writes("CONCATCHAR#CR $21", {"CONCATCHAR#CR $21, CH"}, Z("!B"));
    s.Writes("CONCATCHAR#RC %100001", {"CONCATCHAR#RC CH, %100001"}, Z("B!"));
    s.Writes("CONCATCHAR#SC -23", {ab, "CONCATCHAR#SC -23"}, Z("AB\xE9"));
    s.Writes("CONCATCHAR#CCS \"!\"", {"CODELOAD#EA PAB", "CONCATCHAR#CCS \"!\""}, "!AB");
    // Each part continues where the one before ended, over its terminator.
    s.Writes("chain", {"CODELOAD#EA PAB", "ASSIGN#CS", abc, "CONCATCHAR#SC 33", "CONCATCHAR#RC CH, 63"},
             Z("ABABC!B?"));
    // Seven characters and the terminator fill an eight-byte destination;
    // the byte after it keeps the pattern.
    s.Writes("exact fit", {"CODELOAD#EA PHELLO", ab, "CONCAT#CS"}, Z("HELLOAB"));
}

void AddComparisons(StringCases& s) {
    auto ramRam = [&](const std::string& first, const std::string& second) {
        return std::vector<std::string>{s.Source(first), "LOAD#EA 0, " + std::to_string(s.RamAddress(second)),
                                        "COMPARE#SS"};
    };
    auto ramProgram = [&](const std::string& ram, const std::string& label) {
        return std::vector<std::string>{"LOAD#EA 0, " + std::to_string(s.RamAddress(ram)), "CODELOAD#EA " + label,
                                        "COMPARE#SSC"};
    };
    auto ram = [&](const std::string& name, const std::string& line) {
        return std::vector<std::string>{"LOAD#EA 0, " + std::to_string(s.RamAddress(name)), line};
    };
    auto program = [](const std::string& label, const std::string& line) {
        return std::vector<std::string>{"CODELOAD#EA " + label, line};
    };
    s.Compares("SS equal", ramRam("HELLO", "HELLO2"), true);
    s.Compares("SS less", ramRam("ABC", "ABD"), false);
    s.Compares("SS greater", ramRam("ABD", "ABC"), false);
    s.Compares("SS prefix", ramRam("AB", "ABC"), false);
    s.Compares("SS longer", ramRam("ABC", "AB"), false);
    s.Compares("SS both empty", ramRam("EMPTY", "EMPTY"), true);
    s.Compares("SS empty first", ramRam("EMPTY", "A"), false);
    s.Compares("SS empty second", ramRam("A", "EMPTY"), false);
    s.Compares("SSC equal", ramProgram("HELLO", "PHELLO"), true);
    s.Compares("SSC less", ramProgram("ABC", "PABD"), false);
    s.Compares("SSC greater", ramProgram("ABD", "PABC"), false);
    s.Compares("SSC prefix", ramProgram("AB", "PABC"), false);
    s.Compares("SSC longer", ramProgram("ABC", "PAB"), false);
    s.Compares("SSC empty", ramProgram("EMPTY", "PEMPTY"), true);
    s.Compares("CSCS_EA equal", program("PHELLO", "COMPARE#CSCS_EA PHELLO2"), true);
    s.Compares("CSCS_EA same string", program("PABC", "COMPARE#CSCS_EA PABC"), true);
    s.Compares("CSCS_EA less", program("PABC", "COMPARE#CSCS_EA PABD"), false);
    s.Compares("CSCS_EA prefix", program("PAB", "COMPARE#CSCS_EA PABC"), false);
    s.Compares("CSCS_ADDR equal", program("PXYZ", "COMPARE#CSCS_ADDR PADDR"), true);
    s.Compares("CSCS_ADDR greater", program("PABC", "COMPARE#CSCS_ADDR PADDR"), false);
    s.Compares("CHAR#SC equal", ram("A", "COMPARECHAR#SC 65"), true);
    s.Compares("CHAR#SC longer", ram("AB", "COMPARECHAR#SC 65"), false);
    s.Compares("CHAR#SC other", ram("B", "COMPARECHAR#SC 65"), false);
    s.Compares("CHAR#SC empty", ram("EMPTY", "COMPARECHAR#SC 65"), false);
    s.Compares("CHAR#SC $41", ram("A", "COMPARECHAR#SC $41"), true);
    s.Compares("CHAR#SC %1000010", ram("B", "COMPARECHAR#SC %1000010"), true);
    s.Compares("CHAR#SR equal", ram("B", "COMPARECHAR#SR CH"), true);
    s.Compares("CHAR#SR other", ram("AB", "COMPARECHAR#SR CH"), false);
    // Program memory: the first character alone decides.
    s.Compares("CHAR#SCC first", program("PAB", "COMPARECHAR#SCC 65"), true);
    s.Compares("CHAR#SCC only", program("PA", "COMPARECHAR#SCC 65"), true);
    s.Compares("CHAR#SCC other", program("PXYZ", "COMPARECHAR#SCC 65"), false);
    s.Compares("CHAR#SCC 0X41", program("PAB", "COMPARECHAR#SCC 0X41"), true);
    s.Compares("CHAR#SCR first", program("PBC", "COMPARECHAR#SCR CH"), true);
    s.Compares("CHAR#SCR other", program("PAB", "COMPARECHAR#SCR CH"), false);
}

std::vector<uint8_t> Table(int from, int count) {
    std::vector<uint8_t> bytes;
    for (int i = from; i < from + count; ++i) bytes.push_back(TableByte(i));
    return bytes;
}
std::string Of(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void AddProgramMemoryReads(RamProgram& p, StringCases& s) {
    const struct {
        const char* line;
        int count;
    } counted[] = {
        {"CODEMOVE#II_C16 300", 300}, {"CODEMOVE#II_C16 0", 0}, {"CODEMOVE#II_C16 1", 1},
        {"CODEMOVE#II_C08 255", 255}, {"CODEMOVE#II_C08 0", 256}, {"CODEMOVE#II_C08 1", 1},
        {"CODEMOVE#II_R16 C300", 300}, {"CODEMOVE#II_R16 C0W", 0},
    };
    for (const auto& c : counted) s.Writes(c.line, {"CODELOAD#EA TABLE", c.line}, Of(Table(0, c.count)));

    // The widths in turn, each going on where the one before left TBLPTR.
    const struct {
        const char* name;
        int source, destination;
    } widths[] = {{"0808", 1, 1}, {"0816", 1, 2}, {"0832", 1, 4}, {"1616", 2, 2}, {"1632", 2, 4}, {"3232", 4, 4}};
    p.Case("CODELOAD#EA TABLE");
    p.Line("CODELOAD#EA TABLE");
    int t = 0;
    for (const auto& w : widths) {
        std::vector<uint8_t> bytes = Table(t, w.source);
        bytes.resize(w.destination, 0);
        t += w.source;
        const uint32_t at = s.Place(w.destination);
        p.Case(std::string("CODEMOVE#II_") + w.name);
        p.Point(0, at);
        p.Line(std::string("CODEMOVE#II_") + w.name);
        p.ram.Write(at, bytes);
        // A zero-extended destination leaves FSR0 on its last byte.
        p.Capture("FSR0L", at + w.destination - (w.destination > w.source ? 1 : 0));

        bytes = Table(t, w.source);
        bytes.resize(w.destination, 0);
        t += w.source;
        const uint32_t variable = s.Place(w.destination);
        p.Case(std::string("CODEMOVE#IR_") + w.name);
        p.Line(std::string("CODEMOVE#IR_") + w.name + " " +
               p.Absolute(w.destination == 1 ? "BYTE" : w.destination == 2 ? "WORD" : "DWORD", variable));
        p.ram.Write(variable, bytes);
    }

    // A byte moved after a zero-extended one from program memory lands on
    // its zero high byte; after one from RAM, past it.
    s.Writes("CODEMOVE#II_0816, MOVE#II_0808",
             {"CODELOAD#EA TABLE", s.Source("HELLO"), "CODEMOVE#II_0816", "MOVE#II_0808"},
             Of({TableByte(0), 'H'}));
    s.Writes("MOVE#II_0816, MOVE#II_0808", {s.Source("HELLO"), "MOVE#II_0816", "MOVE#II_0808"},
             Of({'H', 0, 'E'}));
}

// Every string opcode of the large code model reads the far string where
// it lies, first or second, beside near ones: a far string read from the
// low 64 KB would give the bytes of the reset vector.
void AddFarStringOpcodes(StringCases& s) {
    const std::string ab = s.Source("AB"), far = "CODELOAD#EA FARDATA";
    s.Writes("far CONCAT#CS", {far, ab, "CONCAT#CS"}, Z("FAR!AB"));
    s.Writes("far CONCAT#SC", {ab, far, "CONCAT#SC"}, Z("ABFAR!"));
    s.Writes("far CONCAT#CSCS_EA, first", {far, "CONCAT#CSCS_EA PXYZ"}, Z("FAR!XYZ"));
    s.Writes("far CONCAT#CSCS_EA, second", {"CODELOAD#EA PAB", "CONCAT#CSCS_EA FARDATA"}, Z("ABFAR!"));
    s.Writes("far CONCAT#CSCS_ADDR", {"CODELOAD#EA PAB", "CONCAT#CSCS_ADDR FADDR"}, Z("ABFAR!"));
    s.Writes("far CONCAT#SCSC_EA", {far, "CONCAT#SCSC_EA FARDATA"}, "FAR!FAR!");
    s.Writes("far CONCAT#SCSC_ADDR", {"CODELOAD#EA PXYZ", "CONCAT#SCSC_ADDR FADDR"}, "XYZFAR!");
    s.Writes("far CONCATCHAR#CSR", {far, "CONCATCHAR#CSR CH"}, Z("FAR!B"));
    s.Writes("far CONCATCHAR#RCS", {far, "CONCATCHAR#RCS CH"}, Z("BFAR!"));
    s.Writes("far CONCATCHAR#CCS", {far, "CONCATCHAR#CCS 33"}, "!FAR!");
    s.Writes("far CONCATCHAR#CSC", {far, "CONCATCHAR#CSC 33"}, "FAR!!");
    s.RamString("FAR", "FARDATA", "FAR!");
    const std::string ramFar = "LOAD#EA 0, " + std::to_string(s.RamAddress("FAR"));
    s.Compares("far SSC", {ramFar, far, "COMPARE#SSC"}, true);
    s.Compares("far SSC, near copy", {ramFar, "CODELOAD#EA PFAR", "COMPARE#SSC"}, true);
    s.Compares("far SSC other", {"LOAD#EA 0, " + std::to_string(s.RamAddress("AB")), far, "COMPARE#SSC"}, false);
    s.Compares("far CSCS_EA, first", {far, "COMPARE#CSCS_EA PFAR"}, true);
    s.Compares("far CSCS_EA, second", {"CODELOAD#EA PFAR", "COMPARE#CSCS_EA FARDATA"}, true);
    s.Compares("far CSCS_EA, other", {"CODELOAD#EA PXYZ", "COMPARE#CSCS_EA FARDATA"}, false);
    s.Compares("far CSCS_ADDR", {"CODELOAD#EA PFAR", "COMPARE#CSCS_ADDR FADDR"}, true);
    s.Compares("far CHAR#SCC", {far, "COMPARECHAR#SCC 70"}, true);
    s.Compares("far CHAR#SCR", {far, "COMPARECHAR#SCR CH"}, false);
}

// Far data through TBLPTRU in the large code model, and the small model
// again after it: QM_LOAD_MEMSTR clears the TBLPTRU that far reads left.
void AddFarReads(RamProgram& p, StringCases& s) {
    p.Line("CODE_MODEL LARGE");
    s.Writes("far ASSIGN#CS", {"CODELOAD#EA FARDATA", "ASSIGN#CS"}, Z("FAR!"));
    s.Writes("far CODEMOVE#II_C08", {"CODELOAD#EA FARDATA", "CODEMOVE#II_C08 8"}, Of(kFarBytes));
    s.Writes("far CODEMOVE#II_C16", {"CODELOAD#EA FARDATA", "CODEMOVE#II_C16 6"}, Of({'F', 'A', 'R', '!', 0, 0x12}));
    const struct {
        const char* line;
        const char* type;
        std::vector<uint8_t> bytes;
    } reads[] = {
        {"CODEMOVE#IR_3232", "DWORD", {'F', 'A', 'R', '!'}},
        {"CODEMOVE#IR_1632", "DWORD", {'F', 'A', 0, 0}},
        {"CODEMOVE#IR_0816", "WORD", {'F', 0}},
    };
    for (const auto& r : reads) {
        const uint32_t variable = s.Place(r.bytes.size());
        p.Case(std::string("far ") + r.line);
        p.Line("CODELOAD#ADDR FADDR");
        p.Line(std::string(r.line) + " " + p.Absolute(r.type, variable));
        p.ram.Write(variable, r.bytes);
    }
    s.Writes("near ASSIGN#CS, large", {"CODELOAD#EA PXYZ", "ASSIGN#CS"}, Z("XYZ"));
    s.Writes("CONCAT#CS, large", {"CODELOAD#EA PXYZ", s.Source("AB"), "CONCAT#CS"}, Z("XYZAB"));
    AddFarStringOpcodes(s);
    p.Line("CODELOAD#EA FARDATA");
    p.Line("CODE_MODEL SMALL");
    s.Writes("ASSIGN#CS after far reads", {"CODELOAD#EA PAB", "ASSIGN#CS"}, Z("AB"));
}

}  // namespace

TEST(StringOpcodesRun, RamHoldsWhatEveryCaseWrites) {
    RamProgram p;
    StringCases s(p);
    s.RamString("HELLO", "PHELLO", "HELLO");
    s.RamString("HELLO2", "PHELLO2", "HELLO");
    s.RamString("AB", "PAB", "AB");
    s.RamString("ABC", "PABC", "ABC");
    s.RamString("ABD", "PABD", "ABD");
    s.RamString("EMPTY", "PEMPTY", "");
    s.RamString("A", "PA", "A");
    s.RamString("B", nullptr, "B");
    AddAssignmentsAndConcatenations(s);
    AddComparisons(s);
    AddProgramMemoryReads(p, s);
    AddFarReads(p, s);
    ExpectRamAsModelled(p, p.Text(kDf, kSetup, ProgramData()));
}

}  // namespace string_opcodes_run_test
