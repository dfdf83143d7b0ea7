// A program compiles to what its lines say, or is refused at the line that
// it cannot keep: floating-point literals in integer operations and in IF
// relations, a statement after an IF's jump, the settings that change the
// code's text, and the refusals (a signed variable in a relation, a NUL
// byte, a variable on the compiler's work bytes or where the part has no
// memory, an interrupt handler that is no label). Every expected value is
// worked out by hand in its comment.
#include "support/simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace written_program_run_test {

using namespace std::string_literals;

namespace {

// One variable's expected value after the program.
struct Expected {
    const char* name;
    int bytes;
    uint64_t value;
};

std::string ErrorLine(int line, const std::string& message) {
    return "Error at Line [" + std::to_string(line) + "]\t*** " + message + "! ***";
}

void ExpectValues(const std::string& settings, const std::string& program, const std::vector<Expected>& expected) {
    KvcWorkspace ws(settings);
    CompiledProgram compiled = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;
    std::vector<Variable> read;
    for (const Expected& e : expected) read.push_back({e.name, e.bytes});
    const SimulationRun run = Simulation(compiled.base).RunTo("DONE", read);
    ASSERT_TRUE(run.reachedStop);
    for (const Expected& e : expected) EXPECT_EQ(run.Value(e.name), e.value) << e.name;
}

}  // namespace

// A floating-point literal in an integer operation counts as its value
// truncated toward zero; a negative one then as the negated integer, taken
// in the width of the result. XC1 = 42, VD = 1000; the variables lie in the
// access bank and in bank 2.
TEST(WrittenProgramRun, FloatLiteralsInIntegerOperations) {
    const std::string program =
        "DF\nXC1, 0, BYTE\nVD, 1, DWORD\nEDF\n"
        "ADF\nR1, 512, WORD\nR2, 514, WORD\nR3, 516, BYTE\nR4, 517, BYTE\nR5, 518, BYTE\nR6, 519, BYTE\n"
        "R7, 520, WORD\nR8, 522, BYTE\nR9, 523, WORD\nR10, 525, WORD\nR11, 527, BYTE\nR12, 528, WORD\nEADF\n"
        "START:\nXC1 = 42\nVD = 1000\n"
        "R1 = -12263.0 / XC1\n"   // -12263 in a WORD is 53273; 53273 / 42 = 1268
        "R2 = -12263 / XC1\n"     // the same, written as an integer
        "R3 = VD / -3.5\n"        // -3 in a BYTE is 253; 1000 / 253 = 3
        "R4 = VD / -3\n"          // the same
        "R5 = VD / -0.5\n"        // -0 is 0: the 32-bit routine's zero divisor gives 0
        "R6 = VD / 0\n"           // as here
        "R7 = VD // -7.9\n"       // -7 in a WORD is 65529; 1000 mod 65529 = 1000
        "R8 = VD // -2.5E+2\n"    // -250 in a BYTE is 6; 1000 mod 6 = 4
        "R9 = XC1 * -1.5\n"       // -1 in a WORD is 65535; 42 * 65535 mod 65536 = 65494
        "R10 = XC1 << 2.9E0\n"    // 42 << 2 = 168
        "R11 = VD >> 3.5e+0\n"    // 1000 >> 3 = 125
        "R12 = -1.5E+3 - XC1\n"   // 64036 - 42 = 63994
        "DONE:\nRETURN\n";
    ExpectValues("", program,
                 {{"R1", 2, 1268}, {"R2", 2, 1268}, {"R3", 1, 3}, {"R4", 1, 3}, {"R5", 1, 0}, {"R6", 1, 0},
                  {"R7", 2, 1000}, {"R8", 1, 4}, {"R9", 2, 65494}, {"R10", 2, 168}, {"R11", 1, 125},
                  {"R12", 2, 63994}});
}

