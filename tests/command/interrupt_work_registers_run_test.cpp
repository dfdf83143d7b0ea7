// An interrupt handler shares the compiler's work registers with the code
// it interrupts: a handler whose multiplication goes through PRODL/PRODH
// corrupts a multiplication of the main code that it interrupts between
// the multiply and the read of its product, unless the handler saves and
// restores them. Timer 0 interrupts the main code every 256 cycles while
// that multiplies in a loop, in gpsim.
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace interrupt_work_registers_run_test {

namespace {

// The main code multiplies two WORDs (PRODL/PRODH and QM_SV0) and counts
// the products that come out wrong; the handler multiplies a BYTE (PRODL/
// PRODH) and counts its interrupts. W, STATUS and BSR come back through
// the fast return's shadow registers.
std::string Program(bool saveProducts) {
    const std::string save = saveProducts ? "SAVEL = PRODL\nSAVEH = PRODH\n" : "";
    const std::string restore = saveProducts ? "PRODL = SAVEL\nPRODH = SAVEH\n" : "";
    return "DEVICE 18F4520\n"
           "DF\nMA, 0, WORD\nMB, 2, WORD\nMW, 4, WORD\nERRS, 6, WORD\nHB, 8, BYTE\nTICKS, 9, WORD\n"
           "LOOPS, 11, WORD\nSAVEL, 13, BYTE\nSAVEH, 14, BYTE\nEDF\n"
           "ON_INTERRUPT ISR\n"
           "START:\nMA = 300\nMB = 7\nHB = 1\nT0CON = $C8\nINTCON = $A0\n"
           "MAIN:\nMW = MA * MB\nIF MW = 2100 THEN GOOD\nERRS = ERRS + 1\n"
           "GOOD:\nLOOPS = LOOPS + 1\nIF LOOPS < 3000 THEN MAIN\n"
           "INTCON = 0\n"
           "DONE:\nSTOP\n"
           "ISR:\n" + save + "HB = HB * 3\nTICKS = TICKS + 1\nINTCON.2 = 0\n" + restore + "RETFIE 1\n";
}

}  // namespace

TEST(InterruptWorkRegistersRun, HandlerThatSavesWhatItsStatementsUse) {
    KvcWorkspace ws;
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "PRODL/PRODH saved" : "PRODL/PRODH not saved");
        CompiledProgram compiled = CompileProgramIn(ws, "isr.imc", {Program(save)});
        ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;
        Simulation sim(compiled.base);
        const SimulationRun run = sim.RunTo("DONE", {{"ERRS", 2}, {"HB"}, {"TICKS", 2}, {"LOOPS", 2}});
        ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
        EXPECT_EQ(run.Value("LOOPS"), 3000u);
        // Many interrupts came, each one multiplied: HB is 3 to the power
        // of their count, in a byte.
        const uint64_t ticks = run.Value("TICKS");
        EXPECT_GT(ticks, 100u);
        uint32_t power = 1;
        for (uint64_t i = 0; i < ticks; ++i) power = (power * 3) & 0xFF;
        EXPECT_EQ(run.Value("HB"), power);
        if (save) EXPECT_EQ(run.Value("ERRS"), 0u);
        else EXPECT_GT(run.Value("ERRS"), 0u);
    }
}

}  // namespace interrupt_work_registers_run_test
