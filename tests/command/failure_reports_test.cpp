// What a failed compile leaves and says, tried as a user meets it: with a
// real memory limit, no place for a work directory, odd files where the
// program or its companion file should be, no assembler, an assembler
// error, a program packed twice, and a folder that cannot be written. A
// failure leaves no result that reads as success and says what went wrong
// once, naming the file it is about.
#include "driver/imc_container.h"
#include "support/kvc_command.h"
#include "support/run_program.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace failure_reports_test {

namespace {

namespace fs = std::filesystem;

// The exit status of a child that could not set up its limits: the test
// cannot be made here.
const int kSetUpFailed = 99;

// The limits a child runs under, all set between fork and exec.
struct ChildLimits {
    long memoryKb = 0;             // RLIMIT_AS, as `ulimit -v`
    bool noFileOverride = false;   // root loses its way past file permissions
    std::string readOnlyTmp;       // /tmp read-only, this directory writable
    std::string tmpdir;            // $TMPDIR for the child, when not empty
};

struct ChildRun {
    int status = -1;
    std::string stderrText;
};

// Root's way past file modes: without it a mode 0555 folder is read-only to
// root too.
bool DropFileOverride() {
    if (::geteuid() != 0) return true;
    return ::prctl(PR_CAPBSET_DROP, 1 /* CAP_DAC_OVERRIDE */, 0, 0, 0) == 0 &&
           ::prctl(PR_CAPBSET_DROP, 2 /* CAP_DAC_READ_SEARCH */, 0, 0, 0) == 0;
}

// /tmp read-only in a mount namespace of the child's own, with `writable`
// (where the program lies) writable still.
bool MakeTmpReadOnly(const char* writable) {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("/tmp", "/tmp", nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, "/tmp", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 &&
           ::mount(writable, writable, nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, writable, nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0;
}

ChildRun RunChild(std::vector<std::string> argv, const ChildLimits& limits = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!limits.tmpdir.empty() && entry.starts_with("TMPDIR=")) continue;
        // The test command tunes malloc for gpasm's sake; under a memory
        // limit kvc runs with the allocator as its users have it.
        if (limits.memoryKb && entry.starts_with("GLIBC_TUNABLES=")) continue;
        env.push_back(entry);
    }
    if (!limits.tmpdir.empty()) env.push_back("TMPDIR=" + limits.tmpdir);
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (std::string& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errPipe[1], 2);
        const rlimit memory{static_cast<rlim_t>(limits.memoryKb) * 1024, static_cast<rlim_t>(limits.memoryKb) * 1024};
        if ((limits.memoryKb && ::setrlimit(RLIMIT_AS, &memory) != 0) ||
            (limits.noFileOverride && !DropFileOverride()) ||
            (!limits.readOnlyTmp.empty() && !MakeTmpReadOnly(limits.readOnlyTmp.c_str())))
            ::_exit(kSetUpFailed);
        ::execve(cargv[0], cargv.data(), cenv.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    ChildRun run;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(errPipe[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) run.stderrText.append(buffer, static_cast<size_t>(n));
    ::close(errPipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::vector<std::string> StderrLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

const char* const kGood = "DEVICE 18F4520\nDF\nX, 0, BYTE\nEDF\nSTART:\nX = 12\nDONE:\nEND\n";
const char* const kCompanion = "MAXRAM=1536\nMAXROM=32768\n";

// A program compiled with success in the workspace, at ws/prog.imc.
std::string CompileGood(KvcWorkspace& ws) {
    ws.WriteProgram("prog.imc", kGood, kCompanion);
    const ChildRun run = RunChild({ws.kvc(), ws / "prog.imc"});
    EXPECT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(ReadLines(ws / "prog.QRE").back(), "SUCCESS");
    EXPECT_TRUE(Exists(ws / "prog.hex"));
    return ws / "prog";
}

// Nothing of an earlier compile that could pass for this failed one's.
void ExpectNoEarlierResult(const std::string& base, const std::string& what) {
    EXPECT_FALSE(Exists(base + ".QRE") && ReadLines(base + ".QRE").back() == "SUCCESS") << what;
    for (const char* image : {".hex", ".cod"}) EXPECT_FALSE(Exists(base + image)) << what << image;
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature(address_sanitizer);
#else
    return false;
#endif
}

}  // namespace

// Out of memory, at whichever point of the compile the limit strikes: exit
// status 3, the earlier compile's SUCCESS and image gone, and nothing of
// the run left in $TMPDIR.
TEST(FailureReports, OutOfMemoryLeavesNoEarlierResult) {
    if (Sanitized()) GTEST_SKIP() << "the sanitizers' shadow memory does not fit under an address-space limit";
    KvcWorkspace ws;
    bool outOfMemory = false;
    for (const long limitKb : {8000L, 20000L, 40000L, 60000L}) {
        const std::string base = CompileGood(ws);
        ws.WriteProgram("prog.imc", std::string(kGood) + "X = NOPE + 3\n", kCompanion);
        const std::string tmp = ws / ("tmp" + std::to_string(limitKb));
        fs::create_directory(tmp);
        ChildLimits limits;
        limits.memoryKb = limitKb;
        limits.tmpdir = tmp;
        const ChildRun run = RunChild({ws.kvc(), ws / "prog.imc"}, limits);
        const std::string what = "limit " + std::to_string(limitKb) + " KB";
        EXPECT_NE(run.status, 0) << what;
        outOfMemory |= run.status == 3;
        if (run.status == 3) {
            EXPECT_EQ(run.stderrText, "kvc: out of memory: the compile of " + ws / "prog.imc" +
                                          " stopped, and left no result\n") << what;
        }
        ExpectNoEarlierResult(base, what);
        EXPECT_TRUE(fs::is_empty(tmp)) << what;
    }
    EXPECT_TRUE(outOfMemory);
}

// No work directory can be made ($TMPDIR missing, /tmp read-only): exit
// status 3 with the reason, and no earlier result left.
TEST(FailureReports, NoWorkDirectoryLeavesNoEarlierResult) {
    KvcWorkspace ws;
    const std::string base = CompileGood(ws);
    ChildLimits limits;
    limits.readOnlyTmp = ws.dir().path();
    limits.tmpdir = ws / "missing";
    const ChildRun run = RunChild({ws.kvc(), ws / "prog.imc"}, limits);
    if (run.status == kSetUpFailed) GTEST_SKIP() << "no mount namespace to make /tmp read-only in";
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.stderrText.find("cannot make a work directory"), std::string::npos) << run.stderrText;
    ExpectNoEarlierResult(base, "no work directory");
}

// A companion file that is there but is no regular file fails the compile,
// named with what it is, as one that cannot be read does.
TEST(FailureReports, CompanionThatIsNotARegularFile) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        bool noFileOverride;
        const char* reason;
    } cases[] = {
        {"directory", [](const std::string& p) { fs::create_directory(p); }, false, "it is a directory"},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, false,
         "it is a FIFO, not a regular file"},
        {"/dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, false,
         "it is a character device, not a regular file"},
        {"unreadable", [](const std::string& p) { WriteFile(p, MakeImcContainer(kCompanion)); ::chmod(p.c_str(), 0); },
         true, "Permission denied"},
    };
    for (const auto& c : cases) {
        KvcWorkspace ws;
        ws.WriteProgram("prog.imc", kGood, kCompanion);
        const std::string companion = ws / "prog.INF";
        fs::remove(companion);
        c.make(companion);
        ChildLimits limits;
        limits.noFileOverride = c.noFileOverride;
        const ChildRun run = RunChild({ws.kvc(), ws / "prog.imc"}, limits);
        const std::string line = "Cannot read " + companion + ": " + c.reason;
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(ReadLines(ws / "prog.QRE"), (std::vector<std::string>{"ERROR", "Error: *** " + line + " ***"}))
            << c.what;
        EXPECT_EQ(run.stderrText, ws / "prog.imc" + ": error: " + line + "\n") << c.what;
    }
}

