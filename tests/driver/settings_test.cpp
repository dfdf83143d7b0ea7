// Settings: defaults, flags, the four clamped keys and the derived names.
#include "driver/settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace settings_test {

namespace {

Settings ReadWith(const std::string& options, const std::string& mpasm = "") {
    TempDir dir;
    WriteFile(dir / "kvc.ini", "[MPASM]\n" + mpasm + "\n[OPTIONS]\n" + options + "\n");
    ResetCompilerState();
    Files.COMPILER_DIRECTORY = dir.path();
    ReadSettings(dir / "kvc.ini");
    return Config;
}

}  // namespace

TEST(Settings, ClampsAndFlags) {
    struct Case {
        const char* line;
        int32_t Settings::*member;
        int32_t expected;
    } cases[] = {
        {"skip_optimize=7", &Settings::SkipOptimize, 0},
        {"skip_optimize=3", &Settings::SkipOptimize, 3},
        {"skip_optimize=-2", &Settings::SkipOptimize, -2},  // clamps act upwards only
        {"show_notify=5", &Settings::ShowNotify, 2},
        {"inline_delayus=1000", &Settings::InlineDelayUs, 255},
        {"inline_delayus=-1", &Settings::InlineDelayUs, -1},
        {"xv18_movff_errata=3", &Settings::Xv18MovffErrata, 2},
        {"keep_lib=5", &Settings::KeepLib, 1},
        {"show_var=0", &Settings::ShowVar, 0},
        {"show_var=abc", &Settings::ShowVar, 1},  // not a number: the default
        {"use_accessbank=abc", &Settings::UseAccessBank, 1},
        {"imc_decode=0", &Settings::ImcDecode, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadWith(c.line).*c.member, c.expected) << c.line;
}

TEST(Settings, DefaultsWithoutAFile) {
    ResetCompilerState();
    Files.COMPILER_DIRECTORY = "/nonexistent";
    ReadSettings("/nonexistent/kvc.ini");
    const Settings defaults;
    EXPECT_EQ(Config.SkipOptimize, 0);
    EXPECT_EQ(Config.ShowLibVar, 1);
    EXPECT_EQ(Config.InlineDelayUs, 255);
    EXPECT_EQ(Config.AsmErrorLevel, "2");
    EXPECT_EQ(Files.MPASM_commandline, "/e+ /l+ /x- /w2 /c- /m+ /q /s");
    EXPECT_EQ(Files.MPASM_exe, "/nonexistent/MPASMWIN.EXE");
}

TEST(Settings, AssemblerPathAndSwitches) {
    ReadWith("", "exe=mpasmx.exe\nshow_window=0\ncmdline=/q\nerrorlevel=1");
    EXPECT_EQ(Files.MPASM_exe, Files.COMPILER_DIRECTORY + "/mpasmx.exe");
    EXPECT_EQ(Files.MPASM_commandline, "/q");
    EXPECT_EQ(Config.AsmErrorLevel, "1");
    ReadWith("", "exe=/opt/asm/mpasmx");
    EXPECT_EQ(Files.MPASM_exe, "/opt/asm/mpasmx");
    EXPECT_EQ(Files.MPASM_commandline, "/e+ /l+ /x- /w2 /c- /m+ /q /s");
    // Paths of the settings may be written the Windows way.
    ReadWith("asm_include=sub\\extra.inc", "exe=\\opt\\asm\\mpasmx");
    EXPECT_EQ(Files.MPASM_exe, "/opt/asm/mpasmx");
    EXPECT_EQ(Config.AsmIncludeName, "sub/extra.inc");
}

}  // namespace settings_test
