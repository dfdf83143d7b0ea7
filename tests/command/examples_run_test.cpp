// The example programs that the README walks through, compiled by kvc
// and run in gpsim as they ship: each leaves in RAM what its statements
// work out to by hand, its variables lie where their blocks put them, and
// its success line names its device and clock. (counter.txt, the example
// that `bash build.sh` compiles, has its own test beside the toolchain's.)
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace examples_run_test {

namespace {

struct ExpectedVariable {
    const char* name;
    int bytes;
    uint32_t address;  // DF: the offset + 25; ADF: the offset; a register's own
    uint64_t value;
};

struct ExampleCase {
    const char* file;
    const char* clock;  // the success line's last field
    std::vector<ExpectedVariable> variables;
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

const ExampleCase kExamples[] = {
    // 12 * 25 + 3
    {"first.txt", "4000000", {{"X", 1, 25, 12}, {"TOTAL", 2, 26, 303}}},
    // 1071 and 462: 1071-462-462 = 147; 462-147-147-147 = 21; 147 - 6 * 21
    // = 21. Eleven subtractions.
    {"gcd.txt", "4000000",
     {{"FIRST", 2, 25, 21}, {"SECOND", 2, 27, 21}, {"GCD", 2, 29, 21}, {"STEPS", 1, 31, 11}}},
    // Five pulses: the sum 1000 + 1 + 2 + 3 + 4 + 5; then PULSES 5 = $05
    // swapped to $50, bit 7 set ($D0), plus one. RB0 ends low, port B is
    // an output.
    {"blink.txt", "20000000",
     {{"PULSES", 1, 25, 0xD1}, {"TALLY", 2, 512, 1015}, {"LATB", 1, 0xF8A, 0}, {"TRISB", 1, 0xF93, 0}}},
};

}  // namespace

TEST(ExamplesRun, EachExampleCompilesAndLeavesItsValues) {
    for (const ExampleCase& c : kExamples) {
        SCOPED_TRACE(c.file);
        KvcWorkspace ws;
        const std::string text = ReadFile(std::string(KVC_SOURCE_DIR) + "/examples/" + c.file);
        ASSERT_FALSE(text.empty());
        CompiledProgram p = CompileProgramIn(ws, "prog.imc", {text});
        ASSERT_EQ(p.run.exitStatus, 0) << ReadFile(p.base + ".QRE");
        ASSERT_EQ(p.resultList.size(), 2u);
        // Device, program bytes, the data field (always 0), clock.
        const std::vector<std::string> fields = Fields(p.resultList[0]);
        ASSERT_EQ(fields.size(), 4u) << p.resultList[0];
        EXPECT_EQ(fields[0], "18F4520");
        EXPECT_GT(std::stoi(fields[1]), 0);
        EXPECT_EQ(fields[2], "0");
        EXPECT_EQ(fields[3], c.clock);

        Simulation sim(p.base);
        std::vector<Variable> read;
        for (const ExpectedVariable& v : c.variables) {
            EXPECT_EQ(sim.Address(v.name), v.address) << v.name;
            read.push_back({v.name, v.bytes});
        }
        SimulationRun run = sim.RunTo("DONE", read);
        ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
        for (const ExpectedVariable& v : c.variables) EXPECT_EQ(run.Value(v.name), v.value) << v.name;
    }
}

}  // namespace examples_run_test
