// Rewrites that change how long or how often code runs, held to what they
// do in gpsim: a call right before a return becomes a jump, so the
// subroutine runs once and returns straight to the caller's caller; a W
// count-down loop (decf, tstfsz, goto) becomes one sized branch on the zero
// flag and still runs its count; and the millisecond delay loop spends
// exactly a millisecond per pass at clocks where a pass can. None is a
// sweep: all run in every suite.
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace tail_calls_and_delay_loops_run_test {

namespace {

// Writes `value` to the next byte of the trace that FSR0 walks.
std::string Trace(int value) { return "ASM#MOVLW " + std::to_string(value) + "\nASM#MOVWF POSTINC0\n"; }

}  // namespace

// OUTER ends in a call right before its return, and INNER follows it in the
// program: as a jump, INNER runs once and its return ends OUTER's call; a
// call left in place would run INNER, come back, and run into it again.
TEST(TailCallsRun, ACallBeforeAReturnRunsItsSubroutineOnce) {
    const struct {
        const char* what;
        const char* call;
        const char* ret;
    } cases[] = {
        {"GOSUB, RETURN", "GOSUB INNER\n", "RETURN\n"},
        {"ASM#CALL, ASM#RETURN", "ASM#CALL INNER\n", "ASM#RETURN\n"},
        {"GOSUB, ASM#RETURN", "GOSUB INNER\n", "ASM#RETURN 0\n"},
    };
    KvcWorkspace ws;
    for (const auto& c : cases) {
        const std::string program = "START:\nASM#LFSR 0,QM_SV1\n" + Trace(1) + "GOSUB OUTER\n" + Trace(4) +
                                    "DONE:\nEND\nOUTER:\n" + Trace(2) + c.call + c.ret + "INNER:\n" + Trace(3) +
                                    "RETURN\n";
        CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
        ASSERT_TRUE(p.Succeeded()) << c.what << ReadFile(p.base + ".QRE");
        SimulationRun run = Simulation(p.base).RunTo("DONE", {{"QM_SV1", 5}, {"STKPTR", 1}});
        ASSERT_TRUE(run.reachedStop) << c.what;
        EXPECT_EQ(run.bytes["QM_SV1"], (std::vector<uint8_t>{1, 2, 3, 4, 0})) << c.what;
        EXPECT_EQ(run.Value("STKPTR") & 0x1F, 0u) << c.what;  // every call returned
    }
}

// W counts down from 5: the body runs five times, with the loop start near
// the branch or beyond a short branch's reach.
TEST(CountDownLoopsRun, ADecfTstfszLoopRunsItsCount) {
    KvcWorkspace ws;
    for (const int padding : {0, 200}) {
        std::string body;
        for (int i = 0; i < padding; ++i) body += "ASM#NOP\n";
        const std::string program = "DF\nCNT, 0, BYTE\nEDF\nSTART:\nCNT = 0\nASM#MOVLW 5\nLP:\nASM#INCF CNT,1\n" + body +
                                    "@ decf WREG,1,0\nIF WREG <> 0 THEN LP\nDONE:\nEND\n";
        CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
        ASSERT_TRUE(p.Succeeded()) << padding << ReadFile(p.base + ".QRE");
        SimulationRun run = Simulation(p.base).RunTo("DONE", {{"CNT"}});
        ASSERT_TRUE(run.reachedStop) << padding;
        EXPECT_EQ(run.Value("CNT"), 5u) << padding;
    }
}

// DELAYMS n waits n milliseconds of clock / 4 instruction cycles each, plus
// the cost of a count of 0: its load, the call and 10 cycles (13). At 10
// and 20 MHz a pass of the loop can take a millisecond (2,500 and 5,000
// cycles) exactly, and the pass closest to a millisecond must: any cycle
// more or less in the pass shows n times over.
TEST(DelayLoopsRun, DelaymsTakesItsMillisecondsToTheCycle) {
    const uint32_t ms = 50;
    for (const uint32_t clock : {10000000u, 20000000u}) {
        const std::string program = "CONFIG\nCONFIG WDT = OFF\nENDCONFIG\nXTAL_ACTUAL " + std::to_string(clock) +
                                    "\nSTART:\nL0:\nDELAYMS 0\nL1:\nDELAYMS " + std::to_string(ms) +
                                    "\nL2:\nDONE:\nEND\n";
        KvcWorkspace ws;
        CompiledProgram p = CompileProgramIn(ws, "delay.imc", {program});
        ASSERT_TRUE(p.Succeeded()) << clock << ReadFile(p.base + ".QRE");
        const std::vector<uint64_t> at = Simulation(p.base).CyclesAt({"L0", "L1", "L2"}, 20000000);
        EXPECT_EQ(at[1] - at[0], 13u) << clock << " Hz, DELAYMS 0";
        EXPECT_EQ(at[2] - at[1], 13u + ms * (clock / 4000)) << clock << " Hz, DELAYMS " << ms;
    }
}

}  // namespace tail_calls_and_delay_loops_run_test
