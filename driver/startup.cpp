#include "driver/startup.h"

#include "driver/assembler.h"
#include "driver/compile_driver.h"
#include "driver/driver_state.h"
#include "driver/messenger.h"
#include "driver/settings.h"
#include "driver/symbol_table.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include <cstdio>

namespace {

// The work directory this process made for itself; removed at exit.
std::string PrivateWorkDirectory;

const char* const kUsage =
    "usage: kvc <program> [-win<handle>]\n"
    "       kvc <program> <unused> <includes directory> <work directory> [-win<handle>]\n";

void ReadCommandLine(int count) {
    if (count >= 3) {
        Files.BASIC_FILENAME = ParamStr(1);
        Files.INCLUDES_DIRECTORY = ParamStr(3);
        // Without a fourth argument the private work directory stays.
        if (!ParamStr(4).empty()) Files.ASM_DIRECTORY = ParamStr(4) + "\\";
        return;
    }
    for (int i = 1; i <= count; ++i) {
        std::string arg = ParamStr(i);
        if (arg.empty()) {
            Files.BASIC_FILENAME.clear();
            return;
        }
        if (arg[0] != '-') Files.BASIC_FILENAME = arg;
    }
}

int ExitStatusOf(int notification) {
    switch (notification) {
    case kNotifySuccess: return kExitSuccess;
    case kNotifyAssemblerError:
    case kNotifyError: return kExitCompileFailed;
    default: return kExitInternal;
    }
}

}  // namespace

void DeriveFileNames() {
    Files.ERROR_FILENAME = ChangeFileExt(Files.BASIC_FILENAME, ".QRE");
    Files.ASM_FILENAME = Files.ASM_DIRECTORY + "ASL.QMA";
    Files.LIBRARY_FILENAME = Files.ASM_DIRECTORY + "ASL_LIB.QML";
    Files.REGISTER_FILENAME = Files.ASM_DIRECTORY + "ASL_REG.INC";
    Files.INF_FILENAME = ChangeFileExt(Files.BASIC_FILENAME, ".INF");
    if (Config.ImcDecode == 0) {
        Files.BASIC_FILENAME = ChangeFileExt(Files.BASIC_FILENAME, ".IMC");
        Files.INF_FILENAME = ChangeFileExt(Files.BASIC_FILENAME, ".IMF");
    }
}

void StartUp() {
    IdeMessenger = TQMMessage();  // now that the command line is known
    const int count = ParamCount();

    PrivateWorkDirectory = MakeWorkDirectory();
    Files.ASM_DIRECTORY = PrivateWorkDirectory.empty() ? "" : PrivateWorkDirectory + "\\";
    const std::string program = ProgramPath();
    Files.COMPILER_DIRECTORY = ExtractFileDir(program);
    Files.INCLUDES_DIRECTORY.clear();

    ReadSettings(ChangeFileExt(program, ".ini"));
    if (Files.INCLUDES_DIRECTORY.empty())
        ReadRegistryString("Software\\DorvantelUK\\QuillmereIDE\\Compiler\\", "Path", Files.INCLUDES_DIRECTORY);
    if (Files.INCLUDES_DIRECTORY.empty()) Files.INCLUDES_DIRECTORY = Files.COMPILER_DIRECTORY;

    ReadCommandLine(count);
    Files.INCLUDES_DIRECTORY += "\\";
    DeriveFileNames();
}

int RunStartupTimer() {
    SymbolTable.SetSize(30000);
    if (Files.BASIC_FILENAME.empty()) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (NativePath(Files.ERROR_FILENAME) == NativePath(Files.BASIC_FILENAME)) {
        std::fprintf(stderr, "kvc: the input %s would be overwritten by its result list file\n",
                     Files.BASIC_FILENAME.c_str());
        return kExitUsage;
    }
    if (!CompileProgram()) WriteAssemblerErrors();
    MoveResultFiles();
    DeleteFile(ChangeFileExt(Files.ASM_FILENAME, ".ERR"));
    return ExitStatusOf(Driver.FinalNotification);
}

void ShutDown() {
    if (PrivateWorkDirectory.empty()) return;
    if (Config.KeepLib) std::fprintf(stderr, "kvc: work files kept in %s\n", PrivateWorkDirectory.c_str());
    else RemoveWorkDirectory(PrivateWorkDirectory);
    PrivateWorkDirectory.clear();
}