// An input that is there but is no program says what is wrong, once, on
// stderr; the result list keeps the front end's line first.
TEST(FailureReports, InputThatIsNotAProgram) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string reason;  // after the input's path
        bool noFileOverride = false;
    } cases[] = {
        {"plain text", [](const std::string& p) { WriteFile(p, kGood); },
         " is not an intermediate-code container (wrong magic): a plain-text file is packed with imc_pack"},
        {"three bytes", [](const std::string& p) { WriteFile(p, "abc"); },
         " is too short for an intermediate-code container"},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, ": it is a directory"},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, ": it is a FIFO, not a regular file"},
        {"/dev/null", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
         ": it is a character device, not a regular file"},
        {"unreadable", [](const std::string& p) { WriteFile(p, MakeImcContainer(kGood)); ::chmod(p.c_str(), 0); },
         ": Permission denied", true},
    };
    for (const auto& c : cases) {
        KvcWorkspace ws;
        const std::string input = ws / "prog.imc";
        c.make(input);
        ChildLimits limits;
        limits.noFileOverride = c.noFileOverride;
        const ChildRun run = RunChild({ws.kvc(), input}, limits);
        if (run.status == kSetUpFailed) GTEST_SKIP() << "cannot give up root's way past file modes";
        const std::string reason = (c.reason[0] == ':' ? "Cannot read " : "") + input + c.reason;
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(ReadLines(ws / "prog.QRE"), (std::vector<std::string>{"ERROR", "    BASIC file not found!",
                                                                         "    " + reason}))
            << c.what;
        EXPECT_EQ(run.stderrText, input + ": error: " + reason + "\n") << c.what;
    }
}

