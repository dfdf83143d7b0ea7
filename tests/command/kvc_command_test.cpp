// The kvc command as a front end runs it: exit statuses, the result list
// file, the notifications and the result files, with a stand-in assembler.
#include "driver/input.h"
#include "platform/paths.h"
#include "support/kvc_command.h"
#include "support/run_program.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvc_command_test {

namespace {

// An assembler that leaves the files the compiler reads back: an error file
// with one information line (plus `errorLine` when given), a listing that
// lists every source line at address 0 and has a symbol table and, in its
// tail, the byte count, and empty hex and cod files. It records its
// arguments in the workspace. `symbolTable` false leaves the table out;
// `tail` runs last.
std::string FakeAssembler(const std::string& errorLine = "", bool symbolTable = true, const std::string& tail = "") {
    return "dir=$(dirname \"$0\")\n"
           "printf '%s\\n' \"$@\" > \"$dir/args\"\n"
           "for last; do :; done\n"
           "src=\"$last\"\n"
           "base=\"${src%.*}\"\n"
           "printf 'Message[000] assembled\\n" + errorLine + "' > \"$base.ERR\"\n"
           "awk '{ printf \"000000                %05d %s\\n\", NR, $0 }' \"$src\" > \"$base.LST\"\n"
           + std::string(symbolTable ? "printf 'SYMBOL TABLE\\n  LABEL  VALUE\\n\\nSTART  00000000\\n' >> \"$base.LST\"\n" : "") +
           "i=0; while [ $i -lt 25 ]; do echo \"line $i\"; i=$((i+1)); done >> \"$base.LST\"\n"
           "echo 'Program Memory Bytes Used:    36 / 32768' >> \"$base.LST\"\n"
           ": > \"$base.hex\"; : > \"$base.cod\"\n" + tail;
}

// The registers come from the companion file, so the library takes the
// device include file in place of the register include file.
const char* const kSettings = "[OPTIONS]\nuse_inf=1\nuse_asl_inc=0\n";
const char* const kCompanion = "MAXRAM=1536\nMAXROM=32768\n** HARDWARE REGISTERS **\nWREG=$FE8\n** EOF **\n";
const char* const kProgram = "' a label and nothing else\nSTART:\n";

std::vector<std::string> Lines(const std::string& path) { return ReadLines(path); }

}  // namespace

TEST(KvcCommand, NoInputIsAUsageError) {
    KvcWorkspace ws;
    KvcResult r = ws.Run({}, false);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.stderrText.rfind("kvc: no program named\nusage: kvc", 0), 0u) << r.stderrText;
    r = ws.Run({"-win5"}, false);  // only arguments beginning with '-'
    EXPECT_EQ(r.exitStatus, 2);
    r = ws.Run({"--help", "-win5"}, false);  // asked for alone, or not at all
    EXPECT_EQ(r.exitStatus, 2);
}

