// Variables where docs/language.md lets a program put them, run in gpsim: DF
// variables in the RAM above a part's hole, and names of the longest length
// of every type with the byte names made of them.
#include "support/float_bytes.h"
#include "support/simulator.h"

#include <gtest/gtest.h>

#include <string>

namespace declared_places_run_test {

// The 18F67J60 has RAM from 0 to 0xE7F and from 0xF00 to 0xF5F. Its
// variables at both edges of the upper run and at the end of the lower one
// take and give their values. gpsim has no model of the part: the code
// runs on the 18F4620, which has RAM at all these addresses and the same
// core registers.
TEST(DeclaredPlacesRun, DfVariablesAboveTheHole) {
    const std::string program =
        "DEVICE 18F67J60\n"
        "DF\n"
        "BASE, 0, BYTE\n"
        "EDGE, 3686, BYTE\n"     // 0xE7F, the last byte below the hole
        "ABOVE, 3815, WORD\n"    // 0xF00, the first above it
        "TOP, 3907, DWORD\n"     // 0xF5C to 0xF5F, the last four
        "EDF\n"
        "START:\n"
        "BASE = 7\n"
        "EDGE = BASE + 200\n"
        "ABOVE = EDGE * 300\n"
        "TOP = ABOVE * ABOVE\n"
        "TOP = TOP + BASE\n"
        "DONE:\n"
        "END\n";
    KvcWorkspace ws;
    CompiledProgram compiled = CompileProgramIn(ws, "hole.imc", {program, "MAXRAM=3808\nMAXROM=131072\n"});
    ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;
    Simulation sim(compiled.base, "p18f4620");
    EXPECT_EQ(sim.Address("EDGE"), 0xE7Fu);
    EXPECT_EQ(sim.Address("ABOVE"), 0xF00u);
    EXPECT_EQ(sim.Address("TOP"), 0xF5Cu);
    SimulationRun run = sim.RunTo("DONE", {{"BASE"}, {"EDGE"}, {"ABOVE", 2}, {"TOP", 4}});
    ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
    EXPECT_EQ(run.Value("EDGE"), 207u);
    EXPECT_EQ(run.Value("ABOVE"), 207u * 300 % 65536);
    const uint64_t high = 207u * 300 % 65536;
    EXPECT_EQ(run.Value("TOP"), (high * high + 7) % 4294967296u);
}

// A name of 63 characters, the longest, of every type: its byte names
// (XH, XHH, XHHH) are longer still, and serve the code kvc writes and the
// program's inline assembly alike.
TEST(DeclaredPlacesRun, LongestNamesOfEveryType) {
    const auto name = [](char letter) { return std::string(62, letter) + "Z"; };
    const std::string b = name('B'), w = name('W'), d = name('D'), f = name('F');
    const std::string program = "DF\n" + b + ", 0, BYTE\n" + w + ", 1, WORD\n" + d + ", 3, DWORD\n" + f +
                                ", 7, FLOAT\nCOPY, 11, BYTE\nEDF\nSTART:\n" + b + " = 200\n" + w + " = " + b +
                                " * 300\n" + d + " = " + w + " * " + w + "\n" + f + " = " + d + " + 1\n" + f + " = " +
                                f + " / 2.0\n@ movf " + d + "HHH,W\n@ movwf COPY\nDONE:\nEND\n";
    KvcWorkspace ws;
    CompiledProgram compiled = CompileProgramIn(ws, "long.imc", {program});
    ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;
    SimulationRun run = Simulation(compiled.base).RunTo("DONE", {{b}, {w, 2}, {d, 4}, {f, 4}, {"COPY"}});
    ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
    const uint64_t word = 200 * 300;
    EXPECT_EQ(run.Value(b), 200u);
    EXPECT_EQ(run.Value(w), word);
    EXPECT_EQ(run.Value(d), word * word);
    EXPECT_EQ(run.Value("COPY"), (word * word) >> 24);
    // 3600000001 as a float is 3600000000.0 (24 bits), halved.
    EXPECT_EQ(run.Value(f), FloatBytes(1800000000.0f));
}

}  // namespace declared_places_run_test