// A program error that a new user meets says what to do about it, at its
// line: a variable named like one of the part's registers, and a block end
// written in lower case, which would otherwise end no block.
TEST(FailureReports, ProgramErrorsSayWhatIsWrong) {
    const struct {
        std::string program;
        int line;
        std::string message;
    } cases[] = {
        {"DF\nPROD, 3, WORD\nEDF\n", 2,
         "Variable PROD has the name of a register of the 18F4520 (address 4083): a variable needs a name of its own"},
        {"DF\nPCLAT, 3, WORD\nEDF\n", 2,
         "Variable PCLAT has a byte named PCLATH, the name of a register of the 18F4520 (address 4090): a variable "
         "needs a name of its own"},
        {"ADF\nTMR0, 256, BYTE\nEADF\n", 2,
         "Variable TMR0 has the name of a register of the 18F4520 (address 4054): a variable needs a name of its own"},
        {"DF\nX, 0, BYTE\nedf\nSTART:\nX = 1\n", 3,
         "edf does not end the block: block ends are written in upper case (EDF)"},
        {"ADF\nX, 256, BYTE\neadf\n", 3, "eadf does not end the block: block ends are written in upper case (EADF)"},
        {"CONFIG\nCONFIG OSC = HS\nEndConfig\nSTART:\n", 3,
         "EndConfig does not end the block: block ends are written in upper case (ENDCONFIG)"},
    };
    for (const auto& c : cases) {
        KvcWorkspace ws;
        ws.WriteProgram("prog.imc", c.program, kCompanion);
        const ChildRun run = RunChild({ws.kvc(), ws / "prog.imc"});
        const std::string line = std::to_string(c.line);
        EXPECT_EQ(run.status, 1) << c.program;
        EXPECT_EQ(ReadLines(ws / "prog.QRE"),
                  (std::vector<std::string>{"ERROR", "Error at Line [" + line + "]\t*** " + c.message + "! ***"}));
        EXPECT_EQ(run.stderrText, ws / "prog.imc:" + line + ": error: " + c.message + "\n");
    }
}

