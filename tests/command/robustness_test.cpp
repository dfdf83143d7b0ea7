// kvc under conditions a front end meets: compiles running at once, a front
// end that goes away mid-compile, an assembler that fails without a word,
// the same input compiled twice, and a termination signal mid-compile.
#include "driver/input.h"
#include "support/simulator.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <map>
#include <sstream>
#include <sys/times.h>
#include <thread>

namespace robustness_test {

namespace fs = std::filesystem;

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

namespace {

// What a termination signal must leave: kvc exits by itself with 128 + the
// signal, its work directory (under `tmpdir`) is gone, the input's
// directory holds the user's files only (an earlier compile's results are
// gone too: nothing may pass for this compile's), and every process it
// started has ended.
void ExpectCleanTermination(const KvcResult& r, int signal, const std::string& what, const std::string& tmpdir,
                            const std::string& inputDir, const std::vector<std::string>& userFiles,
                            const std::vector<std::string>& pidFiles) {
    EXPECT_FALSE(r.killedBySignal) << what;
    EXPECT_EQ(r.exitStatus, 128 + signal) << what << ": " << r.stderrText;
    EXPECT_TRUE(fs::is_empty(tmpdir)) << what;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(inputDir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, userFiles) << what;
    EXPECT_EQ(ReadFile(inputDir + "/notes.txt"), "mine") << what;
    for (const std::string& pidFile : pidFiles) {
        const int pid = std::atoi(ReadFile(pidFile).c_str());
        EXPECT_TRUE(pid > 0 && ProcessGone(pid)) << what << ": process " << pid << " of " << pidFile << " is left";
    }
}

// An input with an earlier compile's results and a file of the user's
// beside it; the names expected after a terminated compile.
std::vector<std::string> WriteInput(const KvcWorkspace& ws, const std::string& program) {
    fs::create_directories(ws / "p");
    WriteFile(ws / "p/prog.imc", MakeImcContainer(program));
    WriteFile(ws / "p/prog.INF", MakeImcContainer(kDefaultCompanion));
    WriteFile(ws / "p/notes.txt", "mine");
    for (const char* ext : {".asm", ".lst", ".err", ".hex", ".cod", ".QRE"}) WriteFile(ws / "p/prog" + ext, "earlier");
    return {"notes.txt", "prog.INF", "prog.imc"};
}

// The fields of a process's /proc stat line after its name; empty once the
// process is gone.
std::vector<std::string> StatFields(int pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) return fields;
    std::istringstream in(stat.substr(close + 1));
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

// Whether a child that has not been waited for has exited (or is gone).
bool HasEnded(int pid) {
    const std::vector<std::string> fields = StatFields(pid);
    return fields.empty() || fields[0] == "Z";
}

// The processor time a process has used so far, in clock ticks (user and
// system: the 14th and 15th fields of its stat line).
uint64_t ProcessorTicks(int pid) {
    const std::vector<std::string> fields = StatFields(pid);
    return fields.size() > 12 ? std::stoull(fields[11]) + std::stoull(fields[12]) : 0;
}

// The processor time of the children waited for so far, in clock ticks.
uint64_t ChildrenTicks() {
    struct tms times;
    ::times(&times);
    return static_cast<uint64_t>(times.tms_cutime + times.tms_cstime);
}

// Starts kvc with its work directory under `tmpdir`.
KvcProcess StartIn(const KvcWorkspace& ws, const std::string& tmpdir, bool withFrontEnd) {
    fs::create_directories(tmpdir);
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    KvcProcess process = ws.Start({ws / "p/prog.imc"}, withFrontEnd);
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    return process;
}

}  // namespace

// A termination signal while the assembler runs, on its first or its second
// run: the assembler (a stand-in that starts a child of its own and waits)
// is ended with its child, and kvc cleans up and exits with 128 + the
// signal.
TEST(Robustness, TerminationSignalWhileTheAssemblerRuns) {
    const std::string realAssembler = std::string(KVC_BINARY_DIR) + "/mpasmx";
    for (int slowRun : {1, 2}) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            const std::string what = "run " + std::to_string(slowRun) + ", signal " + std::to_string(signal);
            KvcWorkspace ws;
            ws.InstallAssemblerScript("dir=$(dirname \"$0\")\n"
                                      "runs=$(($(cat \"$0.runs\" 2>/dev/null || echo 0) + 1))\n"
                                      "echo $runs > \"$0.runs\"\n"
                                      "if [ $runs -eq " + std::to_string(slowRun) + " ]; then\n"
                                      "  echo $$ > \"$dir/assembler.pid\"\n"
                                      "  sleep 30 & echo $! > \"$dir/child.pid\"\n"
                                      "  : > \"$dir/running\"\n"
                                      "  wait\n"
                                      "fi\n"
                                      "exec \"" + realAssembler + "\" \"$@\"\n");
            const std::vector<std::string> userFiles = WriteInput(ws, ValueProgram(1, 1));
            const KvcProcess process = StartIn(ws, ws / "tmp", false);
            while (!Exists(ws / "running") && !HasEnded(process.pid))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_TRUE(Exists(ws / "running")) << what << ": kvc ended before the assembler ran";
            ::kill(process.pid, signal);
            const KvcResult r = KvcWorkspace::Finish(process);
            ExpectCleanTermination(r, signal, what, ws / "tmp", ws / "p", userFiles,
                                   {ws / "assembler.pid", ws / "child.pid"});
        }
    }
}

