// Termination signals, each in a process of its own (a death test): the
// signal is noted and the compile stops at its next safe point; a program
// that runs meanwhile is ended with everything it started, also when it
// ignores the request, and the wait for it ends. Judged by what is left:
// the signal seen, the program's child gone, and the program never got to
// its own end.
#include "platform/application.h"
#include "platform/process.h"
#include "platform/termination.h"
#include "support/test_support.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace termination_test {

namespace {

const int kTerminatedExit = 42;

// Runs `script` as the program, which sends `signal` to this process
// itself; exits with kTerminatedExit once Terminated ends the wait, when
// the script's background child is gone and the script never wrote
// `finishedFile` (which it writes once its child has ended by itself).
[[noreturn]] void RunAndSignal(const std::string& script, int signal, const std::string& pidFile,
                               const std::string& finishedFile) {
    CatchTerminationSignals();
    try {
        RunProcess("/bin/sh", {"-c", script, "sh", std::to_string(signal)});
    } catch (const Terminated& t) {
        const pid_t child = std::atoi(ReadFile(pidFile).c_str());
        const bool childGone = child > 0 && ProcessGone(child);
        std::_Exit(t.signal == signal && childGone && !Exists(finishedFile) ? kTerminatedExit : 1);
    }
    std::_Exit(2);
}

}  // namespace

TEST(Termination, ASignalIsActedOnAtTheNextSafePoint) {
    EXPECT_EXIT(
        {
            CatchTerminationSignals();
            if (TerminationSignal() != 0) std::_Exit(1);
            std::raise(SIGHUP);
            if (TerminationSignal() != SIGHUP) std::_Exit(2);
            try {
                ProcessMessages();
            } catch (const Terminated& t) {
                std::_Exit(t.signal == SIGHUP ? kTerminatedExit : 3);
            }
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(kTerminatedExit), "");
}

// The program starts a child of its own and then signals its parent, as a
// user would while the assembler runs. A program that ignores SIGTERM is
// killed after the grace time.
TEST(Termination, TheRunningProgramIsEndedWithItsChildren) {
    TempDir dir;
    const std::string pidFile = dir / "child.pid";
    const std::string finished = dir / "finished";
    const std::string spawnChild = "sleep 30 & echo $! > '" + pidFile + "'; ";
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EXIT(RunAndSignal(spawnChild + "kill -$1 $PPID; wait; : > '" + finished + "'", signal, pidFile, finished),
                    ::testing::ExitedWithCode(kTerminatedExit), "")
            << signal;
    EXPECT_EXIT(RunAndSignal("trap '' TERM; " + spawnChild + "kill -TERM $PPID; while :; do :; done", SIGTERM, pidFile,
                             finished),
                ::testing::ExitedWithCode(kTerminatedExit), "");
}

}  // namespace termination_test