// An assembler that cannot be started is named, with the reason.
TEST(FailureReports, MissingAssemblerIsNamed) {
    KvcWorkspace ws;
    const std::string assembler = ws / "nowhere/MPASM.exe";
    ws.WriteSettings("[MPASM]\nexe=" + assembler + "\n");
    ws.WriteProgram("prog.imc", kGood, kCompanion);
    const ChildRun run = RunChild({ws.kvc(), ws / "prog.imc"});
    const std::string reason = "Cannot start the assembler " + assembler + ": No such file or directory";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.stderrText, ws / "prog.imc" + ": error: " + reason + "\n");
    EXPECT_EQ(ReadLines(ws / "prog.QRE"), (std::vector<std::string>{"ASSEMBLER ERROR", "ASSEMBLER ERROR", reason}));
}

// gpasm reports an undefined label in both its passes: the user hears of it
// once, and the error file beside the program names the program's .asm.
TEST(FailureReports, AssemblerErrorOnceInTheUsersFiles) {
    KvcWorkspace ws;
    ws.WriteProgram("prog.imc", "DEVICE 18F4520\nSTART:\nGOTO NOWHERE\nEND\n", kCompanion);
    const ChildRun run = RunChild({ws.kvc(), ws / "prog.imc"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = StderrLines(run.stderrText);
    ASSERT_EQ(lines.size(), 1u) << run.stderrText;
    EXPECT_EQ(lines[0].rfind(ws / "prog.asm:", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("NOWHERE\" (program line 3)"), std::string::npos) << lines[0];
    const std::string err = ReadFile(ws / "prog.err");
    EXPECT_EQ(err.find("ASL.QMA"), std::string::npos) << err;
    size_t errors = 0;
    for (const std::string& line : StderrLines(err)) {
        if (line.rfind("Error", 0) != 0) continue;
        ++errors;
        EXPECT_NE(line.find(ws / "prog.asm "), std::string::npos) << line;
    }
    EXPECT_EQ(errors, 1u) << err;
    const std::vector<std::string> qre = ReadLines(ws / "prog.QRE");
    EXPECT_EQ(qre.size(), 3u);
}

// An assembler that crashes is said to have crashed, on the file it was
// assembling; so is one that leaves no error file, with the assembler's
// name. Neither reads as an error in the program.
TEST(FailureReports, AssemblerThatCrashesOrLeavesNoErrorFile) {
    TempDir tools;
    WriteFile(tools / "gpasm", "#!/bin/sh\nkill -SEGV $$\n");
    ::chmod((tools / "gpasm").c_str(), 0755);
    const std::string crashingPath = "PATH=" + tools.path() + ":" + std::getenv("PATH");
    const struct {
        const char* what;
        std::string settings;
        std::string path;  // the environment's PATH, "" for the test's own
        bool noErrorFile;
    } cases[] = {
        {"crash", "", crashingPath, false},
        {"/e-", "[MPASM]\ncmdline=/e-\n", "", true},
    };
    for (const auto& c : cases) {
        KvcWorkspace ws(c.settings);
        ws.WriteProgram("prog.imc", kGood, kCompanion);
        const ProgramOutput run =
            RunProgram({ws.kvc(), ws / "prog.imc"}, c.path.empty() ? std::vector<std::string>{} : std::vector{c.path});
        EXPECT_EQ(run.exitStatus, 1) << c.what;
        if (c.noErrorFile) {
            EXPECT_EQ(ReadLines(ws / "prog.QRE"),
                      (std::vector<std::string>{"ASSEMBLER ERROR", "ERROR", "MPASM failed"}));
            EXPECT_EQ(run.err, ws / "prog.imc: error: MPASM failed (the assembler " + ws / "mpasmx" +
                                   " wrote no error file, or an empty one)\n");
        } else {
            const std::string crash = "gpasm crashed (signal 11: Segmentation fault) assembling this file";
            EXPECT_EQ(ReadLines(ws / "prog.QRE"), (std::vector<std::string>{
                                                      "ASSEMBLER ERRORS", "Error[000] " + ws / "prog.asm : " + crash,
                                                      "ASSEMBLER ERRORS."}));
            EXPECT_EQ(run.err, ws / "prog.asm: error: " + crash + "\n");
        }
        ExpectNoEarlierResult(ws / "prog", c.what);
    }
}

// A program too big for the program memory: stderr names the limit it
// passed, the companion file's MAXROM or the part's own size.
TEST(FailureReports, ProgramTooBigNamesTheLimit) {
    std::string program = "DEVICE 18F1220\nSTART:\n";
    for (int i = 0; i < 2500; ++i) program += "ASM#NOP\n";  // 5000 bytes, the part has 4096
    const struct {
        const char* companion;  // nullptr: none
        const char* limit;      // of "<limit> bytes (<name>)", the name after the companion's path
    } cases[] = {
        {nullptr, "4096 bytes (the program memory of the 18F1220 in its device file)"},
        {"MAXRAM=256\nMAXROM=8192\n", nullptr},
        {"MAXRAM=256\nMAXROM=2048\n", "2048 bytes (MAXROM of "},
    };
    for (const auto& c : cases) {
        KvcWorkspace ws;
        ws.WriteProgram("prog.imc", program, c.companion ? c.companion : "");
        if (!c.companion) fs::remove(ws / "prog.INF");
        const ChildRun run = RunChild({ws.kvc(), ws / "prog.imc"});
        if (!c.limit) {
            EXPECT_EQ(run.status, 0) << run.stderrText;
            continue;
        }
        std::string expected = ws / "prog.imc" + ": error: Program exceeds _maxrom code space: ";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.stderrText.rfind(expected, 0), 0u) << run.stderrText;
        const std::string tail = std::string(c.limit) + (c.companion ? ws / "prog.INF)\n" : "\n");
        EXPECT_TRUE(run.stderrText.ends_with(tail)) << run.stderrText;
        const std::vector<std::string> qre = ReadLines(ws / "prog.QRE");
        ASSERT_EQ(qre.size(), 2u);
        EXPECT_EQ(qre[1].rfind("Program exceeds _maxrom code space: ", 0), 0u) << qre[1];
        EXPECT_TRUE(qre[1].ends_with(" bytes")) << qre[1];
    }
}

// imc_pack refuses to pack a packed program again.
TEST(FailureReports, ImcPackRefusesAPackedProgram) {
    TempDir dir;
    WriteFile(dir / "prog.imc", MakeImcContainer(kGood));
    const ChildRun run = RunChild({std::string(KVC_BINARY_DIR) + "/imc_pack", dir / "prog.imc", dir / "twice.imc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.stderrText, "imc_pack: " + dir / "prog.imc" + " is packed already (imc_pack -d writes its plain text)\n");
    EXPECT_FALSE(Exists(dir / "twice.imc"));
}

// A folder that cannot be written: one line names it and says so, and a
// second says that what lies there is an earlier compile's.
TEST(FailureReports, ReadOnlyFolderInOneLine) {
    for (const bool earlier : {false, true}) {
        KvcWorkspace ws;
        const std::string folder = ws / "ro";
        fs::create_directory(folder);
        WriteFile(folder + "/prog.imc", MakeImcContainer(kGood));
        if (earlier) WriteFile(folder + "/prog.QRE", "18F4520,4,0,4000000\r\nSUCCESS\r\n");
        ::chmod(folder.c_str(), 0555);
        ChildLimits limits;
        limits.noFileOverride = true;
        const ChildRun run = RunChild({ws.kvc(), folder + "/prog.imc"}, limits);
        ::chmod(folder.c_str(), 0755);
        if (run.status == kSetUpFailed) GTEST_SKIP() << "cannot give up root's way past file modes";
        EXPECT_EQ(run.status, 1);
        std::vector<std::string> expected{"kvc: cannot write in the folder " + folder +
                                          " (Permission denied), where the results of " + folder + "/prog.imc go"};
        if (earlier) expected.push_back("kvc: " + folder + "/prog.QRE and the files beside it are of an earlier compile");
        EXPECT_EQ(StderrLines(run.stderrText), expected);
    }
}

}  // namespace failure_reports_test
