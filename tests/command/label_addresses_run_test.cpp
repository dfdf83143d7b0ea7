// A label's address loaded by ADDROF#LABEL_R16, _R24 and _R32 and used in
// gpsim: the program jumps through it (PCLATU:PCLATH:PCL) or reads program
// memory at it (TBLPTR), so a wrong byte lands elsewhere. (gpsim simulates
// no part above 64 KB, where the upper byte would count: the address
// loaders' text tests hold that byte.)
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

}  // namespace label_addresses_run_test
