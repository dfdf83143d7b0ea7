// Whole programs of declarations and assignments run in gpsim: variables of
// every kind in DF and ADF blocks, in the access bank and in banked RAM,
// given constants, variables, bits, VARPTR addresses and label addresses.
// Every target must hold the value worked out here from the program's text;
// the declared variables must sit where their declarations ask.
#include "driver/symbols.h"
#include "support/float_bytes.h"
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace assignments_run_test {

namespace {

// Where targets go: the DF block's access-bank part and its banked part of
// bank 0, then ADF addresses in banks 1, 2 and 5. Each target has 4 bytes.
struct Place {
    bool absolute;
    uint32_t first;  // DF offset or ADF address
};
const Place kPlaces[] = {{false, 40}, {false, 120}, {true, 0x100}, {true, 0x200}, {true, 0x500}};

// The DF block's variables lie after the 25 bytes of the system variables.
const uint32_t kDfBase = 25;

// The sources, declared first in the DF block, and their values.
const uint32_t kSB = 0xA5, kSW = 0xBEEF, kSD = 0x89ABCDEF;
const float kSF = 2.5f;
const uint32_t kSN = 0xFFFFFF00;  // a dword that a float holds exactly: 4294967040
const uint32_t kSBAddress = kDfBase + 0, kSWAddress = kDfBase + 1, kSDAddress = kDfBase + 3;

// A label placed by ORG, so that its address is known here.
const uint32_t kFarAddress = 0x1234;

struct AssignCase {
    const char* what;
    uint8_t targetType;  // TypeBit: a byte target written through bit `bit`
    std::string rightSide;
    uint64_t expected;  // the target's bytes, little-endian
    std::string init = "";  // a constant assigned to the target first
    int bit = 0;
};

const std::vector<AssignCase>& Cases() {
    static const std::vector<AssignCase> cases = {
        // Constants by the byte rule: clrf, setf, movlw.
        {"byte constant", TypeByte, "200", 200},
        {"byte $FF", TypeByte, "$FF", 0xFF},
        {"byte 0", TypeByte, "0", 0, "99"},
        {"byte character", TypeByte, "\"A\"", 65},
        {"word constant", TypeWord, "1000", 1000},
        {"word binary", TypeWord, "%1010101011110000", 0xAAF0},
        {"word 0", TypeWord, "0", 0, "65535"},
        {"dword hex", TypeDword, "$12345678", 0x12345678},
        {"dword all ones", TypeDword, "4294967295", 0xFFFFFFFF},
        {"bit set", TypeBit, "1", 0x08, "0", 3},
        {"bit cleared", TypeBit, "0", 0x7F, "255", 7},
        {"byte from a real", TypeByte, "7.9", 7},
        {"word from a negated real", TypeWord, "-2.5", 0xFFFE},
        // Constants into a FLOAT.
        {"float literal", TypeFloat, "2.5", FloatBytes(2.5f)},
        {"negative float literal", TypeFloat, "-1.5", FloatBytes(-1.5f)},
        {"integer as float", TypeFloat, "100000", FloatBytes(100000.0f)},
        {"negated integer as float", TypeFloat, "-5", FloatBytes(-5.0f)},
        {"complemented integer as float", TypeFloat, "~5", FloatBytes(4294967290.0f)},
        // Variables: copies, narrowing, zero extension over old contents.
        {"byte from byte", TypeByte, "SB", kSB},
        {"word from byte", TypeWord, "SB", kSB, "65535"},
        {"dword from byte", TypeDword, "SB", kSB, "4294967295"},
        {"byte from word", TypeByte, "SW", kSW & 0xFF},
        {"word from word", TypeWord, "SW", kSW},
        {"dword from word", TypeDword, "SW", kSW, "4294967295"},
        {"byte from dword", TypeByte, "SD", kSD & 0xFF},
        {"word from dword", TypeWord, "SD", kSD & 0xFFFF},
        {"dword from dword", TypeDword, "SD", kSD},
        {"byte from cast", TypeByte, "SW.HIGHBYTE", kSW >> 8},
        {"word from cast", TypeWord, "SD.HIGHWORD", kSD >> 16},
        {"float from float", TypeFloat, "SF", FloatBytes(kSF)},
        {"negated float", TypeFloat, "-SF", FloatBytes(-kSF)},
        // Conversions through the float routines: integers read unsigned, a
        // dword too (0xFFFFFF00 is 4294967040.0); floats truncated toward zero.
        {"float from byte", TypeFloat, "SB", FloatBytes(static_cast<float>(kSB))},
        {"float from word", TypeFloat, "SW", FloatBytes(static_cast<float>(kSW))},
        {"float from dword", TypeFloat, "SN", FloatBytes(static_cast<float>(kSN))},
        {"float from a bit", TypeFloat, "SB.5", FloatBytes(1.0f)},
        {"byte from float", TypeByte, "SF", 2},
        {"word from float", TypeWord, "SF", 2, "65535"},
        {"dword from float", TypeDword, "SF", 2, "4294967295"},
        {"word from negated float", TypeWord, "-SF", 0xFFFE},
        {"dword from negated float", TypeDword, "-SF", 0xFFFFFFFE},
        {"byte from negated float", TypeByte, "-SF", 0xFE},
        {"bit from float", TypeBit, "SF", 0xFE, "255", 0},
        {"bit from negated float", TypeBit, "-SF", 0x00, "0", 2},
        // Bits.
        {"byte from a set bit", TypeByte, "SB.5", 1, "7"},
        {"byte from a clear bit", TypeByte, "SB.1", 0, "7"},
        {"word from a bit", TypeWord, "SW.15", 1, "65535"},
        {"dword from a bit", TypeDword, "SD.31", 1, "4294967295"},
        {"bit from a byte", TypeBit, "SB", 0x20, "0", 5},
        {"bit from a word", TypeBit, "SW", 0xFF, "255", 4},
        {"bit from a bit", TypeBit, "SB.2", 0x02, "0", 1},
        {"bit from a clear bit", TypeBit, "SB.6", 0xBF, "255", 6},
        // Addresses.
        {"VARPTR into a byte", TypeByte, "VARPTR(SW)", kSWAddress},
        {"VARPTR into a word", TypeWord, "VARPTR SD", kSDAddress},
        {"VARPTR into a dword", TypeDword, "VARPTR(SB)", kSBAddress, "4294967295"},
        {"VARPTR into a float", TypeFloat, "VARPTR(SD)", FloatBytes(static_cast<float>(kSDAddress))},
        // (A byte or a bit keeps 8 bits of a label's address, which FAR
        // does not fit: label_addresses_run_test has them.)
        {"label into a word", TypeWord, "FAR", kFarAddress},
        {"label into a dword", TypeDword, "FAR", kFarAddress, "4294967295"},
        {"label into a float", TypeFloat, "FAR", FloatBytes(static_cast<float>(kFarAddress))},
    };
    return cases;
}

int Size(uint8_t type) { return type == TypeWord ? 2 : type == TypeDword || type == TypeFloat ? 4 : 1; }

const char* TypeWordOf(uint8_t type) {
    switch (type) {
    case TypeWord: return "WORD";
    case TypeDword: return "DWORD";
    case TypeFloat: return "FLOAT";
    default: return "BYTE";
    }
}

struct Declared {
    std::string name;
    uint8_t type;
    uint32_t address;
};

// The program of all cases: its declarations, the sources' values, one
// assignment per case, then DONE; FAR lies further on, by ORG.
struct Program {
    std::string text;
    std::vector<Declared> declared;
};

Program BuildProgram() {
    Program p;
    std::string df = "DF\nSB, 0, BYTE\nSW, 1, WORD\nSD, 3, DWORD\nSF, 7, FLOAT\nSN, 11, DWORD\n", adf = "ADF\n";
    p.declared = {{"SB", TypeByte, kSBAddress}, {"SW", TypeWord, kSWAddress}, {"SD", TypeDword, kSDAddress},
                  {"SF", TypeFloat, kDfBase + 7}, {"SN", TypeDword, kDfBase + 11}};
    std::string code = "START:\nSB = " + std::to_string(kSB) + "\nSW = " + std::to_string(kSW) +
                       "\nSD = " + std::to_string(kSD) + "\nSF = 2.5\nSN = " +
                       std::to_string(kSN) + "\n";
    uint32_t next[std::size(kPlaces)] = {};
    const std::vector<AssignCase>& cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const AssignCase& c = cases[i];
        const std::string name = "T" + std::to_string(i);
        const size_t place = i % std::size(kPlaces);
        const uint32_t offset = kPlaces[place].first + 4 * next[place]++;
        const uint8_t declaredType = c.targetType == TypeBit ? uint8_t{TypeByte} : c.targetType;
        const std::string line = name + ", " + std::to_string(offset) + ", " + TypeWordOf(declaredType) + "\n";
        (kPlaces[place].absolute ? adf : df) += line;
        p.declared.push_back({name, declaredType, kPlaces[place].absolute ? offset : kDfBase + offset});
        if (!c.init.empty()) code += name + " = " + c.init + "\n";
        code += (c.targetType == TypeBit ? name + "." + std::to_string(c.bit) : name) + " = " + c.rightSide + "\n";
    }
    // The simulation stops at DONE, which needs an instruction to stop on.
    p.text = "DEVICE 18F4520\n" + df + "EDF\n" + adf + "EADF\n" + code + "DONE:\nRETURN\nORG " +
             std::to_string(kFarAddress) + "\nFAR:\nRETURN\n";
    return p;
}

}  // namespace

TEST(AssignmentsRun, EveryTargetHoldsItsValue) {
    const Program program = BuildProgram();
    KvcWorkspace ws;
    CompiledProgram compiled = CompileProgramIn(ws, "assign.imc", {program.text});
    ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText << "\n"
                                      << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");

    // Every declared variable and its byte names where the declarations ask.
    ListingSymbols symbols(compiled.base + ".lst");
    for (const Declared& d : program.declared) {
        EXPECT_EQ(symbols.Value(d.name), d.address) << d.name;
        for (int k = 1; k < Size(d.type); ++k)
            EXPECT_EQ(symbols.Value(d.name + std::string(k, 'H')), d.address + k) << d.name;
    }
    EXPECT_EQ(symbols.Value("FAR"), kFarAddress);

    std::vector<Variable> reads;
    const std::vector<AssignCase>& cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i)
        reads.push_back({"T" + std::to_string(i), cases[i].targetType == TypeBit ? 1 : Size(cases[i].targetType)});
    SimulationRun run = Simulation(compiled.base).RunTo("DONE", reads);
    ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(run.Value("T" + std::to_string(i)), cases[i].expected) << cases[i].what << ": T" << i << " = "
                                                                         << cases[i].rightSide;
}

}  // namespace assignments_run_test
