// kvc under conditions a front end meets: compiles running at once, a front
// end that goes away mid-compile, an assembler that fails without a word,
// and the same input compiled twice.
#include "driver/input.h"
#include "support/simulator.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A program whose variable ends up holding `value`, with `padding` further
// instructions so that no two programs have the same size, and a call and
// a jump for the listing stage to size.
std::string ValueProgram(int value, int padding) {
    std::string text = "DEVICE 18F4520\nDF\nRESULT, 0, WORD\nEDF\nSTART:\nGOSUB SETIT\nGOTO DONE\nSETIT:\n";
    text += "RESULT = " + std::to_string(value) + "\n";
    for (int i = 0; i < padding; ++i) text += "ASM#NOP\n";
    return text + "RETURN\nDONE:\nRETURN\n";
}

struct Compiled {
    KvcResult run;
    std::string base;  // the input's path without extension
};

Compiled CompileAt(const KvcWorkspace& ws, const std::string& relative, const std::string& program,
                   const std::string& hangUpAt = "") {
    const std::string input = ws / relative;
    fs::create_directories(fs::path(input).parent_path());
    WriteFile(input, MakeImcContainer(program));
    WriteFile(fs::path(input).replace_extension(".INF").string(), MakeImcContainer(kDefaultCompanion));
    return {ws.Run({input}, true, nullptr, hangUpAt), fs::path(input).replace_extension().string()};
}

}  // namespace

// Eight compiles started together, four of them in one input directory:
// each leaves the files of its own program, the same as when it runs alone,
// and its program runs to its own value.
TEST(Robustness, EightCompilesAtOnceKeepToTheirOwnFiles) {
    const int kCompiles = 8;
    KvcWorkspace ws;
    std::vector<std::string> places, programs;
    for (int i = 0; i < kCompiles; ++i) {
        places.push_back(i < 4 ? "shared/prog" + std::to_string(i) + ".imc" : "own" + std::to_string(i) + "/prog.imc");
        programs.push_back(ValueProgram(1000 + 111 * i, 3 * i));
    }
    std::vector<std::string> aloneHex;
    for (int i = 0; i < kCompiles; ++i) {
        const Compiled alone = CompileAt(ws, "alone/prog" + std::to_string(i) + ".imc", programs[i]);
        ASSERT_EQ(alone.run.exitStatus, 0) << i << ": " << ReadFile(alone.base + ".QRE");
        aloneHex.push_back(ReadFile(alone.base + ".hex"));
    }

    std::vector<Compiled> together(kCompiles);
    std::latch start(kCompiles);
    std::vector<std::thread> threads;
    for (int i = 0; i < kCompiles; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            together[i] = CompileAt(ws, places[i], programs[i]);
        });
    for (std::thread& t : threads) t.join();

    for (int i = 0; i < kCompiles; ++i) {
        const Compiled& c = together[i];
        EXPECT_EQ(c.run.exitStatus, 0) << places[i] << ": " << ReadFile(c.base + ".QRE");
        EXPECT_EQ(c.run.Notifications(), (std::vector<int>{2, 3, 5, 4, 5, 128})) << places[i];
        EXPECT_EQ(ReadLines(c.base + ".QRE").back(), "SUCCESS") << places[i];
        EXPECT_EQ(ReadFile(c.base + ".hex"), aloneHex[i]) << places[i];
        SimulationRun run = Simulation(c.base).RunTo("DONE", {{"RESULT", 2}});
        ASSERT_TRUE(run.reachedStop) << places[i];
        EXPECT_EQ(run.Value("RESULT"), 1000u + 111u * i) << places[i];
    }
}

