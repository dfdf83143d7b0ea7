// kvc in a hostile environment: result names taken by directories, links
// planted where it writes, an unusable $TMPDIR, names with control
// characters or backslashes, device names that lead out of the device
// directory, failed runs after an earlier good one, and many compiles of
// one program at once. None of them may report a failure as success, or
// lose or overwrite a file the user had.
#include "driver/input.h"
#include "platform/text_list.h"
#include "support/simulator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <sys/stat.h>
#include <thread>

namespace hostile_setups_test {

namespace {

namespace fs = std::filesystem;

const char* const kResultExts[] = {".asm", ".lst", ".err", ".hex", ".cod"};
const char* const kImageExts[] = {".hex", ".cod"};

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The last line of a result list file; "" when there is none.
std::string LastLine(const std::string& path) {
    const std::vector<std::string> lines = ReadLines(path);
    return lines.empty() ? "" : lines.back();
}

bool IsLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// An environment variable set for kvc runs started while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_.empty()) ::unsetenv(name_);
        else ::setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

// The files of an earlier compile beside the input, each holding "earlier".
void PlantEarlierResults(const std::string& base) {
    for (const char* ext : kResultExts) WriteFile(base + ext, "earlier");
}

// The hex file of ValueProgram(value, 1) compiled under a plain name.
std::string ReferenceHex(const KvcWorkspace& ws, int value) {
    const Compiled reference = CompileAt(ws, "reference/prog.imc", ValueProgram(value, 1));
    EXPECT_EQ(reference.run.exitStatus, 0) << ReadFile(reference.base + ".QRE");
    return ReadFile(reference.base + ".hex");
}

}  // namespace

// A result name that is a directory: the compile fails and says which file
// and why, and no image of it stays. For the result list file itself the
// reason goes to stderr.
TEST(HostileSetups, ResultNameThatIsADirectory) {
    for (const char* ext : {".asm", ".lst", ".err", ".hex", ".cod", ".QRE"}) {
        KvcWorkspace ws;
        const std::string base = ws / "p/prog";
        fs::create_directories(base + ext);
        WriteFile(ws / "p/notes.txt", "mine");
        const Compiled c = CompileAt(ws, "p/prog.imc", ValueProgram(5, 1));
        EXPECT_EQ(c.run.exitStatus, 1) << ext;
        ASSERT_FALSE(c.run.Notifications().empty()) << ext;
        EXPECT_EQ(c.run.Notifications().back(), 130) << ext;
        if (std::string(ext) == ".QRE") {
            EXPECT_EQ(c.run.stderrText,
                      base + ".imc: error: Cannot write the result list file " + base + ".QRE: Is a directory\n");
            // What the user reads to see what went wrong stays.
            for (const char* kept : {".asm", ".lst", ".err"}) EXPECT_TRUE(fs::is_regular_file(base + kept)) << kept;
        } else {
            EXPECT_EQ(ReadLines(base + ".QRE"),
                      (std::vector<std::string>{
                          "ERROR", "Cannot put the result file " + base + ext + " in place: Is a directory"}))
                << ext;
        }
        EXPECT_TRUE(fs::is_directory(base + ext)) << ext;
        for (const char* image : kImageExts) EXPECT_FALSE(fs::is_regular_file(base + image)) << ext << image;
        EXPECT_EQ(ReadFile(ws / "p/notes.txt"), "mine") << ext;
    }
}

// A compile that fails leaves no image of its own, and none of an earlier
// compile stays to pass for it: neither after an assembler error on the
// first or the second run (which has written a new hex file by then), nor
// after an error in the program. The failed run's source, listing and
// error file stay for the user to read.
TEST(HostileSetups, FailedCompileLeavesNoImage) {
    const std::string realAssembler = std::string(KVC_BINARY_DIR) + "/mpasmx";
    const struct {
        const char* what;
        int failingRun;  // 0: the program has an error, the assembler never runs
    } cases[] = {{"first run", 1}, {"second run", 2}, {"program error", 0}};
    for (const auto& c : cases) {
        KvcWorkspace ws;
        // Assembles, then adds an error line on the failing run.
        ws.InstallAssemblerScript("runs=$(($(cat \"$0.runs\" 2>/dev/null || echo 0) + 1))\n"
                                  "echo $runs > \"$0.runs\"\n"
                                  "\"" + realAssembler + "\" \"$@\"; status=$?\n"
                                  "for last; do :; done\n"
                                  "if [ $runs -eq " + std::to_string(c.failingRun) + " ]; then\n"
                                  "  echo 'Error[999]   ASL.QMA 1 : injected' >> \"${last%.*}.ERR\"\n"
                                  "fi\n"
                                  "exit $status\n");
        PlantEarlierResults(ws / "prog");
        const Compiled run = CompileAt(ws, "prog.imc", c.failingRun ? ValueProgram(3, 1) : "START:\n= 5\n");
        EXPECT_EQ(run.run.exitStatus, 1) << c.what;
        for (const char* image : kImageExts) EXPECT_FALSE(Exists(run.base + image)) << c.what << image;
        for (const char* ext : {".asm", ".lst", ".err"}) {
            if (c.failingRun) {
                EXPECT_NE(ReadFile(run.base + ext), "earlier") << c.what << ext;
            } else {
                EXPECT_FALSE(Exists(run.base + ext)) << c.what << ext;
            }
        }
        EXPECT_EQ(ReadFile(ws / "mpasmx.runs"), c.failingRun ? std::to_string(c.failingRun) + "\n" : "") << c.what;
    }
}

// Links planted where kvc writes, at the names of the result files and at
// the fixed temporary name it once used: each link is replaced (or left
// alone), never written through.
TEST(HostileSetups, PlantedLinksAreNeverFollowed) {
    KvcWorkspace ws;
    const std::string hex = ReferenceHex(ws, 6);
    fs::create_directories(ws / "p");
    std::vector<std::string> planted{"prog.QRE.part", "prog.QRE"};
    for (const char* ext : kResultExts) planted.push_back(std::string("prog") + ext);
    for (const std::string& name : planted) {
        WriteFile(ws / ("victim" + name), "the user's");
        fs::create_symlink(ws / ("victim" + name), ws / ("p/" + name));
    }
    const Compiled c = CompileAt(ws, "p/prog.imc", ValueProgram(6, 1));
    EXPECT_EQ(c.run.exitStatus, 0) << ReadFile(c.base + ".QRE");
    for (const std::string& name : planted) {
        EXPECT_EQ(ReadFile(ws / ("victim" + name)), "the user's") << name;
        EXPECT_EQ(IsLink(ws / ("p/" + name)), name == "prog.QRE.part") << name;
    }
    EXPECT_EQ(LastLine(c.base + ".QRE"), "SUCCESS");
    EXPECT_EQ(ReadFile(c.base + ".hex"), hex);
}

// Many compiles of one program in one directory at once: every one
// succeeds, and no temporary file is left behind.
TEST(HostileSetups, ConcurrentCompilesOfOneProgramInOneDirectory) {
    const int kCompiles = 16;
    KvcWorkspace ws;
    const std::string hex = ReferenceHex(ws, 8);
    fs::create_directories(ws / "p");
    WriteFile(ws / "p/prog.imc", MakeImcContainer(ValueProgram(8, 1)));
    WriteFile(ws / "p/prog.INF", MakeImcContainer(kDefaultCompanion));
    std::vector<KvcResult> runs(kCompiles);
    std::latch start(kCompiles);
    std::vector<std::thread> threads;
    for (int i = 0; i < kCompiles; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            runs[i] = ws.Run({ws / "p/prog.imc"});
        });
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kCompiles; ++i) {
        EXPECT_EQ(runs[i].exitStatus, 0) << i << ": " << runs[i].stderrText;
        ASSERT_FALSE(runs[i].Notifications().empty()) << i;
        EXPECT_EQ(runs[i].Notifications().back(), 128) << i;
    }
    EXPECT_EQ(LastLine(ws / "p/prog.QRE"), "SUCCESS");
    EXPECT_EQ(ReadFile(ws / "p/prog.hex"), hex);
    EXPECT_EQ(Names(ws / "p"), (std::vector<std::string>{"prog.INF", "prog.QRE", "prog.asm", "prog.cod",
                                                         "prog.err", "prog.hex", "prog.imc", "prog.lst"}));
}

