// The harness proves itself on a hand-written program assembled through
// mpasmx: values in RAM, a stop label, the cycle cap, the cycles between two
// labels, a loud failure for a missing symbol, and the cache of runs.
#include "support/simulator.h"

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace simulator_test {

namespace fs = std::filesystem;

namespace {

const int kLoopCount = 10;     // Sum = 1 + 2 + ... + 10
const int kMultiplicand = 200;
const int kMultiplier = 3;
const int kDelayCount = 50;    // iterations of the timed loop

std::string DeviceInclude() { return ReadFile(std::string(KVC_BINARY_DIR) + "/devices/P18F4520.INC"); }

// Written the way the compiler writes its output: the device's register
// equates, the variables as equates, labels in column 1.
std::string Program() {
    return " LIST\n processor PIC18F4520\n radix DEC\n errorlevel 2\n" + DeviceInclude() +
           "Sum equ 0x20\nSumH equ 0x21\nCounter equ 0x22\n"
           "Product equ 0x123\nProductH equ 0x124\n"
           "    org 0\n    goto Start\n"
           "Start\n"
           "    clrf Sum,0\n    clrf SumH,0\n"
           "    movlw " + std::to_string(kLoopCount) + "\n    movwf Counter,0\n"
           "AddLoop\n"
           "    movf Counter,w,0\n    addwf Sum,f,0\n    movlw 0\n    addwfc SumH,f,0\n"
           "    decfsz Counter,f,0\n    bra AddLoop\n"
           "    movlw " + std::to_string(kMultiplicand) + "\n    mullw " + std::to_string(kMultiplier) + "\n"
           "    movff PRODL,Product\n    movff PRODH,ProductH\n"
           "DelayStart\n"
           "    movlw " + std::to_string(kDelayCount) + "\n    movwf Counter,0\n"
           "DelayLoop\n"
           "    decfsz Counter,f,0\n    bra DelayLoop\n"
           "DelayEnd\n"
           "Done\n"
           "    bra Done\n"
           "Unreached\n"
           "    nop\n"
           "    END\n";
}

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "prog.asm", Program());
        base = AssembleWithMpasmx(dir / "prog.asm");
    }
    TempDir dir;
    std::string base;
};

// KVC_SIMULATION_CACHE set to a private directory for one test.
class ScopedSimulationCache {
public:
    ScopedSimulationCache() {
        const char* value = std::getenv(kName);
        if (value) saved_ = value;
        hadValue_ = value != nullptr;
        ::setenv(kName, dir_.path().c_str(), 1);
    }
    ~ScopedSimulationCache() {
        if (hadValue_) ::setenv(kName, saved_.c_str(), 1);
        else ::unsetenv(kName);
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(dir_.path())) entries.push_back(entry.path());
        return entries;
    }

private:
    static constexpr const char* kName = "KVC_SIMULATION_CACHE";
    TempDir dir_;
    std::string saved_;
    bool hadValue_ = false;
};

// Overwrites `bytes` at `offset` of a file.
void Patch(const std::string& path, std::streamoff offset, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(SimulatorTest, ReadsVariablesWhereTheProgramStops) {
    Simulation sim(base);
    SimulationRun run = sim.RunTo("Done", {{"Sum", 2}, {"Counter"}, {"Product", 2}});
    ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
    EXPECT_EQ(run.pc, sim.Address("DONE"));
    EXPECT_EQ(run.Value("Sum"), static_cast<uint64_t>(kLoopCount * (kLoopCount + 1) / 2));
    EXPECT_EQ(run.Value("Counter"), 0u);
    EXPECT_EQ(run.Value("Product"), static_cast<uint64_t>(kMultiplicand * kMultiplier));  // banked, bank 1

    // Stopped earlier, the multiplication has not happened yet.
    run = sim.RunTo("DelayStart", {{"Sum", 2}, {"Product", 2}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("Sum"), 55u);
    EXPECT_EQ(run.Value("Product"), static_cast<uint64_t>(kMultiplicand * kMultiplier));
    run = sim.RunTo("AddLoop", {{"Product", 2}});
    EXPECT_EQ(run.Value("Product"), 0u);
    EXPECT_THROW(run.Value("Sum"), std::runtime_error);  // not read in this run
}

TEST_F(SimulatorTest, CycleCapStopsARunThatNeverArrives) {
    Simulation sim(base);
    SimulationRun run = sim.RunTo("Unreached", {{"Sum", 2}}, 5000);
    EXPECT_FALSE(run.reachedStop);
    EXPECT_GE(run.cycles, 5000u);
    EXPECT_EQ(run.pc, sim.Address("Done"));
    EXPECT_EQ(run.Value("Sum"), 55u);
    EXPECT_THROW(sim.CyclesBetween("Done", "Unreached", 5000), std::runtime_error);
}

TEST_F(SimulatorTest, CyclesBetweenLabels) {
    // movlw and movwf, then decfsz (1) and bra (2) for every pass but the
    // last, whose decfsz skips the bra (2).
    const uint64_t expected = 2 + 3 * (kDelayCount - 1) + 2;
    EXPECT_EQ(Simulation(base).CyclesBetween("DelayStart", "DelayEnd"), expected);
}

TEST_F(SimulatorTest, MissingSymbolsFailLoudly) {
    Simulation sim(base);
    try {
        sim.RunTo("Done", {{"NoSuchVariable"}});
        FAIL() << "a missing variable was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchVariable"), std::string::npos) << e.what();
    }
    EXPECT_THROW(sim.RunTo("NoSuchLabel"), std::runtime_error);
    EXPECT_THROW(sim.Address("W"), std::runtime_error);  // a #define has no address
}

TEST_F(SimulatorTest, CachedRunsAreKeptUnderTheirProgramAndCommands) {
    ScopedSimulationCache cache;
    Simulation sim(base);
    EXPECT_EQ(sim.RunTo("Done", {{"Sum", 2}}).Value("Sum"), 55u);
    const std::vector<std::string> entries = cache.Entries();
    ASSERT_EQ(entries.size(), 1u);

    // A second run reads the kept output: altered, it shows through.
    std::string output = ReadFile(entries[0]);
    const size_t sum = output.find("] = $37");  // Sum's low byte, 55
    ASSERT_NE(sum, std::string::npos) << output;
    output.replace(sum, 7, "] = $38");
    WriteFile(entries[0], output);
    EXPECT_EQ(sim.RunTo("Done", {{"Sum", 2}}).Value("Sum"), 56u);

    // The date and time the .cod was written (bytes 321 to 329) are no part
    // of the key; the notice beside them is.
    const std::string cod = NativePath(base + ".cod");
    Patch(cod, 321, "01Jan99\x01\x02");
    EXPECT_EQ(sim.RunTo("Done", {{"Sum", 2}}).Value("Sum"), 56u);
    EXPECT_EQ(cache.Entries().size(), 1u);
    Patch(cod, 0x16C, "c");
    EXPECT_EQ(sim.RunTo("Done", {{"Sum", 2}}).Value("Sum"), 55u);
    EXPECT_EQ(cache.Entries().size(), 2u);

    // Other commands are another run.
    EXPECT_EQ(sim.RunTo("DelayStart", {{"Sum", 2}}).Value("Sum"), 55u);
    EXPECT_EQ(cache.Entries().size(), 3u);
}

}  // namespace simulator_test