// The program alone, or with the three arguments of the long form, each
// optionally followed by -win<handle>: any other command line compiles
// nothing, not even a file that one of its words names, and says why.
TEST(KvcCommand, CommandLineOfNeitherFormIsAUsageError) {
    const std::string usage =
        "usage: kvc <program> [-win<handle>]\n"
        "       kvc <program> <unused> <includes directory> <work directory> [-win<handle>]\n";
    KvcWorkspace ws;
    const std::string prog = ws / "prog.imc", extra = ws / "extra", inc = std::string(KVC_BINARY_DIR) + "/devices";
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{prog, extra}, extra + " is not -win<handle>"},
        {{extra, prog}, prog + " is not -win<handle>"},
        {{"--help", extra}, extra + " is not -win<handle>"},
        {{prog, "-x"}, "-x is not -win<handle>"},
        {{prog, "-winABC"}, "-winABC is not -win<handle>"},
        {{prog, "unused", inc}, "3 arguments fit neither form"},
        {{prog, "unused", inc, ws.dir().path(), extra}, extra + " is not -win<handle>"},
        {{prog, "unused", inc, ws.dir().path(), "-win5", "-win6"}, "6 arguments fit neither form"},
        {{"-x"}, "unknown option -x"},
        {{"-win5"}, "no program named"},
        {{""}, "the program's name is empty"},
        {{"", "-win5"}, "the program's name is empty"},
    };
    for (const auto& c : cases) {
        // Both words name programs that compile.
        ws.WriteProgram("prog.imc", "START:\n");
        ws.WriteProgram("extra", "START:\n");
        const auto before = std::distance(std::filesystem::directory_iterator(ws.dir().path()), {});
        const KvcResult r = ws.Run(c.args, false);
        EXPECT_EQ(r.exitStatus, 2) << c.reason;
        EXPECT_EQ(r.stderrText, "kvc: " + c.reason + "\n" + usage);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ws.dir().path()), {}), before)
            << c.reason << ": a file was written";
    }
    // The front end's handle may stand before the program too.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-win{fd}", prog}, {prog, "-win{fd}"}}) {
        const KvcResult r = ws.Run(args);
        EXPECT_EQ(r.exitStatus, 0) << args[0] << r.stderrText;
        EXPECT_EQ(r.Notifications().back(), 128) << args[0];
    }
}

// Reading plain text changes which files a program's name leads to, never
// what the command line means: every form answers as in the container
// mode, and a command line naming no program leaves no file anywhere.
TEST(KvcCommand, PlainTextModeKeepsTheCommandLine) {
    const std::vector<std::vector<std::string>> forms = {
        {}, {"--help"}, {"--version"}, {"prog.IMC", "extra"}, {"-winx", "prog.IMC"}, {"-x"}, {"prog.IMC", "u", "inc"},
    };
    std::vector<std::pair<int, std::string>> answers[2];
    for (const int decode : {1, 0}) {
        KvcWorkspace ws("[OPTIONS]\nimc_decode=" + std::to_string(decode) + "\n");
        const std::string cwd = ws / "here";
        ::mkdir(cwd.c_str(), 0755);
        for (const std::vector<std::string>& args : forms) {
            const KvcResult r = KvcWorkspace::Finish(ws.Start(args, false, cwd));
            answers[decode].emplace_back(r.exitStatus, r.stderrText);
            EXPECT_TRUE(std::filesystem::is_empty(cwd)) << "imc_decode=" << decode << ", " << args.size()
                                                        << " arguments: a file was written";
        }
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(answers[0][i], answers[1][i]) << forms[i].size() << " arguments";
        EXPECT_NE(answers[1][i].first, 1) << forms[i].size() << " arguments";
    }
}

TEST(KvcCommand, HelpAndVersion) {
    KvcWorkspace ws;
    for (const auto& [request, start] : {std::pair{"--help", "usage: kvc"}, {"--version", "kvc V"}}) {
        const ProgramOutput r = RunProgram({ws.kvc(), request});
        EXPECT_EQ(r.exitStatus, 0) << request;
        EXPECT_EQ(r.out.rfind(start, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "") << request;
    }
}

TEST(KvcCommand, FullSequenceEndsInSuccess) {
    KvcWorkspace ws(kSettings);
    ws.InstallAssemblerScript(FakeAssembler());
    ws.WriteProgram("prog.imc", kProgram, kCompanion);
    KvcResult r = ws.Run({ws / "prog.imc"});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText, "");  // success is quiet
    EXPECT_EQ(r.Notifications(), (std::vector<int>{2, 3, 5, 4, 5, 128}));  // two assembler runs
    EXPECT_EQ(ReadFile(ws / "prog.QRE"), "18F4520,36,0,4000000\r\nSUCCESS\r\n");
    for (const char* ext : {".asm", ".lst", ".err", ".hex", ".cod"})
        EXPECT_TRUE(Exists(ws / (std::string("prog") + ext))) << ext;
    // The final source, rebuilt from the listing.
    std::string source = ReadFile(ws / "prog.asm");
    EXPECT_EQ(source.rfind("; Quillmere Structured BASIC Compiler for PIC18\n", 0), 0u);
    EXPECT_NE(source.find("\nSTART\n"), std::string::npos);
    EXPECT_EQ(source.substr(source.size() - 19), "\nQM#ASMEND\n    END\n");
    std::vector<std::string> args = Lines(ws / "args");
    ASSERT_EQ(args.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 8),
              (std::vector<std::string>{"/e+", "/l+", "/x-", "/w2", "/c-", "/m+", "/q", "/s"}));
    EXPECT_EQ(args[8].substr(args[8].size() - 8), "/ASL.QMA");
    // Progress comes between the pass notifications, with the pass as wParam.
    int progress2 = 0, progress3 = 0;
    for (const std::string& m : r.messages) {
        progress2 += m.rfind("QM_Progress_27092005 2 ", 0) == 0;
        progress3 += m.rfind("QM_Progress_27092005 3 ", 0) == 0;
    }
    EXPECT_GT(progress2, 0);
    EXPECT_GT(progress3, 0);
}

