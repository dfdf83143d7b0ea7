// Start-up: the two forms of the command line, the names derived from it
// and where the includes directory comes from.
#include "driver/settings.h"
#include "driver/startup.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace startup_test {

namespace {

// The registry stand-in lives under XDG_CONFIG_HOME; an empty one names no
// includes directory.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        SetCommandLine(0, nullptr);
        ResetCompilerState();
    }

    // Start-up as the process runs it, with `args` after the program name;
    // the work directory it makes is removed again.
    void StartWith(std::vector<std::string> args) {
        ResetCompilerState();
        args.insert(args.begin(), "kvc");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        SetCommandLine(static_cast<int>(argv.size()), argv.data());
        StartUp();
        ShutDown();
    }

    TempDir config;
};

}  // namespace

TEST_F(StartUpTest, CommandLineFormsAndDerivedNames) {
    const std::string programDir = ExtractFileDir(ProgramPath()) + "/";
    struct Case {
        std::vector<std::string> args;
        std::string input;     // BASIC_FILENAME
        std::string includes;  // INCLUDES_DIRECTORY
        std::string work;      // ASM_DIRECTORY; "" for the private one, made only for a compile
    } cases[] = {
        {{"d/x.imc"}, "d/x.imc", programDir, ""},
        {{"d/x.imc", "-win1234"}, "d/x.imc", programDir, ""},
        {{"-win1234", "d/x.imc"}, "d/x.imc", programDir, ""},
        {{"-win1234"}, "", programDir, ""},
        {{"", "-win1234"}, "", programDir, ""},  // an empty argument names no input
        {{"d/x.imc", "-win1234", "INC", "WORK"}, "d/x.imc", "INC/", "WORK/"},
        {{"d/x.imc", "unused", "INC/", "WORK"}, "d/x.imc", "INC//", "WORK/"},
        {{"d/x.imc", "unused", "INC", "WORK", "-win$4D2"}, "d/x.imc", "INC/", "WORK/"},
        // A command line of neither form names no input: a second name is
        // not the program's handle, nor is a handle that is no number.
        {{"a.imc", "d/x.imc"}, "", programDir, ""},
        {{"d/x.imc", "-win"}, "", programDir, ""},
        {{"d/x.imc", "-x"}, "", programDir, ""},
        {{"-x"}, "", programDir, ""},
        {{"d/x.imc", "unused", "INC"}, "", programDir, ""},
        {{"d/x.imc", "unused", "INC", "WORK", "more"}, "", programDir, ""},
        {{"d/x.imc", "unused", "INC", "WORK", "-win1", "-win2"}, "", programDir, ""},
        // Directories of the command line are Linux paths: a `\` is part of a name.
        {{"d/x.imc", "unused", "IN\\C", "WO\\RK"}, "d/x.imc", "IN\\C/", "WO\\RK/"},
    };
    for (const Case& c : cases) {
        StartWith(c.args);
        const std::string shown = c.args[0] + " (" + std::to_string(c.args.size()) + " arguments)";
        EXPECT_EQ(Files.BASIC_FILENAME, c.input) << shown;
        EXPECT_EQ(Files.INCLUDES_DIRECTORY, c.includes) << shown;
        if (c.work.empty()) {
            // No work directory is made when there is nothing to compile.
            EXPECT_EQ(Files.ASM_DIRECTORY.find("/kvc.") != std::string::npos, !c.input.empty()) << shown;
        } else {
            EXPECT_EQ(Files.ASM_DIRECTORY, c.work) << shown;
        }
        EXPECT_EQ(Files.ASM_FILENAME, Files.ASM_DIRECTORY + "ASL.QMA") << shown;
        EXPECT_EQ(Files.REGISTER_FILENAME, Files.ASM_DIRECTORY + "ASL_REG.INC") << shown;
        if (c.input.empty()) continue;
        EXPECT_EQ(Files.ERROR_FILENAME, "d/x.QRE") << shown;
        EXPECT_EQ(Files.INF_FILENAME, "d/x.INF") << shown;
    }
}

// Without an includes directory in the settings, the registry's value is
// used, and without that the program's own directory.
TEST_F(StartUpTest, IncludesDirectoryFromTheRegistry) {
    ::mkdir((config / "DorvantelUK").c_str(), 0700);
    WriteFile(config / "DorvantelUK/registry.ini", "[Software\\DorvantelUK\\QuillmereIDE\\Compiler\\]\nPath=/opt/inc\n");
    StartWith({"x.imc"});
    EXPECT_EQ(Files.INCLUDES_DIRECTORY, "/opt/inc/");
    // The work directory made for this process is gone after it.
    const std::string work = Files.ASM_DIRECTORY.substr(0, Files.ASM_DIRECTORY.size() - 1);
    EXPECT_FALSE(Exists(work));
}

}  // namespace startup_test