// The work directory is one that kvc made, under $TMPDIR when it can take
// one, else under /tmp: never the current directory, whose files under the
// work files' names (in any letter case) stay as they were. A `\` or a `"`
// in $TMPDIR or in the input's name is part of a Linux name.
TEST(HostileSetups, WorkDirectoryAndLinuxPaths) {
    KvcWorkspace ws;
    const std::string hex = ReferenceHex(ws, 4);
    const std::string odd = ws / "odd\\dir \"quoted\"";
    fs::create_directories(odd);
    WriteFile(ws / "a file", "");
    const std::vector<std::string> userFiles{"ASL.ERR", "ASL.QMA", "ASL.lst", "ASL_LIB.QML", "asl.cod", "asl.hex",
                                             "asl_reg.inc"};
    fs::create_directories(ws / "cwd");
    for (const std::string& name : userFiles) WriteFile(ws / ("cwd/" + name), name);
    const struct {
        std::string tmpdir;
        std::string input;
    } cases[] = {
        {ws / "missing", "p/prog.imc"},
        {ws / "a file", "p/prog.imc"},
        {"/proc", "p/prog.imc"},  // not writable
        {ws / "cwd", "p/prog.imc"},
        {odd, "p/prog.imc"},
        {odd, "we\"ird\\dir/back\\slash.imc"},
    };
    for (const auto& c : cases) {
        const std::string input = ws / c.input;
        fs::create_directories(fs::path(input).parent_path());
        WriteFile(input, MakeImcContainer(ValueProgram(4, 1)));
        WriteFile(fs::path(input).replace_extension(".INF").string(), MakeImcContainer(kDefaultCompanion));
        KvcProcess process;
        {
            ScopedEnv env("TMPDIR", c.tmpdir);
            process = ws.Start({input}, true, ws / "cwd");
        }
        const KvcResult r = KvcWorkspace::Finish(process);
        const std::string base = fs::path(input).replace_extension().string();
        const std::string what = c.tmpdir + " " + c.input;
        EXPECT_EQ(r.exitStatus, 0) << what << ": " << r.stderrText << ReadFile(base + ".QRE");
        EXPECT_EQ(LastLine(base + ".QRE"), "SUCCESS") << what;
        EXPECT_EQ(ReadFile(base + ".hex"), hex) << what;
        EXPECT_EQ(Names(ws / "cwd"), userFiles) << what;
        for (const std::string& name : userFiles) EXPECT_EQ(ReadFile(ws / ("cwd/" + name)), name) << what << name;
        EXPECT_TRUE(Names(odd).empty()) << what;  // its work directory is gone
    }
}

