/*
 * Fills Config and the directory and assembler names in Files from an ini file, falling back to a
 * default for what the file does not give. One table ties each integer option to its Settings
 * field and its storing rule, so a single loop reads them and the same table later tells which
 * section a key belongs to. The compiler directory must be in Files before the call, because it is
 * its own default and the assembler's paths are built from it. The last step checks the entries
 * found against the known keys and returns warnings without altering a setting.
 */
#include "driver/settings.h"

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_list.h"

Settings Config;
FileNames Files;

namespace {

// How a read value is stored: flags become 0/1, clamped keys are limited
// from above only.
enum class Rule { Flag, AtMost, AboveIsZero };

// A row needs no code of its own: the member pointer picks the field both in the defaults and in
// Config.
struct OptionKey {
    const char* key;
    int32_t Settings::*member;
    Rule rule;
    // Used by AtMost and AboveIsZero; Flag rows carry a 0 that Store does not look at.
    int32_t limit;
};

// The [OPTIONS] integer keys, in the order they are read.
const OptionKey kOptionKeys[] = {
    {"imc_gen", &Settings::ImcGen, Rule::Flag, 0},
    {"imc_decode", &Settings::ImcDecode, Rule::Flag, 0},
    {"show_movffl", &Settings::ShowMovffl, Rule::Flag, 0},
    {"arrange_var", &Settings::ArrangeVar, Rule::Flag, 0},
    {"show_var", &Settings::ShowVar, Rule::Flag, 0},
    {"show_lib_var", &Settings::ShowLibVar, Rule::Flag, 0},
    {"show_dir", &Settings::ShowDir, Rule::Flag, 0},
    {"tidy_list", &Settings::TidyList, Rule::Flag, 0},
    {"check_movff", &Settings::CheckMovff, Rule::Flag, 0},
    {"xv18_movff_errata", &Settings::Xv18MovffErrata, Rule::AtMost, 2},
    {"keep_lib", &Settings::KeepLib, Rule::Flag, 0},
    {"show_notify", &Settings::ShowNotify, Rule::AtMost, 2},
    {"use_inf", &Settings::UseInf, Rule::Flag, 0},
    {"hex_eedata", &Settings::HexEeData, Rule::Flag, 0},
    {"hex_movlw", &Settings::HexMovlw, Rule::Flag, 0},
    {"lmk_case", &Settings::LmkCase, Rule::Flag, 0},
    {"skip_optimize", &Settings::SkipOptimize, Rule::AboveIsZero, 3},
    {"ivt_optimize", &Settings::IvtOptimize, Rule::Flag, 0},
    {"qm_asm_block", &Settings::AsmBlockMarkers, Rule::Flag, 0},
    {"qm_tgoto", &Settings::QmTgoto, Rule::Flag, 0},
    {"movlw_to_movff", &Settings::MovlwToMovff, Rule::Flag, 0},
    {"md5_hash", &Settings::Md5Hash, Rule::Flag, 0},
    {"workaround_qm_indtobit", &Settings::WorkaroundIndToBit, Rule::Flag, 0},
    {"workaround_shiftleft", &Settings::WorkaroundShiftLeft, Rule::Flag, 0},
    {"workaround_addroflabel", &Settings::WorkaroundAddrOfLabel, Rule::Flag, 0},
    {"use_accessbank", &Settings::UseAccessBank, Rule::Flag, 0},
    {"add_library_macros", &Settings::AddLibraryMacros, Rule::Flag, 0},
    {"large_code_model", &Settings::LargeCodeModel, Rule::Flag, 0},
    {"inline_delayus", &Settings::InlineDelayUs, Rule::AtMost, 255},
    {"create_lh", &Settings::CreateLh, Rule::Flag, 0},
    {"use_asl_inc", &Settings::UseAslInc, Rule::Flag, 0},
};

// The keys of [PATH] and [MPASM]; [OPTIONS] holds kOptionKeys and
// asm_include.
const char* const kPathKeys[] = {"compiler", "includes"};
// Must list the names ReadSettings asks for: one missing here would be read and still be reported
// as unknown.
const char* const kMpasmKeys[] = {"exe", "cmdline", "errorlevel", "show_window"};

// The section a key is read in, or "" for a key kvc does not read.
std::string SectionOfKey(const std::string& key) {
    // The tables are in lower case, so the key is lowered once and matches however it is written.
    const std::string name = LowerCase(key);
    for (const char* k : kPathKeys)
        if (name == k) return "PATH";
    for (const char* k : kMpasmKeys)
        if (name == k) return "MPASM";
    for (const OptionKey& k : kOptionKeys)
        if (name == k.key) return "OPTIONS";
    return name == "asm_include" ? "OPTIONS" : "";
}

// A key that stands where kvc does not read it, or that kvc does not know
// (misspelt, say), would leave its setting at the default unseen.
std::vector<std::string> UnreadKeys(const IniFile& ini, const std::string& settingsPath) {
    std::vector<std::string> warnings;
    for (const IniFile::Entry& e : ini.Entries()) {
        const std::string home = SectionOfKey(e.key);
        // An empty home means an unknown key, which is reported whatever section it stands in.
        if (!home.empty() && LowerCase(e.section) == LowerCase(home)) continue;
        const std::string where = e.section.empty() ? "before the first section" : "under [" + e.section + "]";
        warnings.push_back(settingsPath + ": " + e.key + " " + where + " is not read: " +
                           (home.empty() ? "kvc has no such key" : "it belongs under [" + home + "]"));
    }
    return warnings;
}

// With inline_delayus 300 becomes 255, while with skip_optimize 4 becomes 0 and 3 stays; -1 passes
// both unchanged.
int32_t Store(const OptionKey& k, int32_t value) {
    switch (k.rule) {
    case Rule::Flag: return value != 0 ? 1 : 0;
    case Rule::AtMost: return value > k.limit ? k.limit : value;
    case Rule::AboveIsZero: return value > k.limit ? 0 : value;
    }
    return value;
}

}  // namespace

