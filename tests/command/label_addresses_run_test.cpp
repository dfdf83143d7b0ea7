// A label's address loaded by ADDROF#LABEL_R16, _R24 and _R32 and used in
// gpsim: the program jumps through it (PCLATU:PCLATH:PCL) or reads program
// memory at it (TBLPTR), so a wrong byte lands elsewhere. (gpsim simulates
// no part above 64 KB, where the upper byte would count: the address
// loaders' text tests hold that byte.) Then a label's address assigned or
// loaded into fewer bits than a program address has: whole where it fits
// them, refused at its line where the assembler placed the label beyond.
#include "support/float_bytes.h"
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace label_addresses_run_test {

namespace {

// After the jump: X is 2 only at TARGET, 1 where the jump falls through.
// TABLE holds two bytes of data after the program.
const char* const kTarget = "X = 1\nGOTO DONE\n";
const char* const kAfterTarget = "X = 2\nDONE:\nEND\nTABLE:\n@ db 0x5A,0xA5\n";

struct LabelCase {
    const char* what;
    std::string load;       // the ADDROF line and the inline code that uses the address
    std::string targetOrg;  // an ORG line before TARGET, or nothing
};

}  // namespace

TEST(LabelAddressesRun, JumpsAndReadsThroughTheAddress) {
    // Jumps to PCLATU:PCLATH:W, the bytes of the loaded address.
    const std::string jump16 = "ADDROF#LABEL_R16 TARGET, P\nASM\n clrf PCLATU,0\n movff PH,PCLATH\n movf P,W,0\n"
                               " movwf PCL,0\nENDASM\n";
    const std::string jump32 = "ADDROF#LABEL_R32 TARGET, D\nASM\n movff DHH,PCLATU\n movff DH,PCLATH\n"
                               " movf D,W,0\n movwf PCL,0\nENDASM\n";
    // Reads the two bytes at TABLE.
    const std::string read24 = "ADDROF#LABEL_R24 TABLE\nASM\n tblrd*+\n movff TABLAT,B0\n tblrd*+\n"
                               " movff TABLAT,B1\nENDASM\nGOTO DONE\n";
    const LabelCase cases[] = {
        {"R16", jump16, ""},
        {"R32", jump32, ""},
        {"R24", read24, ""},
        // TARGET at 0x4E20: a high byte of its own.
        {"R16 far", jump16, "ORG 20000\n"},
        {"R32 far", jump32, "ORG 20000\n"},
        {"R24 far", read24, "ORG 20000\n"},
    };
    for (const LabelCase& c : cases) {
        const std::string program = "DF\nP, 0, WORD\nD, 2, DWORD\nX, 6, BYTE\nB0, 7, BYTE\nB1, 8, BYTE\nEDF\n"
                                    "START:\nX = 0\nD = 305419896\n" + c.load + kTarget + c.targetOrg + "TARGET:\n" +
                                    kAfterTarget;
        KvcWorkspace ws;
        CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
        ASSERT_TRUE(p.Succeeded()) << c.what << ": " << ReadFile(p.base + ".QRE");
        SimulationRun run =
            Simulation(p.base).RunTo("DONE", {{"X"}, {"D", 4}, {"B0"}, {"B1"}});
        ASSERT_TRUE(run.reachedStop) << c.what;
        if (std::string(c.what).starts_with("R24")) {
            EXPECT_EQ(run.Value("B0"), 0x5Au) << c.what;
            EXPECT_EQ(run.Value("B1"), 0xA5u) << c.what;
            continue;
        }
        EXPECT_EQ(run.Value("X"), 2u) << c.what;
        if (std::string(c.what).starts_with("R32")) {
            EXPECT_EQ(run.Value("D") >> 16, 0u) << c.what;  // the upper bytes cleared
        }
    }
}

namespace {

const char* const k4620 = "MAXRAM=3968\nMAXROM=65536\n";

// A label placed by ORG, with two bytes of data under it.
std::string PlacedLabel(const std::string& label, uint32_t address) {
    return "ORG " + std::to_string(address) + "\n" + label + ":\n@ db 1,2\n";
}

}  // namespace

// The highest addresses that fit: 0xFE into 8 bits (a byte, a bit, an
// inline literal), 0xFFE into an FSR's 12 bits, 0xFFFC into 16 (a word, a
// float through its 16-bit load, a dword whose upper bytes the 64 KB part
// clears). A small program keeps its code below 0xFE.
TEST(LabelAddressesRun, AssignedWholeWhereTheyFit) {
    const struct {
        const char* what;
        std::string code, labels;
        std::vector<std::pair<Variable, uint64_t>> expected;
    } cases[] = {
        {"8 bits",
         "VT = 255\nVB = LFE\nVT.0 = LFE\nASM#MOVLW LFE\nASM#MOVWF VL\n",
         PlacedLabel("LFE", 0xFE),
         {{{"VB"}, 0xFE}, {{"VT"}, 0xFE}, {{"VL"}, 0xFE}}},
        {"12 and 16 bits",
         "LOAD#EA 0, LFFE\nASM#MOVFF FSR0L, P0\nASM#MOVFF FSR0H, P0H\nASM#LFSR 1, LFFE\n"
         "ASM#MOVFF FSR1L, P1\nASM#MOVFF FSR1H, P1H\nVW = LTOP\nVD = 4294967295\nVD = LTOP\nVF = LTOP\n",
         PlacedLabel("LFFE", 0xFFE) + PlacedLabel("LTOP", 0xFFFC),
         {{{"P0", 2}, 0xFFE}, {{"P1", 2}, 0xFFE}, {{"VW", 2}, 0xFFFC}, {{"VD", 4}, 0xFFFC},
          {{"VF", 4}, FloatBytes(65532.0f)}}},
    };
    for (const auto& c : cases) {
        const std::string program = "DEVICE 18F4620\nDF\nVB, 0, BYTE\nVT, 1, BYTE\nVL, 2, BYTE\nVW, 3, WORD\n"
                                    "VD, 5, DWORD\nVF, 9, FLOAT\nP0, 13, WORD\nP1, 15, WORD\nEDF\nSTART:\n" +
                                    c.code + "DONE:\nEND\n" + c.labels;
        KvcWorkspace ws;
        CompiledProgram p = CompileProgramIn(ws, "fits.imc", {program, k4620});
        ASSERT_TRUE(p.Succeeded()) << c.what << ": " << ReadFile(p.base + ".QRE");
        std::vector<Variable> reads;
        for (const auto& [variable, value] : c.expected) reads.push_back(variable);
        SimulationRun run = Simulation(p.base).RunTo("DONE", reads);
        ASSERT_TRUE(run.reachedStop) << c.what;
        for (const auto& [variable, value] : c.expected) EXPECT_EQ(run.Value(variable.name), value) << variable.name;
    }
}

// One past those addresses, each statement is refused at its line (the
// program's line 10 and on), naming the label and where it lies: 0x100 in 8
// bits, 0x1000 in an FSR; on a part of 128 KB 0x10000 in 16 bits, a dword
// too where workaround_addroflabel=0 clears its upper bytes.
TEST(LabelAddressesRun, RefusedWhereTheyDoNotFit) {
    const char* const k8722 = "MAXRAM=3936\nMAXROM=131072\n";
    const auto refused = [](int line, const std::string& text) {
        return "Error at Line [" + std::to_string(line) + "]\t*** Program address above " + text + "! ***";
    };
    const struct {
        const char* part;
        const char* companion;
        const char* settings;
        std::string code, labels;
        std::vector<std::string> result;
    } cases[] = {
        {"18F4520", kDefaultCompanion, "", "VB = L100\nVT.0 = L100\nASM#MOVLW L100\nASM#RETLW L100\n",
         PlacedLabel("L100", 0x100),
         {"ERROR", refused(10, "255 taken in 8 bits: L100 at 0x100"), refused(11, "255 taken in 8 bits: L100 at 0x100"),
          refused(12, "255 taken in 8 bits: L100 at 0x100"), refused(13, "255 taken in 8 bits: L100 at 0x100")}},
        {"18F4520", kDefaultCompanion, "", "LOAD#EA 0, L1000\nASM#LFSR 2, L1000\n", PlacedLabel("L1000", 0x1000),
         {"ERROR", refused(10, "4095 taken in 12 bits: L1000 at 0x1000"),
          refused(11, "4095 taken in 12 bits: L1000 at 0x1000")}},
        {"18F8722", k8722, "", "VW = FAR\nVF = FAR\nVB = FAR\nVD = FAR\n", PlacedLabel("FAR", 0x10000),
         {"ERROR", refused(10, "64 KB taken in 16 bits: FAR at 0x10000"), refused(11, "64 KB taken in 16 bits: FAR at 0x10000"),
          refused(12, "255 taken in 8 bits: FAR at 0x10000")}},
        {"18F8722", k8722, "[OPTIONS]\nworkaround_addroflabel=0\n", "VD = FAR\n", PlacedLabel("FAR", 0x10000),
         {"ERROR", refused(10, "64 KB taken in 16 bits: FAR at 0x10000")}},
    };
    for (const auto& c : cases) {
        const std::string program = std::string("DEVICE ") + c.part +
                                    "\nDF\nVB, 0, BYTE\nVT, 1, BYTE\nVW, 2, WORD\nVD, 4, DWORD\nVF, 8, FLOAT\nEDF\n"
                                    "START:\n" + c.code + "DONE:\nEND\n" + c.labels;
        KvcWorkspace ws(c.settings);
        const CompiledProgram compiled = CompileProgramIn(ws, "narrow.imc", {program, c.companion});
        EXPECT_EQ(compiled.resultList, c.result) << c.code;
        EXPECT_EQ(compiled.run.exitStatus, 1) << c.code;
    }
}

}  // namespace label_addresses_run_test