// Control characters in a name never reach the generated text as they
// are: an input named so that its name would add lines to the assembly
// source, an includes directory of the same kind, a missing input whose
// name would add a line to the result list. The hex file is that of the
// same program under a plain name.
TEST(HostileSetups, ControlCharactersInNames) {
    KvcWorkspace ws;
    const std::string hex = ReferenceHex(ws, 2);
    const std::string injected = "y\n org 0x7000\n db 0x55,0xAA\n;";
    const std::string escaped = "y\\x0A org 0x7000\\x0A db 0x55,0xAA\\x0A;";
    // The device files, reached through a directory whose name has line feeds.
    const std::string includes = ws / ("inc" + injected);
    fs::create_directory_symlink(std::string(KVC_BINARY_DIR) + "/devices", includes);
    ::mkdir((ws / "work").c_str(), 0700);

    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"input name", {ws / (injected + ".imc")}},
        {"includes directory", {ws / "plain.imc", "-win{fd}", includes, ws / "work"}},
    };
    for (const auto& c : cases) {
        const std::string input = c.args[0];
        WriteFile(input, MakeImcContainer(ValueProgram(2, 1)));
        WriteFile(fs::path(input).replace_extension(".INF").string(), MakeImcContainer(kDefaultCompanion));
        const KvcResult r = ws.Run(c.args);
        const std::string base = fs::path(input).replace_extension().string();
        EXPECT_EQ(r.exitStatus, 0) << c.what << ": " << ReadFile(base + ".QRE");
        EXPECT_EQ(ReadFile(base + ".hex"), hex) << c.what;
        const std::vector<std::string> source = ReadLines(base + ".asm");
        for (const std::string& line : source) {
            EXPECT_NE(Trim(line), "org 0x7000") << c.what;
            EXPECT_NE(Trim(line), "db 0x55,0xAA") << c.what;
        }
        EXPECT_NE(ReadFile(base + ".asm").find(escaped), std::string::npos) << c.what;
    }

    const std::string missing = ws / "gone\nSUCCESS\n.imc";
    const KvcResult r = ws.Run({missing});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(ReadLines(ws / "gone\nSUCCESS\n.QRE"),
              (std::vector<std::string>{"ERROR", "    BASIC file not found!",
                                        "    No such file: " + ws.dir().path() + "/gone\\x0ASUCCESS\\x0A.imc"}));
}