// A literal is read whole on either side of a relation, its exponent sign
// and letter case included, and compared as the number it is; the
// statement after the jump runs when the relation does not hold. A second
// IF on the line takes its own THEN. Each Pk is 9 when its IF fell through.
TEST(WrittenProgramRun, LiteralsInRelationsAndTheStatementAfterTheJump) {
    const std::string program =
        "DF\nN, 0, BYTE\nXB, 1, BYTE\nXF, 2, FLOAT\nEDF\n"
        "ADF\nP1, 300, BYTE\nP2, 301, BYTE\nP3, 302, BYTE\nP4, 303, BYTE\nP5, 304, BYTE\nP6, 305, BYTE\n"
        "P7, 306, BYTE\nP8, 307, BYTE\nP9, 308, BYTE\nEADF\n"
        "START:\nN = 1 : XB = 42\nXF = -800000.0\n"
        "IF N = 0 THEN L1 : P1 = 9\nL1:\n"                 // falls through: 9
        "IF N = 1 THEN L2 : P2 = 9\nL2:\n"                 // jumps: 0
        "IF XF < -7.5E+5 THEN L3 : P3 = 9\nL3:\n"          // -800000 < -750000 jumps: 0
        "IF -7.5e+5 < XF THEN L4 : P4 = 9\nL4:\n"          // -750000 < -800000 falls through: 9
        "IF XB > -2.5E-1 THEN L5 : P5 = 9\nL5:\n"          // 42 > -0.25 jumps: 0
        "IF XB <= 4.2E+1 THEN L6 : P6 = 9\nL6:\n"          // 42 <= 42 jumps: 0
        "IF 4.25e1 <= XB THEN L7 : P7 = 9\nL7:\n"          // 42.5 <= 42 falls through: 9
        "IF N = 0 THEN L8 : IF N = 1 THEN L8 : P8 = 9\nL8:\n"  // the second jumps: 0
        "IF N = 0 THEN L9 : IF N = 2 THEN L9 : P9 = 9\nL9:\n"  // neither jumps: 9
        "DONE:\nRETURN\n";
    ExpectValues("", program,
                 {{"P1", 1, 9}, {"P2", 1, 0}, {"P3", 1, 0}, {"P4", 1, 9}, {"P5", 1, 0}, {"P6", 1, 0}, {"P7", 1, 9},
                  {"P8", 1, 0}, {"P9", 1, 9}});
}

// With hex_movlw every byte the compiler loads is its low byte written in
// hex: VD6 = 0x12345678, 3456449926 = 0xCE053D86, the low word of their
// XOR 0x6BFE = 27646. With use_asl_inc=0 the names the code uses are those
// the device include gives or the library defines beside it: FSR0 takes
// XP1 = 300 (FSR0L 44, FSR0H 1), and XW3 * 300 = 300000, 37856 in a WORD,
// goes through PRODL and PRODH.
TEST(WrittenProgramRun, SettingsThatChangeTheCodesText) {
    const std::string program =
        "DF\nXW1, 0, WORD\nVD6, 2, DWORD\nXP1, 6, WORD\nXR1, 8, BYTE\nXR2, 9, BYTE\nXW2, 10, WORD\nXW3, 12, WORD\n"
        "EDF\nSTART:\nVD6 = 305419896\nXW1 = VD6 ^ 3456449926\nXP1 = 300\nLOAD#ADDR FSR0L, XP1\n"
        "XR1 = FSR0L\nXR2 = FSR0H\nXW3 = 1000\nXW2 = XW3 * 300\nDONE:\nRETURN\n";
    for (const char* settings : {"[OPTIONS]\nhex_movlw=1\n", "[OPTIONS]\nuse_asl_inc=0\n"}) {
        SCOPED_TRACE(settings);
        ExpectValues(settings, program,
                     {{"XW1", 2, 27646}, {"XR1", 1, 44}, {"XR2", 1, 1}, {"XW2", 2, 37856}});
    }
}

