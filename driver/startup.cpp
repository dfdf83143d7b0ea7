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
#include "platform/termination.h"

#include <cstdio>
#include <cstring>

namespace {

// The work directory this process made for itself; removed at exit.
std::string PrivateWorkDirectory;

// The names of the results beside the program, made while memory is to be
// had: a run that fails for want of it must still withdraw them.
std::vector<std::string> ResultNames;

void NameResults() {
    for (const char* ext : {".QRE", ".asm", ".lst", ".err", ".hex", ".cod"})
        if (const std::string name = ChangeFileExt(Files.BASIC_FILENAME, ext); name != Files.BASIC_FILENAME)
            ResultNames.push_back(name);
}

const char* const kUsage =
    "usage: kvc <program> [-win<handle>]\n"
    "       kvc <program> <unused> <includes directory> <work directory> [-win<handle>]\n";
const char* const kHelp =
    "Compiles an intermediate-code program for a PIC18 into assembly and assembles it.\n"
    "The outcome is in <program>.QRE; the .asm and .lst and, when the program compiled,\n"
    "the .hex and .cod files go beside the program. Errors are on stderr as well.\n"
    "Settings: kvc.ini beside kvc.\n"
    "  <program>               the program, in the container (plain text with imc_decode=0)\n"
    "  <includes directory>    where the device files are, in place of the settings'\n"
    "  <work directory>        where the work files go, in place of a private one\n"
    "  -win<handle>            the front end's window, told of progress and outcome\n"
    "Exit status: 0 compiled, 1 not compiled (the .QRE says why), 2 usage,\n"
    "3 internal error, 128+n ended by signal n.\n";

// "--help" or "--version" as the only argument.
bool AnswersInfoRequest() {
    if (ParamCount() != 1) return false;
    if (ParamStr(1) == "--help") std::printf("%s%s", kUsage, kHelp);
    else if (ParamStr(1) == "--version") std::printf("kvc %s, the Quillmere Structured BASIC Compiler for PIC18\n", KvcVersion);
    else return false;
    return true;
}

// Why the command line names no program to compile; empty when it does.
std::string CommandLineProblem;

bool IsWindowHandle(const std::string& arg) {
    int handle;
    return ReadWindowHandleArgument(arg, handle);
}

// The two forms: the program alone, or the program, an argument that is
// not read (where the front end may put its handle), the includes and the
// work directory; either may end with -win<handle>, and in the first the
// handle may come before the program too. A command line of neither form
// names no program: a word taken for the program, or one left unread,
// would compile a file the user did not mean.
void ReadCommandLine(int count) {
    CommandLineProblem.clear();
    if (count == 0) {
        CommandLineProblem = "no program named";
        return;
    }
    const int programAt = count == 2 && IsWindowHandle(ParamStr(1)) ? 2 : 1;
    const int handleAt = count == 2 ? 3 - programAt : count == 5 ? 5 : 0;
    const int named = handleAt ? count - 1 : count;
    const std::string program = ParamStr(programAt);
    if (handleAt && !IsWindowHandle(ParamStr(handleAt))) {
        CommandLineProblem = PrintableText(ParamStr(handleAt)) + " is not -win<handle>";
    } else if (named != 1 && named != 4) {
        CommandLineProblem = std::to_string(count) + " arguments fit neither form";
    } else if (program.empty()) {
        CommandLineProblem = "the program's name is empty";
    } else if (program[0] == '-') {
        CommandLineProblem = IsWindowHandle(program) ? "no program named" : "unknown option " + PrintableText(program);
    } else {
        Files.BASIC_FILENAME = program;
        // An empty argument leaves the settings' includes directory, or the
        // private work directory.
        if (named == 4 && !ParamStr(3).empty()) Files.INCLUDES_DIRECTORY = ParamStr(3);
        if (named == 4 && !ParamStr(4).empty()) Files.ASM_DIRECTORY = ParamStr(4) + PathDelimiter;
    }
}

// A work directory that the command line names must take the work files,
// as a private one must: without one no compile can be made.
bool NamedWorkDirectoryServes() {
    const int error = CheckWritableFolder(Files.ASM_DIRECTORY + "ASL.QMA");
    if (error == 0) return true;
    const std::string named = Files.ASM_DIRECTORY.substr(0, Files.ASM_DIRECTORY.size() - 1);
    std::fprintf(stderr, "kvc: cannot use the work directory %s: %s\n", PrintableText(named).c_str(),
                 std::strerror(error));
    return false;
}

// Never the current directory, nor any other that kvc did not make: the
// work files' names are deleted there at the end.
bool MakePrivateWorkDirectory() {
    std::string problem;
    PrivateWorkDirectory = MakeWorkDirectory(&problem);
    if (PrivateWorkDirectory.empty()) {
        std::fprintf(stderr, "kvc: %s\n", problem.c_str());
        return false;
    }
    Files.ASM_DIRECTORY = PrivateWorkDirectory + PathDelimiter;
    return true;
}

int ExitStatusOf(int notification) {
    switch (notification) {
    case kNotifySuccess: return kExitSuccess;
    case kNotifyAssemblerError:
    case kNotifyError: return kExitCompileFailed;
    default: return kExitInternal;
    }
}

// A compile ended by a termination signal leaves no result: nothing of an
// earlier run may pass for this one's, and a work directory that the
// command line named keeps none of the work files.
void AbandonRun() {
    if (!Driver.ResultFilesMoved) RemoveEarlierResults();
    for (const std::string& work : {Files.ASM_FILENAME, Files.LIBRARY_FILENAME, Files.REGISTER_FILENAME,
                                    ChangeFileExt(Files.ASM_FILENAME, ".o")})
        DeleteFile(work);
    DeleteAssemblerOutputs();
}

}  // namespace