// A device name is a part name, letters and digits only: any other is an
// unknown device, also when the registers come from the companion file,
// and no file outside the device directory is read for it.
TEST(HostileSetups, DeviceNamesArePartNames) {
    KvcWorkspace ws;
    // A declaration file where a name leading out of the includes directory
    // would find it: read, it would compile.
    fs::create_directories(ws / "inc/sub");
    fs::copy_file(std::string(KVC_BINARY_DIR) + "/devices/18F4520.BAS", ws / "evil.BAS");
    fs::copy_file(std::string(KVC_BINARY_DIR) + "/devices/18F4520.BAS", ws / "inc/18F4520.BAS");
    const struct {
        std::string device;  // as written in the program
        std::string name;    // as the error names it
    } cases[] = {
        {"\"../../evil\"", "../../evil"},
        {"\"1/../../../evil\"", "1/../../../evil"},
        {"\"18F45.20\"", "18F45.20"},
        {"\"a\\nb\"", "a\\x0Ab"},
    };
    for (const bool useInf : {false, true}) {
        ws.WriteSettings(std::string("[PATH]\nincludes=") + (ws / "inc/sub") + "\n[OPTIONS]\nuse_asl_inc=0\n" +
                         (useInf ? "use_inf=1\n" : ""));
        for (const auto& c : cases) {
            const std::string program = "DEVICE " + c.device + "\nSTART:\nGOTO START\n";
            ws.WriteProgram("prog.imc", program,
                            std::string(kDefaultCompanion) + "** HARDWARE REGISTERS **\nWREG=$FE8\n** EOF **\n");
            const KvcResult r = ws.Run({ws / "prog.imc"});
            EXPECT_EQ(r.exitStatus, 1) << c.name << " use_inf=" << useInf;
            EXPECT_EQ(ReadLines(ws / "prog.QRE"),
                      (std::vector<std::string>{"ERROR", "Error at Line [1]\t*** Unknown device " + c.name +
                                                             ": a device name has only letters and digits! ***"}))
                << c.name << " use_inf=" << useInf;
        }
    }
}

}  // namespace hostile_setups_test
