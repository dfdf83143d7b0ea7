// Settings as read: every default, flags, the four clamped keys and the
// derived names. What each key changes in the output is held by the
// settings keys' run test.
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

// Every key's default, written out here.
TEST(Settings, DefaultsWithoutAFile) {
    ResetCompilerState();
    Config.ImcDecode = 7;  // each value below is read, not left from before
    Files.COMPILER_DIRECTORY = "/nonexistent";
    ReadSettings("/nonexistent/kvc.ini");
    const struct {
        const char* key;
        int32_t Settings::*member;
        int32_t value;
    } defaults[] = {
        {"show_window", &Settings::ShowWindow, 1},
        {"imc_gen", &Settings::ImcGen, 0},
        {"imc_decode", &Settings::ImcDecode, 1},
        {"show_movffl", &Settings::ShowMovffl, 0},
        {"arrange_var", &Settings::ArrangeVar, 0},
        {"show_var", &Settings::ShowVar, 1},
        {"show_lib_var", &Settings::ShowLibVar, 1},
        {"show_dir", &Settings::ShowDir, 0},
        {"tidy_list", &Settings::TidyList, 0},
        {"check_movff", &Settings::CheckMovff, 1},
        {"xv18_movff_errata", &Settings::Xv18MovffErrata, 1},
        {"keep_lib", &Settings::KeepLib, 0},
        {"show_notify", &Settings::ShowNotify, 0},
        {"use_inf", &Settings::UseInf, 0},
        {"hex_eedata", &Settings::HexEeData, 1},
        {"hex_movlw", &Settings::HexMovlw, 0},
        {"lmk_case", &Settings::LmkCase, 0},
        {"skip_optimize", &Settings::SkipOptimize, 0},
        {"ivt_optimize", &Settings::IvtOptimize, 1},
        {"qm_asm_block", &Settings::AsmBlockMarkers, 0},
        {"qm_tgoto", &Settings::QmTgoto, 0},
        {"movlw_to_movff", &Settings::MovlwToMovff, 0},
        {"md5_hash", &Settings::Md5Hash, 0},
        {"workaround_qm_indtobit", &Settings::WorkaroundIndToBit, 1},
        {"workaround_shiftleft", &Settings::WorkaroundShiftLeft, 1},
        {"workaround_addroflabel", &Settings::WorkaroundAddrOfLabel, 1},
        {"use_accessbank", &Settings::UseAccessBank, 1},
        {"add_library_macros", &Settings::AddLibraryMacros, 0},
        {"large_code_model", &Settings::LargeCodeModel, 0},
        {"inline_delayus", &Settings::InlineDelayUs, 255},
        {"create_lh", &Settings::CreateLh, 1},
        {"use_asl_inc", &Settings::UseAslInc, 1},
    };
    for (const auto& d : defaults) EXPECT_EQ(Config.*d.member, d.value) << d.key;
    EXPECT_EQ(Config.AsmErrorLevel, "2");
    EXPECT_EQ(Config.AsmIncludeName, "");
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

// A key that is not read where it stands is said, naming the section it
// belongs under; one that kvc has no use for anywhere is said too. Keys in
// their own section, in any letter case, are read without a word.
TEST(Settings, KeysThatAreNotReadAreSaid) {
    TempDir dir;
    const std::string ini = dir / "kvc.ini";
    WriteFile(ini, "stray=1\n[PATH]\nincludes=/x\nimc_decode=0\n[mpasm]\nExe=a\n[OPTIONS]\nimc_decod=0\n"
                   "SHOW_VAR=0\ncmdline=/q\n[OTHER]\nasm_include=x.inc\n");
    ResetCompilerState();
    EXPECT_EQ(ReadSettings(ini), (std::vector<std::string>{
                                     ini + ": stray before the first section is not read: kvc has no such key",
                                     ini + ": imc_decode under [PATH] is not read: it belongs under [OPTIONS]",
                                     ini + ": imc_decod under [OPTIONS] is not read: kvc has no such key",
                                     ini + ": cmdline under [OPTIONS] is not read: it belongs under [MPASM]",
                                     ini + ": asm_include under [OTHER] is not read: it belongs under [OPTIONS]",
                                 }));
    EXPECT_EQ(Config.ImcDecode, 1);
    EXPECT_EQ(Config.ShowVar, 0);
}

}  // namespace settings_test
