// The compiler switches through kvc: each changes the line of the assembly
// source or the result that it is meant to change, and a bad value is a
// numbered error in the result list file.
#include "support/delay_reference.h"
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace switches_run_test {

namespace {

struct SwitchCase {
    const char* program;
    std::vector<std::string> lines;  // in this order in the assembly source
    std::string clock;               // the clock of the result line
};

// Whether `lines` follow one another, in order, in `source`.
bool HasInOrder(const std::vector<std::string>& source, const std::vector<std::string>& lines) {
    size_t next = 0;
    for (const std::string& line : source)
        if (next < lines.size() && line == lines[next]) ++next;
    return next == lines.size();
}

}  // namespace

TEST(SwitchesRun, EachSwitchChangesItsLine) {
    const SwitchCase cases[] = {
        {"START:\nASM#NOP\n", {" #define _CLOCK 4000000", " #define CODE_MODEL SMALL", " #define INLINE_DELAYUS 255",
                               "    org 0x00", "    goto QMCDSTD", "    org 0x08"}, "4000000"},
        {"WATCHDOG ON\nSTART:\nSTOP\n", {" #define QM_WDT_FUSE_REQ 1", "START", "    clrwdt"}, "4000000"},
        {"DECLARE XTAL_ACTUAL = 20000000\nSTART:\nXTAL_ACTUAL 20000000\n", {" #define _CLOCK 20000000"}, "20000000"},
        {"DECLARE CODE_MODEL LARGE\nSTART:\n", {" #define CODE_MODEL LARGE"}, "4000000"},
        {"INLINE_DELAYUS 1000\nSTART:\n", {" #define INLINE_DELAYUS 255"}, "4000000"},
        {"DECLARE INLINE_DELAYUS = 20\nSTART:\n", {" #define INLINE_DELAYUS 20"}, "4000000"},
        // The reset vector becomes a sized jump, with no org 0x08 after it.
        {"DECLARE BOOTLOADER OFF\nSTART:\n", {"    org 0x00", "    BRA QMCDSTD", "QMCDSTD"}, "4000000"},
        // Register operands as names, then as addresses: from the switch's
        // own line on, whatever the program's last switch says.
        {"START:\nTOGGLE PORTB.1\n_SHOW_VARS OFF\nTOGGLE PORTB.2\n_SHOW_VARS ON\n",
         {"    btg PORTB,1,0", "    bcf TRISB,1,0", "    btg 3969,2,0", "    bcf 3987,2,0"}, "4000000"},
        {"START:\nTOGGLE PORTB.1\n_SHOW_VARS OFF\n", {"    btg PORTB,1,0", "    bcf TRISB,1,0"}, "4000000"},
    };
    KvcWorkspace ws;
    for (const SwitchCase& c : cases) {
        CompiledProgram p = CompileProgramIn(ws, "prog.imc", {c.program});
        ASSERT_TRUE(p.Succeeded()) << c.program << ReadFile(p.base + ".QRE");
        EXPECT_EQ(p.resultList.front().substr(p.resultList.front().rfind(',') + 1), c.clock) << c.program;
        const std::vector<std::string> source = ReadLines(p.base + ".asm");
        EXPECT_TRUE(HasInOrder(source, c.lines)) << c.program;
    }
}

// A switch acts from its own line on, in the code of the last pass too:
// the statements before a CODE_MODEL LARGE and an INLINE_DELAYUS 0 keep
// the small code model and the inline delays, those after them get the
// large model and the routine. Run on an 18F4620, whose ID locations at
// 0x200000 only the large model reaches: T is at 0x3000, FAR at 0x200000.
// The clock is no such switch: a program has one, at which the chip runs
// from reset, so a delay before XTAL_ACTUAL counts for it as well.
TEST(SwitchesRun, SwitchesActFromTheirOwnLineOn) {
    const char* const program =
        "DEVICE 18F4620\nDF\nPADDR, 0, WORD\nFADDR, 2, DWORD\nRW, 6, WORD\nRF, 8, WORD\nRL, 10, WORD\n"
        "RE, 12, BYTE\nEDF\nSTART:\n"
        // 0x203000: T to the small model, which reads 16 bits of it.
        "FADDR = 2109440\nPADDR = 12288\n"
        "TBLPTRU = 1\nCODELOAD#ADDR PADDR\nCODEMOVE#IR_1616 RW\n"
        "TBLPTRU = 1\nCODELOAD#ADDR FADDR\nCODEMOVE#IR_1616 RF\n"
        "US1:\nDELAYUS 1\nUS2:\nDELAYUS 10\nUS3:\n"
        "CODE_MODEL LARGE\nINLINE_DELAYUS 0\nXTAL_ACTUAL 20000000\n"
        "FADDR = 2097152\nCODELOAD#ADDR FADDR\nCODEMOVE#IR_1616 RL\nCODELOAD#EA FAR\nCODEMOVE#IR_0808 RE\n"
        "US4:\nDELAYUS 1\nUS5:\nDONE:\nSTOP\n"
        "ORG 12288\nT:\n@ db 49,56\nORG 2097152\nFAR:\n@ db 65,66\n";
    KvcWorkspace ws;
    const CompiledProgram compiled = CompileProgramIn(ws, "prog.imc", {program, "MAXRAM=3968\nMAXROM=65536\n"});
    ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;
    const Simulation simulation(compiled.base);
    const SimulationRun run = simulation.RunTo("DONE", {{"RW", 2}, {"RF", 2}, {"RL", 2}, {"RE", 1}});
    ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
    EXPECT_EQ(run.Value("RW"), 0x3831u) << "CODELOAD#ADDR of a WORD before CODE_MODEL LARGE";
    EXPECT_EQ(run.Value("RF"), 0x3831u) << "CODELOAD#ADDR before CODE_MODEL LARGE reads 16 bits";
    EXPECT_EQ(run.Value("RL"), 0x4241u) << "CODELOAD#ADDR after CODE_MODEL LARGE reads 24 bits";
    EXPECT_EQ(run.Value("RE"), 0x41u) << "CODELOAD#EA after CODE_MODEL LARGE";

    const std::vector<uint64_t> at = simulation.CyclesAt({"US1", "US2", "US3", "US4", "US5"});
    constexpr uint32_t kClock = 20000000;
    EXPECT_EQ(at[1] - at[0], InlineDelayCycles(kClock, 1)) << "DELAYUS 1 before INLINE_DELAYUS 0 is inline";
    EXPECT_EQ(at[2] - at[1], InlineDelayCycles(kClock, 10)) << "DELAYUS 10 before XTAL_ACTUAL";
    EXPECT_TRUE(UsCyclesAsPromised(UsFiguresAt(kClock), 1, false, at[4] - at[3]))
        << "DELAYUS 1 after INLINE_DELAYUS 0 calls the routine: " << at[4] - at[3] << " cycles";
}

// With the bootloader switch off the program still runs from reset.
TEST(SwitchesRun, ResetVectorWithoutBootloaderRuns) {
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {"DECLARE BOOTLOADER OFF\nSTART:\nASM#NOP\n"});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    SimulationRun run = Simulation(p.base).RunTo("START", {}, 100);
    EXPECT_TRUE(run.reachedStop);
}