// A termination signal while kvc itself works, sent as the front end is
// told of the passes' start and progress or of the listing stage: it ends
// kvc's wait for the answer, and the compile stops at its next line.
TEST(Robustness, TerminationSignalWhileKvcWorks) {
    const struct {
        const char* message;
        int signal;
    } cases[] = {
        {"QM_Progress_27092005 3 ", SIGTERM},
        {"QM_Notify_27092005 4 ", SIGINT},
        {"QM_Notify_27092005 2 ", SIGHUP},
    };
    std::string program = ValueProgram(1, 1);
    for (int i = 0; i < 200; ++i) program += "RESULT = " + std::to_string(i) + "\n";
    for (const auto& c : cases) {
        KvcWorkspace ws;
        const std::vector<std::string> userFiles = WriteInput(ws, program);
        const KvcProcess process = StartIn(ws, ws / "tmp", true);
        bool sent = false;
        const KvcResult r = KvcWorkspace::Finish(process, [&](const std::string& message) {
            if (!sent && message.rfind(c.message, 0) == 0) sent = ::kill(process.pid, c.signal) == 0;
        });
        EXPECT_TRUE(sent) << c.message;
        ExpectCleanTermination(r, c.signal, c.message, ws / "tmp", ws / "p", userFiles, {});
        ASSERT_FALSE(r.Notifications().empty()) << c.message;
        EXPECT_LT(r.Notifications().back(), 128) << c.message << ": no final notification";
    }
}

// A termination signal while kvc runs its own passes over a large program,
// with no front end to wait for, in a compile that fails at its last line
// and so never assembles: the compile stops where the signal finds it,
// leaves no result list file and exits with 128 + the signal. The signals
// go at points spread over the processor time an uninterrupted compile
// takes (a busy machine stretches the wall-clock time, not that); one that
// comes once the result list file is written finds the compile complete,
// and its status stands.
TEST(Robustness, TerminationSignalDuringThePasses) {
    std::string program = ValueProgram(1, 1);
    for (int i = 0; i < 100000; ++i) program += "RESULT = RESULT + " + std::to_string(i % 1000) + "\n";
    program += "RESULT = NOWHERE\n";
    KvcWorkspace reference;
    WriteInput(reference, program);
    const uint64_t before = ChildrenTicks();
    ASSERT_EQ(reference.Run({reference / "p/prog.imc"}, false).exitStatus, 1);
    const uint64_t whole = ChildrenTicks() - before;

    const struct {
        int percent;
        int signal;
    } cases[] = {{10, SIGTERM}, {40, SIGINT}, {60, SIGHUP}, {70, SIGTERM}, {75, SIGINT}, {80, SIGHUP},
                 {85, SIGTERM}, {90, SIGINT}, {95, SIGHUP}, {99, SIGTERM}};
    int stopped = 0;
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.percent) + "%, signal " + std::to_string(c.signal);
        KvcWorkspace ws;
        const std::vector<std::string> userFiles = WriteInput(ws, program);
        const KvcProcess process = StartIn(ws, ws / "tmp", false);
        while (!HasEnded(process.pid) && ProcessorTicks(process.pid) * 100 < whole * c.percent)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(process.pid, c.signal);
        const KvcResult r = KvcWorkspace::Finish(process);
        if (r.exitStatus == 1) {  // complete before the signal came
            EXPECT_EQ(ReadFile(ws / "p/prog.QRE").substr(0, 7), "ERROR\r\n") << what;
            continue;
        }
        ++stopped;
        ExpectCleanTermination(r, c.signal, what, ws / "tmp", ws / "p", userFiles, {});
    }
    EXPECT_GT(stopped, 0);
}

}  // namespace robustness_test
