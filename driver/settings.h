// The settings file (the program's path + ".ini") and the file and
// directory names that every stage of a compile uses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One variable per key, read once at start-up. Flags hold 0 or 1; the four
// clamped keys keep any value up to their limit, negative ones included.
struct Settings {
    // [MPASM]
    std::string AsmErrorLevel = "2";
    int32_t ShowWindow = 1;
    // [OPTIONS]
    int32_t ImcGen = 0;
    int32_t ImcDecode = 1;
    int32_t ShowMovffl = 0;
    int32_t ArrangeVar = 0;
    int32_t ShowVar = 1;
    int32_t ShowLibVar = 1;
    int32_t ShowDir = 0;
    int32_t TidyList = 0;
    int32_t CheckMovff = 1;
    int32_t Xv18MovffErrata = 1;
    int32_t KeepLib = 0;
    int32_t ShowNotify = 0;
    int32_t UseInf = 0;
    int32_t HexEeData = 1;
    int32_t HexMovlw = 0;
    int32_t LmkCase = 0;
    int32_t SkipOptimize = 0;
    int32_t IvtOptimize = 1;
    int32_t AsmBlockMarkers = 0;
    int32_t QmTgoto = 0;
    int32_t MovlwToMovff = 0;
    int32_t Md5Hash = 0;
    int32_t WorkaroundIndToBit = 1;
    // Read, and no longer changes the code: with 0 a dword shifted left
    // into another dword lost the destination's upper bytes.
    int32_t WorkaroundShiftLeft = 1;
    int32_t WorkaroundAddrOfLabel = 1;
    int32_t UseAccessBank = 1;
    int32_t AddLibraryMacros = 0;
    int32_t LargeCodeModel = 0;
    int32_t InlineDelayUs = 255;
    int32_t CreateLh = 1;
    int32_t UseAslInc = 1;
    std::string AsmIncludeName;
};

extern Settings Config;

// The settings that the program's switch statements change from their own
// line on: CODE_MODEL, INLINE_DELAYUS and _SHOW_VARS.
inline constexpr int32_t Settings::*kSwitchedSettings[] = {&Settings::LargeCodeModel, &Settings::InlineDelayUs,
                                                           &Settings::ShowVar};

// File and directory names, Linux paths (a name read from the settings has
// its `\` turned into `/`); directories other than COMPILER_DIRECTORY end in
// PathDelimiter.
struct FileNames {
    std::string BASIC_FILENAME;      // the intermediate-code input
    std::string INF_FILENAME;        // its companion file
    std::string ERROR_FILENAME;      // the result list file (.QRE)
    std::string COMPILER_DIRECTORY;  // where the assembler is looked for
    std::string INCLUDES_DIRECTORY;  // device declaration files
    std::string ASM_DIRECTORY;       // the work directory
    std::string ASM_FILENAME;        // ASL.QMA
    std::string LIBRARY_FILENAME;    // ASL_LIB.QML
    std::string REGISTER_FILENAME;   // ASL_REG.INC
    std::string DEVICE_FILENAME;
    std::string MPASM_exe;
    std::string MPASM_commandline;
    std::string MPASM_exe_default;
};

extern FileNames Files;

// Reads `settingsPath` (missing file or keys: defaults) into Config and
// the [PATH]/[MPASM] names of Files. Gives a warning for each key that is
// not read: one in another section than its own, or one kvc does not know.
std::vector<std::string> ReadSettings(const std::string& settingsPath);