std::vector<std::string> ReadSettings(const std::string& settingsPath) {
    IniFile ini;
    ini.Load(settingsPath);
    // A fresh object, not Config, so values from an earlier call cannot serve as defaults.
    const Settings defaults;

    // Paths in the settings may be written the Windows way.
    Files.COMPILER_DIRECTORY = SettingsPath(ini.ReadString("PATH", "compiler", Files.COMPILER_DIRECTORY));
    // Left empty when not given: StartUp tests for that before it tries the registry and then the
    // compiler directory.
    Files.INCLUDES_DIRECTORY = SettingsPath(ini.ReadString("PATH", "includes", ""));

    Files.MPASM_exe_default = Files.COMPILER_DIRECTORY + PathDelimiter + "mpasmx.exe";
    // The second name is taken without a check that it exists.
    if (!FileExists(Files.MPASM_exe_default))
        Files.MPASM_exe_default = Files.COMPILER_DIRECTORY + PathDelimiter + "MPASMWIN.EXE";
    Files.MPASM_exe = SettingsPath(ini.ReadString("MPASM", "exe", Files.MPASM_exe_default));
    // A bare file name is looked for in the compiler directory; a name with a directory part stays
    // as given.
    if (ExtractFileDir(Files.MPASM_exe).empty())
        Files.MPASM_exe = Files.COMPILER_DIRECTORY + PathDelimiter + Files.MPASM_exe;
    Files.MPASM_commandline = ini.ReadString("MPASM", "cmdline", "/e+ /l+ /x- /w2 /c- /m+ /q");
    Config.AsmErrorLevel = ini.ReadString("MPASM", "errorlevel", defaults.AsmErrorLevel);
    Config.ShowWindow = ini.ReadInteger("MPASM", "show_window", defaults.ShowWindow);
    // Added to a command line from the settings as well as to the default one, for any value but
    // 0.
    if (Config.ShowWindow != 0) Files.MPASM_commandline += " /s";

    for (const OptionKey& k : kOptionKeys)
        Config.*k.member = Store(k, ini.ReadInteger("OPTIONS", k.key, defaults.*k.member));
    Config.AsmIncludeName = SettingsPath(ini.ReadString("OPTIONS", "asm_include", ""));
    return UnreadKeys(ini, settingsPath);
}