TEST(KvcCommand, BadInputGivesAnErrorResult) {
    struct Case {
        const char* name;
        std::string content;
        const char* line;
    } cases[] = {
        {"empty", "", "too short"},
        {"truncated", "\x75\xCD", "too short"},
        {"wrong magic", "A = 1\r\n", "wrong magic"},
        {"garbage", std::string("\x01\xFF\x00\x7F\x80\x1B[2J", 10), "wrong magic"},
    };
    for (const Case& c : cases) {
        KvcWorkspace ws(kSettings);
        WriteFile(ws / "prog.imc", c.content);
        KvcResult r = ws.Run({ws / "prog.imc"});
        EXPECT_EQ(r.exitStatus, 1) << c.name;
        EXPECT_EQ(r.Notifications(), std::vector<int>{130}) << c.name;
        std::vector<std::string> qre = Lines(ws / "prog.QRE");
        ASSERT_EQ(qre.size(), 3u) << c.name;
        EXPECT_EQ(qre[0], "ERROR");
        EXPECT_EQ(qre[1], "    BASIC file not found!");
        EXPECT_NE(qre[2].find(c.line), std::string::npos) << qre[2];
    }
}

// The result list's error lines are on stderr too, in the form of a
// compiler at the shell: with the program line where there is one.
TEST(KvcCommand, MissingInputAndHugeLines) {
    KvcWorkspace ws(kSettings);
    KvcResult r = ws.Run({ws / "none.imc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(Lines(ws / "none.QRE").at(1), "    BASIC file not found!");
    const std::string input = ws / "none.imc";
    EXPECT_EQ(r.stderrText, input + ": error: No such file: " + input + "\n");

    ws.WriteProgram("long.imc", "START:\n" + std::string(100000, 'X') + "\n", kCompanion);
    r = ws.Run({ws / "long.imc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Notifications(), std::vector<int>{130});
    EXPECT_EQ(Lines(ws / "long.QRE"),
              (std::vector<std::string>{
                  "ERROR", "Error at Line [2]\t*** Line too long: 100000 characters, at most 349 are allowed! ***"}));
    EXPECT_EQ(r.stderrText,
              (ws / "long.imc") + ":2: error: Line too long: 100000 characters, at most 349 are allowed\n");
}

TEST(KvcCommand, ErrorsOfPassOneStopTheRun) {
    KvcWorkspace ws(kSettings);
    ws.WriteProgram("prog.imc", "START:\n= 5\n", kCompanion);
    KvcResult r = ws.Run({ws / "prog.imc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Notifications(), std::vector<int>{130});
    EXPECT_EQ(Lines(ws / "prog.QRE"),
              (std::vector<std::string>{"ERROR", "Error at Line [2]\t*** Syntax Error! ***"}));
    EXPECT_EQ(r.stderrText, (ws / "prog.imc") + ":2: error: Syntax Error\n");
}

// The assembler's lines are in the result list file when the front end is
// told of the failure, and they name the .asm that the user finds beside
// the program (line 12 is one of the library's: no program line).
TEST(KvcCommand, AssemblerErrorsAreWrittenBeforeTheFrontEndIsTold) {
    KvcWorkspace ws(kSettings);
    ws.InstallAssemblerScript(FakeAssembler("Error[113] ASL.QMA 12 : Symbol not previously defined\\n"));
    ws.WriteProgram("prog.imc", kProgram, kCompanion);
    std::vector<std::string> whenTold;
    auto frontEnd = [&](const std::string& message) {
        if (message == "QM_Notify_27092005 129 0") whenTold = Lines(ws / "prog.QRE");
    };
    KvcResult r = ws.Run({ws / "prog.imc"}, true, frontEnd);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Notifications(), (std::vector<int>{2, 3, 5, 129}));
    const std::vector<std::string> expected = {
        "ASSEMBLER ERRORS", "Error[113] " + (ws / "prog.asm") + " 12 : Symbol not previously defined",
        "ASSEMBLER ERRORS."};
    EXPECT_EQ(whenTold, expected);
    EXPECT_EQ(Lines(ws / "prog.QRE"), expected);
    EXPECT_EQ(r.stderrText, (ws / "prog.asm") + ":12: error: Symbol not previously defined\n");
}

// A listing stage that cannot finish leaves the first assembly, whose
// placeholders are NOPs: the compile fails instead of passing it on.
TEST(KvcCommand, ListingStageFailureFailsTheCompile) {
    KvcWorkspace ws(kSettings);
    ws.InstallAssemblerScript(FakeAssembler("", false));
    ws.WriteProgram("prog.imc", kProgram, kCompanion);
    KvcResult r = ws.Run({ws / "prog.imc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Notifications(), (std::vector<int>{2, 3, 5, 4, 130}));
    std::vector<std::string> qre = Lines(ws / "prog.QRE");
    ASSERT_EQ(qre.size(), 2u);
    EXPECT_EQ(qre[0], "ERROR");
    EXPECT_EQ(qre[1].rfind("No symbol table in the listing ", 0), 0u) << qre[1];
}

TEST(KvcCommand, SecondAssemblerRunThatNeverStarts) {
    KvcWorkspace ws(kSettings);
    ws.InstallAssemblerScript(FakeAssembler("", true, "rm -f \"$0\"\n"));  // gone after the first run
    ws.WriteProgram("prog.imc", kProgram, kCompanion);
    KvcResult r = ws.Run({ws / "prog.imc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Notifications(), (std::vector<int>{2, 3, 5, 4, 5, 129}));
    EXPECT_EQ(Lines(ws / "prog.QRE"), (std::vector<std::string>{"ASSEMBLER ERROR", "ERROR", "MPASM failed"}));
    EXPECT_EQ(r.stderrText, (ws / "prog.imc") + ": error: MPASM failed (the assembler " + (ws / "mpasmx.exe") +
                                " wrote no error file, or an empty one)\n");
}

TEST(KvcCommand, MissingAssembler) {
    KvcWorkspace ws(std::string(kSettings) + "[MPASM]\nexe=/nonexistent/mpasmx.exe\n");
    ws.WriteProgram("prog.imc", kProgram, kCompanion);
    KvcResult r = ws.Run({ws / "prog.imc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Notifications(), (std::vector<int>{2, 3, 5, 129}));
    EXPECT_EQ(Lines(ws / "prog.QRE"),
              (std::vector<std::string>{"ASSEMBLER ERROR", "ASSEMBLER ERROR",
                                        "Cannot start the assembler /nonexistent/mpasmx.exe: No such file or directory"}));
}

TEST(KvcCommand, PlainInputInADirectoryWithSpaces) {
    KvcWorkspace ws(std::string(kSettings) + "imc_decode=0\nskip_optimize=3\n");
    ws.InstallAssemblerScript(FakeAssembler());
    ::mkdir((ws / "my dir").c_str(), 0755);
    WriteFile(ws / "my dir/x.IMC", kProgram);
    WriteFile(ws / "my dir/x.IMF", kCompanion);
    KvcResult r = ws.Run({ws / "my dir/x.dat"});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_EQ(r.Notifications(), (std::vector<int>{2, 3, 5, 4, 128}));
    EXPECT_EQ(Lines(ws / "my dir/x.QRE").back(), "SUCCESS");
    EXPECT_TRUE(Exists(ws / "my dir/x.asm"));
}

TEST(KvcCommand, FourArgumentForm) {
    KvcWorkspace ws(kSettings);
    ws.InstallAssemblerScript(FakeAssembler());
    ws.WriteProgram("prog.imc", kProgram, kCompanion);
    ::mkdir((ws / "work").c_str(), 0755);
    KvcResult r = ws.Run({ws / "prog.imc", "-win{fd}", ws / "inc", ws / "work"});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_EQ(r.Notifications().back(), 128);  // the handle came from argument 2
    EXPECT_EQ(Lines(ws / "args").back(), ws / "work/ASL.QMA");
    EXPECT_TRUE(Exists(ws / "prog.lst"));
    EXPECT_FALSE(Exists(ws / "work/ASL.ERR"));
}

// An empty argument leaves what kvc has without it: the settings' includes
// directory, a private work directory. A work directory that is named but
// does not exist stops kvc before any work, as one that cannot be made
// does: status 3, the reason, and no result of an earlier compile left.
TEST(KvcCommand, FourArgumentFormWithEmptyOrMissingDirectories) {
    KvcWorkspace ws;
    ws.WriteProgram("prog.imc", "START:\n");
    KvcResult r = ws.Run({ws / "prog.imc", "0", "", ""}, false);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_EQ(Lines(ws / "prog.QRE").back(), "SUCCESS");
    r = ws.Run({ws / "prog.imc", "0", "", ws / "none"}, false);
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_EQ(r.stderrText, "kvc: cannot use the work directory " + (ws / "none") + ": No such file or directory\n");
    EXPECT_FALSE(Exists(ws / "prog.QRE"));
}

// The companion file is found in any letter case of its name, and every
// message names it as found; a RAM limit that it gives is named as its.
TEST(KvcCommand, CompanionFileIsNamedAsFound) {
    KvcWorkspace ws;
    ws.WriteProgram("prog.imc", "DF\nX, 0, BYTE\nEDF\nSTART:\n");
    DeleteFile(ws / "prog.INF");
    WriteFile(ws / "prog.inf", MakeImcContainer("MAXRAM=20\nMAXROM=32768\n"));
    const KvcResult r = ws.Run({ws / "prog.imc"}, false);
    EXPECT_EQ(r.exitStatus, 1);
    const std::string text =
        "RAM exhausted: variable X needs address 25, the last RAM address by MAXRAM of " + (ws / "prog.inf") + " is 19";
    EXPECT_EQ(Lines(ws / "prog.QRE"), (std::vector<std::string>{"ERROR", "Error at Line [2]\t*** " + text + "! ***"}));
    EXPECT_EQ(r.stderrText, (ws / "prog.imc") + ":2: error: " + text + "\n");
}

// A result list file of an earlier run is gone before the passes start, so
// a front end never takes it for this run's.
TEST(KvcCommand, EarlierResultListFileIsRemovedFirst) {
    KvcWorkspace ws(kSettings);
    ws.InstallAssemblerScript(FakeAssembler());
    ws.WriteProgram("prog.imc", kProgram, kCompanion);
    WriteFile(ws / "prog.QRE", "18F4520,2,0,4000000\r\nSUCCESS\r\n");
    bool presentAtPassThree = true;
    auto frontEnd = [&](const std::string& message) {
        if (message == "QM_Notify_27092005 2 0") presentAtPassThree = Exists(ws / "prog.QRE");
    };
    KvcResult r = ws.Run({ws / "prog.imc"}, true, frontEnd);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_FALSE(presentAtPassThree);
    EXPECT_EQ(ReadFile(ws / "prog.QRE"), "18F4520,36,0,4000000\r\nSUCCESS\r\n");
}

// The program memory is checked after each assembler run: the 36 bytes of
// the listing fit 38 bytes and 36, but not 35.
TEST(KvcCommand, ProgramMemoryCheck) {
    const struct {
        int maxRom;
        std::vector<int> notifications;
        std::vector<std::string> resultList;
    } cases[] = {
        {38, {2, 3, 5, 4, 5, 128}, {"18F4520,36,0,4000000", "SUCCESS"}},
        {36, {2, 3, 5, 4, 5, 128}, {"18F4520,36,0,4000000", "SUCCESS"}},  // filled exactly
        {35, {2, 3, 5, 130}, {"ERROR", "Program exceeds _maxrom code space: 36 of 35 bytes"}},
    };
    for (const auto& c : cases) {
        KvcWorkspace ws(kSettings);
        ws.InstallAssemblerScript(FakeAssembler());
        ws.WriteProgram("prog.imc", kProgram,
                        "MAXRAM=1536\nMAXROM=" + std::to_string(c.maxRom) +
                            "\n** HARDWARE REGISTERS **\nWREG=$FE8\n** EOF **\n");
        KvcResult r = ws.Run({ws / "prog.imc"});
        EXPECT_EQ(r.exitStatus, c.notifications.back() == 128 ? 0 : 1) << c.maxRom;
        EXPECT_EQ(r.Notifications(), c.notifications) << c.maxRom;
        EXPECT_EQ(Lines(ws / "prog.QRE"), c.resultList) << c.maxRom;
    }
}

// The companion file is optional, but one that is there must give the
// sizes: a file that cannot be read or decoded fails the compile and is
// named, instead of the device file's sizes being taken unseen.
TEST(KvcCommand, CompanionFileThatCannotBeReadFailsTheCompile) {
    const std::string plain = kCompanion;
    const struct {
        const char* name;
        std::string content;
        const char* resultLine;
    } cases[] = {
        {"sound", MakeImcContainer(plain), nullptr},
        {"plain text", plain,
         "prog.INF is not an intermediate-code container (wrong magic): a plain-text file is packed with imc_pack"},
        {"truncated", std::string("\x75\xCD"), "prog.INF is too short for an intermediate-code container"},
        {"cut after one line", MakeImcContainer("MAXRAM=1536\n"),
         "prog.INF is not a valid companion file: line 2 gives no program memory size"},
        {"garbled", std::string("\x75\xCD\xAC\x01") + plain,
         "prog.INF is not a valid companion file: line 1 gives no data memory size"},
        {"empty", MakeImcContainer(""), "prog.INF is not a valid companion file: line 1 gives no data memory size"},
    };
    for (const auto& c : cases) {
        KvcWorkspace ws(kSettings);
        ws.InstallAssemblerScript(FakeAssembler());
        ws.WriteProgram("prog.imc", kProgram, kCompanion);
        WriteFile(ws / "prog.INF", c.content);
        KvcResult r = ws.Run({ws / "prog.imc"});
        std::vector<std::string> qre = Lines(ws / "prog.QRE");
        if (!c.resultLine) {
            EXPECT_EQ(r.exitStatus, 0) << c.name;
            EXPECT_EQ(qre.back(), "SUCCESS") << c.name;
            continue;
        }
        EXPECT_EQ(r.exitStatus, 1) << c.name;
        EXPECT_EQ(r.Notifications(), std::vector<int>{130}) << c.name;
        EXPECT_EQ(qre, (std::vector<std::string>{"ERROR", "Error: *** " + (ws / c.resultLine) + " ***"})) << c.name;
        EXPECT_FALSE(FileExists(ws / "prog.hex")) << c.name;
    }
}

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

// md5_hash: a source that changes while the front end handles notification
// 5 is reported in a box; show_dir shows where the files of the run lie,
// before each assembler run. Boxes are lines on stderr.
TEST(KvcCommand, DigestGuardAndDiagnosticsBoxes) {
    KvcWorkspace ws(std::string(kSettings) + "md5_hash=1\nshow_dir=1\n");
    ws.InstallAssemblerScript(FakeAssembler());
    ws.WriteProgram("prog.imc", kProgram, kCompanion);
    ::mkdir((ws / "work").c_str(), 0755);
    int assemblerRuns = 0;
    auto frontEnd = [&](const std::string& message) {
        if (message == "QM_Notify_27092005 5 0" && assemblerRuns++ == 0)
            WriteFile(ws / "work/ASL.QMA", ReadFile(ws / "work/ASL.QMA") + "; changed\n");
    };
    KvcResult r = ws.Run({ws / "prog.imc", "-win{fd}", ws / "inc", ws / "work"}, true, frontEnd);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_EQ(assemblerRuns, 2);
    const std::string source = ws / "work/ASL.QMA";
    // Only the first run's source was changed.
    EXPECT_EQ(Occurrences(r.stderrText, "QuillmereKVC - ** ASM FILE MODIFIED **: " + source + " MD5 mismatch\r\n"),
              1u)
        << r.stderrText;
    EXPECT_EQ(Occurrences(r.stderrText, "QuillmereKVC: KVC exe = " + ws.kvc() + "\r\n"), 2u) << r.stderrText;
    for (const std::string& line :
         {"BASIC_FILENAME = " + ws / "prog.imc", "ASM_DIRECTORY = " + ws / "work/", "ASM_FILENAME = " + source,
          "INCLUDES_DIRECTORY = " + ws / "inc/", "MPASM_exe = " + ws.dir().path() + "/mpasmx.exe",
          std::string("COMPILER PASS : 4")})
        EXPECT_EQ(Occurrences(r.stderrText, "\r\n" + line + "\r\n"), 2u) << line;
    // The first run lists every line for the listing stage.
    EXPECT_EQ(Occurrences(r.stderrText, "\r\ncommand_line =  /e+ /l+ /x- /w2 /c- /m+ /q /s --full-listing \"" + source + "\"\n"),
              1u);
    EXPECT_EQ(Occurrences(r.stderrText, "\r\ncommand_line =  /e+ /l+ /x- /w2 /c- /m+ /q /s \"" + source + "\"\n"), 1u);
}

// An input whose name is that of a result file is never overwritten: the
// compile fails, since that result cannot be put in place, and leaves no
// image; an input named like the result list file is refused.
TEST(KvcCommand, TheInputIsNeverOverwritten) {
    for (const char* name : {"prog.asm", "prog.hex"}) {
        KvcWorkspace ws(kSettings);
        ws.InstallAssemblerScript(FakeAssembler());
        ws.WriteProgram(name, kProgram, kCompanion);
        const std::string input = ReadFile(ws / name);
        KvcResult r = ws.Run({ws / name});
        EXPECT_EQ(r.exitStatus, 1) << name;
        EXPECT_EQ(r.Notifications().back(), 130) << name;
        EXPECT_EQ(Lines(ws / "prog.QRE"),
                  (std::vector<std::string>{"ERROR", "Cannot put the result file " + ws / name +
                                                         " in place: it is the input file"}))
            << name;
        EXPECT_EQ(ReadFile(ws / name), input) << name;
        EXPECT_TRUE(Exists(ws / "prog.lst")) << name;
        EXPECT_FALSE(Exists(ws / "prog.cod")) << name;
    }

    KvcWorkspace ws(kSettings);
    ws.WriteProgram("prog.QRE", kProgram, kCompanion);
    const std::string input = ReadFile(ws / "prog.QRE");
    KvcResult r = ws.Run({ws / "prog.QRE"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.stderrText.find("would be overwritten"), std::string::npos) << r.stderrText;
    EXPECT_EQ(ReadFile(ws / "prog.QRE"), input);
}

}  // namespace kvc_command_test
