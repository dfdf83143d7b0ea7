// Writes the benchmark's intermediate-code programs, and checks that every
// statement kind of the mix compiles.
//
//   kvc_bench_program write <mix> <lines> <program.imc>
//       a program of the mix (statements or dense), or the blocks program
//       (program_generator.h), as a scrambled
//       container, and its companion file beside it (.INF); prints the
//       number of statement lines
//   kvc_bench_program check <kvc> <directory>
//       compiles one small program per statement kind of either mix with
//       <kvc>; exit
//       status 1, naming every kind that failed and why, when any did
//   kvc_bench_program time <program> [<argument> ...]
//       runs the program and prints its wall time and its CPU time (its
//       own and that of the programs it waited for), in microseconds, the
//       peak resident memory of it and those programs, in kilobytes, and
//       its own CPU time alone, in microseconds (-1 where the system does
//       not say)
#include "driver/input.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text_list.h"
#include "program_generator.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

bool WriteContainer(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << MakeImcContainer(text);
    return static_cast<bool>(out);
}

bool WriteProgram(const ImcProgramText& program, const std::string& path) {
    return WriteContainer(path, program.text) && WriteContainer(ChangeFileExt(path, ".INF"), program.companion);
}

// A kind is on trial alone, in a program where every subroutine and so
// every GOSUB target exists. Its code per line tells how the kind weighs on
// the program memory of the largest program.
const size_t kCheckLines = 1000;

// Every kind of both mixes, each once.
std::vector<StatementKind> AllKinds() {
    std::vector<StatementKind> kinds = kStatementMix;
    for (const StatementKind& kind : kDenseMix) {
        bool known = false;
        for (const StatementKind& k : kinds) known = known || std::string(k.name) == kind.name;
        if (!known) kinds.push_back(kind);
    }
    return kinds;
}

const std::vector<StatementKind>* MixNamed(const std::string& name) {
    if (name == "statements") return &kStatementMix;
    if (name == "dense") return &kDenseMix;
    return nullptr;
}

int Check(const std::string& kvc, const std::string& dir) {
    int failed = 0;
    for (const StatementKind& kind : AllKinds()) {
        const std::string path = dir + "/kind.imc";
        const ImcProgramText program = GenerateImcProgram(kCheckLines, {kind});
        if (!WriteProgram(program, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        RunTool(kvc, {path});
        TextList result;
        LoadTextList(ChangeFileExt(path, ".QRE"), result);
        if (!result.empty() && result.back() == "SUCCESS") {
            // The first line: device, code bytes, data bytes, clock.
            const double bytes = std::strtod(result[0].substr(result[0].find(',') + 1).c_str(), nullptr);
            std::printf("  compiles: %-20s %5.2f bytes of code per line\n", kind.name,
                        bytes / static_cast<double>(program.lines));
            continue;
        }
        ++failed;
        std::printf("FAILED: statement kind \"%s\" does not compile:\n", kind.name);
        for (const std::string& line : result) std::printf("    %s\n", line.c_str());
    }
    if (failed) std::printf("%d statement kinds of the mix do not compile: mend them or take their rows out\n", failed);
    return failed ? 1 : 0;
}

// The CPU time the process itself has run, from the scheduler's own
// account (nanoseconds, the first field of /proc/<pid>/schedstat), read
// while it waits to be reaped; -1 when the system keeps no such account.
long long OwnMicros(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) return -1;
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long nanos = -1;
    return in >> nanos ? nanos / 1000 : -1;
}

// The CPU time of a machine shared with other work is a steadier measure
// than the wall time; both are printed.
int Time(char** argv) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return 127;
    }
    const long long own = OwnMicros(pid);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return 127;
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    auto micros = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
    std::printf("%lld %lld %ld %lld\n", static_cast<long long>(wall.count()),
                micros(usage.ru_utime) + micros(usage.ru_stime), usage.ru_maxrss, own);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool blocks = argc == 5 && std::string(argv[2]) == "blocks";
    if (mode == "write" && argc == 5 && (blocks || MixNamed(argv[2]))) {
        const size_t lines = std::strtoul(argv[3], nullptr, 10);
        const ImcProgramText program = blocks ? GenerateBlocksProgram(lines) : GenerateImcProgram(lines, *MixNamed(argv[2]));
        if (!WriteProgram(program, argv[4])) {
            std::fprintf(stderr, "cannot write %s\n", argv[4]);
            return 1;
        }
        std::printf("%zu\n", program.lines);
        return 0;
    }
    if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
    if (mode == "time" && argc >= 3) return Time(argv + 2);
    std::fprintf(stderr, "usage: kvc_bench_program write statements|dense|blocks <lines> <program.imc>\n"
                         "       kvc_bench_program check <kvc> <directory>\n"
                         "       kvc_bench_program time <program> [<argument> ...]\n");
    return 2;
}