// A variable wholly on special registers, a system variable at its own
// place and RAM above the special registers (the 18F97J60's 0xF00 to
// 0xF5F) stay allowed.
TEST(WrittenProgramRun, VariablesWhereThePartHasMemory) {
    const struct {
        const char* what;
        std::string program;
    } cases[] = {
        {"registers", "ADF\nPW, $F80, WORD\nQM_SV7, 24, BYTE\nEADF\nSTART:\nPW = 0\n"},
        {"RAM above the registers", "DEVICE 18F97J60\nADF\nHIGHRAM, $F00, DWORD\nEADF\nSTART:\nHIGHRAM = 1\n"},
    };
    KvcWorkspace ws;
    for (const auto& c : cases) {
        CompiledProgram compiled = CompileProgramIn(ws, "prog.imc", {c.program, "MAXRAM=0\nMAXROM=0\n"});
        EXPECT_TRUE(compiled.Succeeded()) << c.what << ": " << compiled.run.stderrText;
    }
}

// Each refusal at its line, with its text.
TEST(WrittenProgramRun, RefusalsAtTheirLines) {
    const struct {
        std::string program;
        std::vector<std::string> errors;
    } cases[] = {
        {"DF\nXB, 0, BYTE\nXF, 1, FLOAT\nEDF\nL1:\nIF XF > -XF THEN L1\nIF XB <> ~XB THEN L1\nIF -XB = 1 THEN L1\n",
         {ErrorLine(6, "Only a number can be negated or complemented in a condition: -XF"),
          ErrorLine(7, "Only a number can be negated or complemented in a condition: ~XB"),
          ErrorLine(8, "Only a number can be negated or complemented in a condition: -XB")}},
        {"DF\nXB, 0, BYTE\nEDF\nL1:\nIF XB = 1 THEN L1 XB = 2\n",
         {ErrorLine(5, "Unexpected text after THEN L1: XB = 2")}},
        {"DF\nX, 0, BYTE\nEDF\nSTART:\nX = 1\0\nY = NOSUCHNAME\n"s,
         {ErrorLine(5, "NUL character in the line: a program holds text only")}},
        {"DF\nX, -5, DWORD\nY, -25, BYTE\nEDF\nADF\nZ, 24, BYTE\nEADF\n",
         {ErrorLine(2, "Variable X lies on the compiler's work variables: address 20, the first free address is 25"),
          ErrorLine(3, "Variable Y lies on the compiler's work variables: address 0, the first free address is 25"),
          ErrorLine(6, "Variable Z lies on the compiler's work variables: address 24, the first free address is 25")}},
        {"DEVICE 18F4550\nADF\nX, 2304, BYTE\nEADF\n",
         {ErrorLine(3, "Variable X lies where the 18F4550 has no memory: address 2304 is neither RAM nor a special "
                       "register")}},
        {"DEVICE 18F26K22\nADF\nX, 3895, WORD\nEADF\n",
         {ErrorLine(3, "Variable X straddles RAM and the special registers: addresses 3895 to 3896")}},
        {"DEVICE 18F13K50\nDF\nX, 231, WORD\nEDF\n",  // 256 to 511 is a hole in its RAM
         {ErrorLine(3, "Variable X lies outside the RAM of the 18F13K50 (0 to 255, 512 to 767): address 256")}},
        {"ON_INTERRUPT X\nON_LOW_INTERRUPT PORTB\nDF\nX, 0, BYTE\nEDF\nSTART:\nON_INTERRUPT NOPE\n",
         {ErrorLine(1, "Interrupt handler X is a variable or a register, not a label"),
          ErrorLine(2, "Interrupt handler PORTB is a variable or a register, not a label"),
          ErrorLine(7, "Interrupt handler label NOPE is not defined")}},
    };
    KvcWorkspace ws;
    for (const auto& c : cases) {
        CompiledProgram compiled = CompileProgramIn(ws, "bad.imc", {c.program, "MAXRAM=0\nMAXROM=0\n"});
        std::vector<std::string> expected{"ERROR"};
        expected.insert(expected.end(), c.errors.begin(), c.errors.end());
        EXPECT_EQ(compiled.resultList, expected) << c.program;
    }
}

}  // namespace written_program_run_test
