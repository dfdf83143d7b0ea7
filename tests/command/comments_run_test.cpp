// Comments through kvc, the assembler and gpsim: whatever words a comment
// holds (an END, an instruction, the same first word twice), after a label
// or on a line of its own, and however long, it adds no code and ends
// nothing: the statements around it all run.
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace comments_run_test {

TEST(CommentsRun, CommentsAddNoCodeAndEndNothing) {
    const std::string program = "DF\nCOUNT, 0, BYTE\nEDF\n"
                                "START:\n"
                                "COUNT = 1\n"
                                "REM end of setup\n"
                                "COUNT = COUNT + 2\n"
                                "LOOP1: ' main loop\n"
                                "COUNT = COUNT + 4\n"
                                "L2:; a semicolon comment\n"
                                "MARK1:\n"
                                "REM nop here\n"
                                "REM nop there\n"
                                "REMARK list nolist org 0\n"
                                "' " + std::string(1000, 'x') + "\n"
                                "REM " + std::string(1000, 'y') + "\n"
                                "MARK2:\n"
                                "COUNT = COUNT + 8\n"
                                "DONE:\n"
                                "END\n";
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    Simulation sim(p.base);
    EXPECT_EQ(sim.Address("MARK1"), sim.Address("MARK2"));  // no instruction between
    SimulationRun run = sim.RunTo("DONE", {{"COUNT"}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("COUNT"), 1u + 2u + 4u + 8u);
}

}  // namespace comments_run_test
