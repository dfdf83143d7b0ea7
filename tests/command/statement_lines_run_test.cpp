// Statement lines as programs write them, through kvc, the assembler and
// gpsim: comments of every kind in the blocks and after statements, `:`
// between statements, TABs for blanks, labels before a statement, a
// statement word right before a `:`, two negated literals and an
// interrupt handler named by a label of inline assembly, in a file that
// starts with a byte-order mark. Each statement does what it says.
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace statement_lines_run_test {

TEST(StatementLinesRun, EveryFormRunsWhatItSays) {
    const std::string program = "\xEF\xBB\xBF"
                                "DF\n"
                                "' the variables\n"
                                "XB, 0, BYTE ' a byte\n"
                                "REM the rest\n"
                                "YB, 1, BYTE : REM after\n"
                                "WIT, 2, BYTE\n"
                                "R, 3, BYTE\n"
                                "XW, 4, WORD\n"
                                "XD, 6, DWORD\n"
                                "ZB, 300, BYTE\n"
                                "EDF\n"
                                "CONFIG\n"
                                "; no settings, only comments\n"
                                "ENDCONFIG\n"
                                "ON_INTERRUPT ASMISR\n"
                                "START:\n"
                                "L1:\tL2:\tXB = 5\n"
                                "REM: XB = 9\n"
                                "WIT = 1 : R = 2 ' two statements\n"
                                "IF\tXB\t=\t5\tTHEN\tHIT\n"
                                "R = 99\n"
                                "HIT: XW = -5 * -5 : XD = ~1 & ~2\n"
                                "YB = -1 * -1\n"
                                "ZB = 3 ; banked\n"
                                "ASM#NOP:WIT = 7\n"
                                "GOSUB SUB1\n"
                                "ASM : REM nothing but a nop\n"
                                " nop\n"
                                "ENDASM\n"
                                "DONE:\n"
                                "END\n"
                                "SUB1: ASM#RETURN:WIT = 99\n"
                                "ASM\n"
                                "ASMISR retfie\n"
                                "ENDASM\n";
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    Simulation sim(p.base);
    SimulationRun run =
        sim.RunTo("DONE", {{"XB"}, {"YB"}, {"WIT"}, {"R"}, {"XW", 2}, {"XD", 4}, {"ZB"}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("XB"), 5u);  // REM: is a comment
    EXPECT_EQ(run.Value("R"), 2u);   // the IF jumped over R = 99
    EXPECT_EQ(run.Value("WIT"), 7u);  // ASM#RETURN returned before WIT = 99
    EXPECT_EQ(run.Value("XW"), 25u);
    EXPECT_EQ(run.Value("XD"), 0xFFFFFFFCu);
    EXPECT_EQ(run.Value("YB"), 1u);
    EXPECT_EQ(run.Value("ZB"), 3u);
}

}  // namespace statement_lines_run_test