// A front end that closes its end of the channel, at any point of the
// compile: kvc no longer waits for answers, finishes the compile, writes
// its result list file and exits with the status of the outcome.
TEST(Robustness, FrontEndThatHangsUpMidCompile) {
    const struct {
        const char* hangUpAt;
        bool compiles;
    } cases[] = {
        {"QM_Notify_27092005 2 ", true},    // pass 3 starts
        {"QM_Progress_27092005 3 ", true},  // inside pass 4
        {"QM_Notify_27092005 5 ", true},    // before the first assembler run
        {"QM_Notify_27092005 4 ", true},    // before the listing stage
        {"QM_Notify_27092005 128 ", true},  // the final notification itself
        {"QM_Notify_27092005 130 ", false},
    };
    KvcWorkspace ws;
    const std::string good = ValueProgram(4321, 2);
    const Compiled reference = CompileAt(ws, "reference/prog.imc", good);
    ASSERT_EQ(reference.run.exitStatus, 0);
    for (const auto& c : cases) {
        const Compiled run = CompileAt(ws, "prog.imc", c.compiles ? good : "START:\n= 5\n", c.hangUpAt);
        ASSERT_FALSE(run.run.messages.empty()) << c.hangUpAt;
        EXPECT_EQ(run.run.messages.back().rfind(c.hangUpAt, 0), 0u) << c.hangUpAt << " never came";
        const std::vector<std::string> result = ReadLines(run.base + ".QRE");
        ASSERT_FALSE(result.empty()) << c.hangUpAt;
        if (c.compiles) {
            EXPECT_EQ(run.run.exitStatus, 0) << c.hangUpAt << ": " << run.run.stderrText;
            EXPECT_EQ(result, ReadLines(reference.base + ".QRE")) << c.hangUpAt;
            EXPECT_EQ(ReadFile(run.base + ".hex"), ReadFile(reference.base + ".hex")) << c.hangUpAt;
        } else {
            EXPECT_EQ(run.run.exitStatus, 1) << c.hangUpAt;
            EXPECT_EQ(result, (std::vector<std::string>{"ERROR", "Error at Line [2]\t*** Syntax Error! ***"}));
        }
    }
}

// An assembler that exits with a failure and writes nothing, or is killed
// by a signal, on its first or its second run: the compile fails with an
// assembler error, and no hex file of an earlier run stands as its result.
TEST(Robustness, AssemblerThatFailsWithoutAWord) {
    const struct {
        const char* what;
        const char* failure;
    } failures[] = {
        {"exits with 1", "exit 1"},
        {"is killed", "kill -KILL $$"},
        {"crashes", "kill -SEGV $$"},
    };
    const std::string realAssembler = std::string(KVC_BINARY_DIR) + "/mpasmx";
    for (const auto& f : failures) {
        for (int failingRun : {1, 2}) {
            const std::string name = std::string(f.what) + " on run " + std::to_string(failingRun);
            KvcWorkspace ws;
            // Counts its runs; fails on the failing one and assembles on the others.
            ws.InstallAssemblerScript("runs=$(($(cat \"$0.runs\" 2>/dev/null || echo 0) + 1))\n"
                                      "echo $runs > \"$0.runs\"\n"
                                      "if [ $runs -eq " + std::to_string(failingRun) + " ]; then " + f.failure +
                                      "; fi\n"
                                      "exec \"" + realAssembler + "\" \"$@\"\n");
            const Compiled run = CompileAt(ws, "prog.imc", ValueProgram(7, 1));
            EXPECT_EQ(run.run.exitStatus, 1) << name;
            ASSERT_FALSE(run.run.Notifications().empty()) << name;
            EXPECT_EQ(run.run.Notifications().back(), 129) << name;
            EXPECT_EQ(ReadLines(run.base + ".QRE"),
                      (std::vector<std::string>{"ASSEMBLER ERROR", "ERROR", "MPASM failed"}))
                << name;
            EXPECT_EQ(ReadFile(ws / "mpasmx.runs"), std::to_string(failingRun) + "\n") << name;
            EXPECT_FALSE(Exists(run.base + ".hex")) << name;
        }
    }
}

// The same input compiled twice gives the same assembly source, listing and
// hex file, byte for byte. The listing's page headers carry a time: with
// SOURCE_DATE_EPOCH it is that of the source, not that of the run.
TEST(Robustness, SameInputSameFiles) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    KvcWorkspace ws;
    const std::string example = ReadFile(std::string(KVC_SOURCE_DIR) + "/examples/counter.txt");
    const std::string program =
        example + "FAR:\nGOSUB NEAR\nGOTO FAR\nNEAR:\nTOGGLE PORTB.1\nRETURN\nEDATA 1, 2, 3\n";
    std::vector<std::map<std::string, std::string>> files;
    for (int round = 0; round < 2; ++round) {
        const Compiled run = CompileAt(ws, "prog.imc", program);
        ASSERT_EQ(run.run.exitStatus, 0) << ReadFile(run.base + ".QRE");
        files.emplace_back();
        for (const char* ext : {".asm", ".lst", ".hex"}) files.back()[ext] = ReadFile(run.base + ext);
    }
    ::unsetenv("SOURCE_DATE_EPOCH");
    for (const char* ext : {".asm", ".lst", ".hex"}) {
        EXPECT_FALSE(files[0][ext].empty()) << ext;
        EXPECT_TRUE(files[0][ext] == files[1][ext]) << ext << " differs between the two compiles";
    }
    EXPECT_NE(files[0][".lst"].find("11-14-2023  22:13:20"), std::string::npos);
}
