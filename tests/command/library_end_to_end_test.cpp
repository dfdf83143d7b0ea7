// The library in front of real programs: the smallest program runs from the
// reset vector into its start label, and an empty program assembles for
// every generated device under the settings that change the library's text.
#include "platform/paths.h"
#include "support/run_program.h"
#include "support/shards.h"
#include "support/simulator.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace library_end_to_end_test {

namespace fs = std::filesystem;

namespace {

const std::string kDevices = std::string(KVC_BINARY_DIR) + "/devices";

std::vector<std::string> GeneratedDevices() {
    std::vector<std::string> devices;
    for (const auto& entry : fs::directory_iterator(kDevices))
        if (entry.path().extension() == ".BAS") devices.push_back(entry.path().stem().string());
    std::sort(devices.begin(), devices.end());
    return devices;
}

// Compiles "<device>.imc" of the workspace; "" when it succeeds, else why not.
std::string CompileFails(const KvcWorkspace& ws, const std::string& device) {
    ProgramOutput out = RunProgram({ws.kvc(), ws / (device + ".imc")}, {}, 60);
    std::vector<std::string> result = ReadLines(ws / (device + ".QRE"));
    if (out.exitStatus == 0 && !result.empty() && result.back() == "SUCCESS") return "";
    std::string why = "exit " + std::to_string(out.exitStatus) + " " + out.err;
    for (const std::string& line : result) why += "\n" + line;
    return why;
}

}  // namespace

// The default bootloader setting gives the reset vector a plain goto, so the
// program runs from reset into the start label without the listing stage.
TEST(LibraryEndToEnd, SmallestProgramStartsAtTheStartLabel) {
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {"START:\n"});
    ASSERT_TRUE(p.Succeeded()) << p.run.stderrText;
    // goto QMCDSTD (4 bytes) and the two start instructions (2 bytes each).
    EXPECT_EQ(p.resultList.front(), "18F4520,8,0,4000000");

    // The final source is the first one behind a five-line header: the
    // library as written, its LIST directives included.
    std::vector<std::string> source = ReadLines(p.base + ".asm");
    ASSERT_GT(source.size(), 12u);
    EXPECT_EQ(source[0], "; Quillmere Structured BASIC Compiler for PIC18");
    EXPECT_EQ(std::vector<std::string>(source.begin() + 5, source.begin() + 12),
              (std::vector<std::string>{" processor PIC18F4520", " radix DEC", " errorlevel 2", " expand",
                                        " LIST  f = INHX32, x = on, mm = ON, n = 0, c = 255",
                                        "; device file: " + kDevices + "/18F4520.BAS",
                                        "; SPECIAL FUNCTION REGISTERS"}));
    auto vectors = std::find(source.begin(), source.end(), "    org 0x00");
    ASSERT_NE(vectors, source.end());
    EXPECT_EQ(std::vector<std::string>(vectors, vectors + 8),
              (std::vector<std::string>{"    org 0x00", "    goto QMCDSTD", "    org 0x08", "QMCDSTD",
                                        "    clrf QM_SV7,0", "    bsf QM_SV7,6,0", " LIST", "START"}));

    ListingSymbols symbols(p.base + ".lst");
    EXPECT_EQ(symbols.Value("QMCDSTD"), 8u);
    EXPECT_EQ(symbols.Value("QM_SV0"), 0u);  // the 18F4520's access RAM starts at 0
    EXPECT_EQ(symbols.Value("QM_SV7"), 24u);

    SimulationRun run = Simulation(p.base).RunTo("QMCDSTD", {}, 100);
    EXPECT_TRUE(run.reachedStop);
    EXPECT_EQ(run.pc, 8u);
    EXPECT_LE(run.cycles, 3u);  // the goto's two cycles
}

// Every generated device, with the register include and with the device
// include, names or addresses in the library's register operands and the
// pseudo-instruction defines: the library assembles with the program. A
// test of the device data and the assembler more than of the compiler, run
// in shards of the devices.
class EveryDeviceLibrary : public testing::TestWithParam<int> {};

// Each device is compiled twice, by kvc and the assembler.
constexpr int kLibraryShards = 2 * kShards;

TEST_P(EveryDeviceLibrary, EmptyProgramAssembles) {
    const std::vector<std::string> devices = GeneratedDevices();
    ASSERT_GT(devices.size(), 250u);
    for (const char* settings : {"", "[OPTIONS]\nuse_asl_inc=0\nshow_lib_var=0\nadd_library_macros=1\n"}) {
        SCOPED_TRACE(settings);
        KvcWorkspace ws(settings);
        for (size_t i = 0; i < devices.size(); ++i) {
            if (!InShard(i, GetParam(), kLibraryShards)) continue;
            ws.WriteProgram(devices[i] + ".imc", "DEVICE " + devices[i] + "\nSTART:\n", kDefaultCompanion);
            EXPECT_EQ(CompileFails(ws, devices[i]), "") << devices[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPart, EveryDeviceLibrary, AllShards(kLibraryShards));

}  // namespace library_end_to_end_test