// Switches that change nothing leave the assembly source as it was.
TEST(SwitchesRun, SwitchesWithoutEffect) {
    KvcWorkspace ws;
    CompiledProgram plain = CompileProgramIn(ws, "prog.imc", {"START:\nASM#NOP\n"});
    ASSERT_TRUE(plain.Succeeded());
    const std::string plainSource = ReadFile(plain.base + ".asm");
    CompiledProgram p = CompileProgramIn(
        ws, "prog.imc",
        {"ACCESS_UPPER_64K ON\nDECLARE _OPT2 SPEED\n_WREG_TRACKING ON\nDECLARE LCD_DTPIN PORTB.4\n"
         "START:\nASM#NOP\n"});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    EXPECT_EQ(ReadFile(p.base + ".asm"), plainSource);
}

TEST(SwitchesRun, BadValuesAreNumberedErrors) {
    KvcWorkspace ws;
    CompiledProgram p =
        CompileProgramIn(ws, "prog.imc", {"START:\nACCESS_UPPER_64K MAYBE\nDECLARE WATCHDOG\nXTAL_ACTUAL NOPE\n"});
    EXPECT_EQ(p.run.exitStatus, 1);
    EXPECT_EQ(p.resultList, (std::vector<std::string>{"ERROR", "Error at Line [2]\t*** Invalid switch! ***",
                                                      "Error at Line [3]\t*** Value Missing! ***",
                                                      "Error at Line [4]\t*** ' NOPE ' not found! ***"}));
    // A clock out of the range, or not a whole number of Hz, is refused at
    // its line; so is a second clock that differs from the first.
    p = CompileProgramIn(ws, "prog.imc",
                         {"XTAL_ACTUAL 300000000\nDECLARE XTAL_ACTUAL = 4.5\nXTAL_ACTUAL 0\nXTAL_ACTUAL 8000000\n"
                          "XTAL_ACTUAL 8000000\nXTAL_ACTUAL 20000000\nSTART:\n"});
    const std::string range = " Hz refused: XTAL_ACTUAL takes a whole number of Hz from 1 to 256000000! ***";
    EXPECT_EQ(p.resultList,
              (std::vector<std::string>{
                  "ERROR", "Error at Line [1]\t*** Clock 300000000" + range, "Error at Line [2]\t*** Clock 4.5" + range,
                  "Error at Line [3]\t*** Clock 0" + range,
                  "Error at Line [6]\t*** XTAL_ACTUAL 20000000 differs from the clock set before, 8000000 Hz: a "
                  "program has one clock! ***"}));
    EXPECT_NE(p.run.stderrText.find("prog.imc:6: error: XTAL_ACTUAL 20000000 differs"), std::string::npos)
        << p.run.stderrText;
}

}  // namespace switches_run_test