void DeriveFileNames() {
    Files.ERROR_FILENAME = ChangeFileExt(Files.BASIC_FILENAME, ".QRE");
    Files.ASM_FILENAME = Files.ASM_DIRECTORY + "ASL.QMA";
    Files.LIBRARY_FILENAME = Files.ASM_DIRECTORY + "ASL_LIB.QML";
    Files.REGISTER_FILENAME = Files.ASM_DIRECTORY + "ASL_REG.INC";
    Files.INF_FILENAME = ChangeFileExt(Files.BASIC_FILENAME, ".INF");
    // A command line that names no program stays one: the plain-text names
    // must not make a program `.IMC` out of nothing.
    if (Config.ImcDecode == 0 && !Files.BASIC_FILENAME.empty()) {
        Files.BASIC_FILENAME = ChangeFileExt(Files.BASIC_FILENAME, ".IMC");
        Files.INF_FILENAME = ChangeFileExt(Files.BASIC_FILENAME, ".IMF");
    }
}

bool StartUp() {
    IdeMessenger = TQMMessage();  // now that the command line is known
    const int count = ParamCount();

    Files.ASM_DIRECTORY.clear();
    const std::string program = ProgramPath();
    Files.COMPILER_DIRECTORY = ExtractFileDir(program);
    Files.INCLUDES_DIRECTORY.clear();

    for (const std::string& warning : ReadSettings(ChangeFileExt(program, ".ini")))
        std::fprintf(stderr, "kvc: %s\n", PrintableText(warning).c_str());
    std::string registered;
    if (Files.INCLUDES_DIRECTORY.empty() &&
        ReadRegistryString("Software\\DorvantelUK\\QuillmereIDE\\Compiler\\", "Path", registered))
        Files.INCLUDES_DIRECTORY = SettingsPath(registered);
    if (Files.INCLUDES_DIRECTORY.empty()) Files.INCLUDES_DIRECTORY = Files.COMPILER_DIRECTORY;

    ReadCommandLine(count);
    NameResults();
    Files.INCLUDES_DIRECTORY += PathDelimiter;
    if (Files.ASM_DIRECTORY.empty() && !Files.BASIC_FILENAME.empty() && !MakePrivateWorkDirectory()) return false;
    DeriveFileNames();
    return true;
}

int RunStartupTimer() {
    SymbolTable.SetSize(30000);
    if (Files.BASIC_FILENAME.empty()) {
        if (AnswersInfoRequest()) return kExitSuccess;
        if (!CommandLineProblem.empty()) std::fprintf(stderr, "kvc: %s\n", CommandLineProblem.c_str());
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (NativePath(Files.ERROR_FILENAME) == NativePath(Files.BASIC_FILENAME)) {
        std::fprintf(stderr, "kvc: the input %s would be overwritten by its result list file\n",
                     PrintableText(Files.BASIC_FILENAME).c_str());
        return kExitUsage;
    }
    if (PrivateWorkDirectory.empty() && !NamedWorkDirectoryServes()) return kExitInternal;
    try {
        if (!CompileProgram()) {
            // A compile that failed while its files were put in place has
            // moved them already.
            if (!Driver.ResultFilesMoved)
                for (const std::string& problem : MoveResultFiles(false))
                    std::fprintf(stderr, "kvc: %s\n", PrintableText(problem).c_str());
        }
    } catch (const Terminated& t) {
        AbandonRun();
        return kExitSignalBase + t.signal;
    }
    DeleteFile(ChangeFileExt(Files.ASM_FILENAME, ".ERR"));
    return ExitStatusOf(Driver.FinalNotification);
}

void WithdrawResults() noexcept { DeleteFilesAsNamed(ResultNames); }

// After a termination signal the work files go even when keep_lib asks to
// keep them: the compile they belong to never finished.
void ShutDown() {
    if (PrivateWorkDirectory.empty()) return;
    if (Config.KeepLib && TerminationSignal() == 0)
        std::fprintf(stderr, "kvc: work files kept in %s\n", PrivateWorkDirectory.c_str());
    else RemoveWorkDirectory(PrivateWorkDirectory);
    PrivateWorkDirectory.clear();
}
