#include "driver/compile_driver.h"

#include "asmout/asm_state.h"
#include "asmout/optimiser.h"
#include "asmout/placement_checks.h"
#include "asmout/placeholder_requests.h"
#include "asmout/relative_jumps.h"
#include "driver/assembler.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/input.h"
#include "driver/literals.h"
#include "driver/messenger.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbol_table.h"
#include "driver/symbols.h"
#include "expressions/expression_state.h"
#include "library/library_writer.h"
#include "library/routine_flags.h"
#include "platform/application.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "statements/config_block.h"
#include "statements/declarations.h"
#include "statements/keyword_handlers.h"
#include "statements/statement_compiler.h"
#include "statements/statement_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <unordered_map>

DriverState Driver;

namespace {

// The driver's line for an assembler run that left no error file to read.
const char* const kAssemblerFailedLine = "MPASM failed";

void AddResultLine(const std::string& line) { Driver.ErrorList.push_back(line); }

uint32_t CountPlaceholders(const TextList& lines) {
    uint32_t count = 0;
    // A placeholder has a '#': the other lines are not read.
    for (const std::string& line : lines)
        count += line.find('#') != std::string::npos && ReadPlaceholder(TrimView(line)).kind != RequestKind::None;
    return count;
}

void Fail(const std::string& line) {
    AddResultLine(line);
    ++Driver.ErrorCount;
}

void FailAssembler(std::initializer_list<const char*> lines) {
    Driver.AssemblerFailed = 1;
    for (const char* line : lines) AddResultLine(line);
    ++Driver.ErrorCount;
}

// A failed ROM check replaces everything recorded so far.
void ReplaceRecordedLines() {
    Driver.CodeList.clear();
    Driver.ErrorList.clear();
}

// Which limit a program too big has passed: the companion file's MAXROM
// wins over the part's own size.
std::string RomLimitName() {
    return Driver.RomFromCompanion ? "MAXROM of " + Files.INF_FILENAME
                                   : "the program memory of the " + Device.DeviceName + " in its device file";
}

// A program may fill the program memory exactly. A MaxRom of 0 (not
// known) never fails.
void RomCheck() {
    if (Device.MaxRom != 0 && Driver.RomBytesUsed > Device.MaxRom) {
        ReplaceRecordedLines();
        ReportRomOverflow();
        ++Driver.ErrorCount;
        Driver.RomExceeded = 1;
    }
}

// The lines for the shell: the overflow line names the limit it passed,
// and a failed assembler run says which assembler failed how.
TextList ShellLines() {
    TextList lines = Driver.ErrorList;
    for (std::string& line : lines) {
        if (Driver.RomExceeded && line.starts_with("Program exceeds _maxrom code space"))
            line += " (" + RomLimitName() + ")";
        if (line == kAssemblerFailedLine)
            line += " (the assembler " + NativePath(Files.MPASM_exe) + " wrote no error file, or an empty one)";
    }
    return lines;
}

void RunPassOne() {
    Driver.PassNumber = 1;
    ResetPass();
    ClearSymbols();
    AddHardwareRegisters();
    RunPass();
}

void RunPassThree() {
    Driver.PassNumber = 3;
    ResetPass();
    ClearSymbols();
    AddHardwareRegisters();
    DeclareSystemVariables();
    CurrentOperand.OperandType = TypeByte;
    Symbols.NextRamAddress = Device.OrgRam;
    Driver.RelativeBranchMode = 1;
    RunPass();
    CheckConstBlockClosed();
}

void RunPassFour() {
    Driver.PassNumber = 4;
    ResetPass();
    // Room for a few lines a statement: the list is not moved as it grows.
    Driver.CodeList.reserve(4 * Driver.SourceLineCount);
    Driver.CodeLineOrigins.reserve(4 * Driver.SourceLineCount);
    RunPass();
    if (Program.ConfigSeen) EmitConfig();
    EmitLine(" LIST");
    EmitLine("QM#ASMEND");
    EmitLine("    END\r\n");
    Driver.RomBytesUsed = 0;
}

// skip_optimize 0 and 1 run the listing stage, 2 and 3 do not.
bool ListingStageRuns() { return Config.SkipOptimize == 0 || Config.SkipOptimize == 1; }

// The library in front of the program, the assembly source, the first run.
void AssembleFirstTime() {
    if (Config.SkipOptimize == 0 || Config.SkipOptimize == 2) OptimiseCodeList();
    WriteLibraryFile();
    PrependLibrary();
    if (Config.KeepLib == 0) {
        DeleteFile(Files.LIBRARY_FILENAME);
        DeleteFile(Files.REGISTER_FILENAME);
    }
    if (!SaveTextList(Files.ASM_FILENAME, Driver.CodeList)) Fail("Cannot write " + Files.ASM_FILENAME);
    // Only a run without the listing stage reports its requests left as
    // NOPs; with it, the stage reads every request itself.
    Driver.PlaceholderCount = ListingStageRuns() ? 0 : CountPlaceholders(Driver.CodeList);
    Driver.CodeList.clear();
    if (Driver.ErrorCount > 0) return;
    Driver.SourceLines.clear();

    DeleteAssemblerOutputs();  // a work directory given on the command line may hold an earlier run's
    // The listing stage reads every placeholder's address from this run's
    // listing: nothing the source holds may keep a line out of it. Without
    // the stage this run is the last, and lists as the source asks.
    if (RunAssembler(ListingStageRuns() ? AssemblerListing::Full : AssemblerListing::AsWritten) == 0) {
        FailAssembler({"ASSEMBLER ERROR"});
        AddResultLine(AssemblerNotStartedReason());
        return;
    }
    switch (CheckAssemblerErrors()) {
    case 2: FailAssembler({"ASSEMBLER ERROR"}); break;
    case 1: FailAssembler({"ERROR", kAssemblerFailedLine}); break;
    default: break;
    }
    if (Driver.ErrorCount == 0) CountProgramBytes();
}

// The listing stage rewrites the placeholders and assembles again. Without
// it every branch and call request stays a NOP: such a program is not one
// that runs, so it must not pass for compiled; nor may one whose assembly
// stopped before its end.
void AssembleSecondTime() {
    IdeMessenger.Notify(4);
    if (ListingStageRuns()) FinaliseFromListing();
    else if (Driver.PlaceholderCount > 0)
        Fail(std::to_string(Driver.PlaceholderCount) + " branch and call requests left as NOPs: skip_optimize=" +
             std::to_string(Config.SkipOptimize) + " turns the listing stage off");
    else CheckListingReachesEnd();
    switch (CheckAssemblerErrors()) {
    case 2: FailAssembler({"ASSEMBLER ERROR/s!"}); break;
    case 1: FailAssembler({"ERROR", kAssemblerFailedLine}); break;
    default: CountProgramBytes(); break;
    }
    RomCheck();
    if (Driver.ErrorCount == 0) CheckPlacement();
}

// The files of a run that go beside the input, named after it, and the
// work files they come from. The hex and cod files are the compiled program
// itself: only a compile that succeeded delivers them.
struct ResultFile {
    const char* ext;
    const char* workExt;
    bool image;
};

const ResultFile kResultFiles[] = {
    {".asm", ".QMA", false}, {".lst", ".lst", false}, {".err", ".err", false},
    {".hex", ".hex", true},  {".cod", ".cod", true},
};

std::string NotInPlace(const std::string& file, const std::string& why) {
    return "Cannot put the result file " + file + " in place: " + why;
}

std::string InputWith(const char* ext) { return ChangeFileExt(Files.BASIC_FILENAME, ext); }
std::string WorkWith(const char* ext) { return ChangeFileExt(Files.ASM_FILENAME, ext); }

// Never touch the input itself, whatever its extension.
bool IsInput(const std::string& path) { return NativePath(path) == NativePath(Files.BASIC_FILENAME); }

// Removes the hex and cod files beside the input: a compile that failed
// after they were put in place leaves no image of itself.
void WithdrawImages() {
    for (const ResultFile& file : kResultFiles)
        if (file.image && !IsInput(InputWith(file.ext))) DeleteFile(InputWith(file.ext));
}

// A compiled program's files are put beside the input before the result
// list says SUCCESS: one that cannot be put in place fails the compile.
void DeliverResults() {
    ProcessMessages();  // a compile ended by a signal delivers nothing
    for (const std::string& problem : MoveResultFiles(true)) Fail(problem);
    if (Driver.ErrorCount > 0) WithdrawImages();
}

// Steps 13-15: the result line, the result list file, the final code.
int FinishRun() {
    // Up to its result list file, a compile that a signal ends leaves no
    // result, the failed one included: only one whose files are in place
    // goes on to report them.
    if (!Driver.ResultFilesMoved) ProcessMessages();
    int code;
    if (Driver.ErrorCount == 0) {
        Driver.ErrorList.insert(Driver.ErrorList.begin(),
                                Device.DeviceName + "," + std::to_string(static_cast<int32_t>(Driver.RomBytesUsed)) +
                                    "," + std::to_string(Symbols.RamByteCount) + "," +
                                    std::to_string(static_cast<int32_t>(Device.ClockHz)));
        AddResultLine("SUCCESS");
        code = kNotifySuccess;
    } else if (Driver.AssemblerFailed == 1) {
        Driver.ErrorList.insert(Driver.ErrorList.begin(), "ASSEMBLER ERROR");
        code = kNotifyAssemblerError;
    } else {
        Driver.ErrorList.insert(Driver.ErrorList.begin(), "ERROR");
        code = kNotifyError;
    }
    const bool failed = code != kNotifySuccess;
    // A name in a line (the input's, a directory's) cannot add lines of its own.
    for (std::string& line : Driver.ErrorList) line = PrintableText(line);
    if (!SaveTextList(Files.ERROR_FILENAME, Driver.ErrorList, "\r\n")) {
        WriteShellError(NativePath(Files.BASIC_FILENAME), 0,
                        "Cannot write the result list file " + Files.ERROR_FILENAME + ": " + std::strerror(errno));
        if (code == kNotifySuccess) {
            WithdrawImages();
            code = kNotifyError;
        }
    }
    // A front end that reads the file when told finds the assembler's lines;
    // the shell gets the lines the file holds in the end.
    const bool rewritten = code == kNotifyAssemblerError && WriteAssemblerErrors();
    if (failed && !rewritten) EchoResultList(ShellLines(), NativePath(Files.BASIC_FILENAME));
    Driver.FinalNotification = code;
    IdeMessenger.Notify(code);
    Driver.ErrorList.clear();
    return code;
}

int CompileRun() {
    std::string problem;
    if (!LoadSource(&problem)) {
        Fail(kInputNotFoundLine);
        if (!problem.empty()) AddResultLine("    " + problem);
        return FinishRun();
    }
    if (Driver.ErrorCount > 0) return FinishRun();  // lines too long to scan
    IdeMessenger.SetTotal(static_cast<int32_t>(Driver.SourceLineCount));

    // A missing companion file is allowed; one that is there must be sound.
    if (!ReadInfoFile(Config.UseInf, &problem) && !problem.empty()) ReportError(0, problem);
    Driver.RomFromCompanion = Device.MaxRom != 0;
    Driver.RamFromCompanion = Device.MaxRam != 0;
    // Registers from the companion file (use_inf) let a compile go on
    // without the declaration file; without either the device is unknown.
    // A name that is no part name is unknown either way: it would name the
    // assembler's include file.
    const bool declared = ReadDeviceFile();
    if (!IsPartName(Device.DeviceName) || (!declared && Device.HardwareRegisters.empty())) ReportUnknownDevice();
    SetDeviceDefaults();

    if (Driver.ErrorCount == 0) RunPassOne();
    if (Driver.ErrorCount == 0) {
        RunPassThree();
        if (Driver.ErrorCount == 0) {
            RunPassFour();
            if (Driver.ErrorCount == 0) AssembleFirstTime();
        }
    }
    RomCheck();
    if (Driver.ErrorCount == 0) AssembleSecondTime();
    if (Driver.ErrorCount == 0) DeliverResults();
    return FinishRun();
}

// Every result goes beside the program: a folder that takes no new file
// is said once, in one line, before any work is done for nothing.
bool FolderTakesResults() {
    const int error = CheckWritableFolder(Files.ERROR_FILENAME);
    if (error == 0) return true;
    const std::string folder = ExtractFileDir(Files.ERROR_FILENAME);
    std::fprintf(stderr, "kvc: cannot write in the folder %s (%s), where the results of %s go\n",
                 PrintableText(folder.empty() ? "." : folder).c_str(), std::strerror(error),
                 PrintableText(Files.BASIC_FILENAME).c_str());
    // They cannot be withdrawn either.
    if (FileExists(Files.ERROR_FILENAME))
        std::fprintf(stderr, "kvc: %s and the files beside it are of an earlier compile\n",
                     PrintableText(Files.ERROR_FILENAME).c_str());
    Driver.FinalNotification = kNotifyError;
    IdeMessenger.Notify(kNotifyError);
    return false;
}

}  // namespace

bool CompileProgram() {
    ResetCompileState();
    if (!FolderTakesResults()) return false;
    // A result list file of an earlier run must never pass for this run's.
    if (FileExists(Files.ERROR_FILENAME)) DeleteFile(Files.ERROR_FILENAME);
    try {
        return CompileRun() == kNotifySuccess;
    } catch (const std::bad_alloc&) {
        throw;  // nothing more can be done: the process says so and stops
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvc: internal error: %s\n", e.what());
        return false;
    }
}

bool RunPass() {
    if (Driver.PassNumber > 1) IdeMessenger.Notify(Driver.PassNumber - 1);
    do {
        if (FetchLine()) {
            Line.LinePos = 0;
            Stmt.StatementKeyword.clear();
            CompileLine();
            if (Driver.PassNumber > 1 &&
                (Stmt.StatementKeyword == "ENDM" || Stmt.StatementKeyword == "ENDM-"))
                return true;
        }
        ++Driver.SourceLineIndex;
        if (Driver.PassNumber > 1)
            IdeMessenger.Progress(Driver.PassNumber - 1, static_cast<int32_t>(Driver.SourceLineIndex));
        ProcessMessages();
    } while (Driver.SourceLineIndex < Driver.SourceLineCount);
    return true;
}

void CompileLine() {
    uint32_t start = Line.LinePos;
    while (true) {
        const uint32_t errors = Driver.ErrorCount;
        Line.LinePos = CompileStatementAt(start);
        // A fault ends the line: the statements after it may rest on it.
        if (Driver.ErrorCount != errors || PeekChar() != ':') return;
        start = Line.LinePos + 1;
    }
}

void ResetCompileState() {
    Driver = DriverState();
    for (size_t k = 0; k < std::size(kSwitchedSettings); ++k)
        Driver.SwitchedAtStart[k] = Config.*kSwitchedSettings[k];
    Line = CurrentLine();
    Symbols = SymbolState();
    CurrentOperand = CurrentOperandRecord();
    SymbolTable.Clear();
    Literal = LiteralResults();
    Device = DeviceFacts();
    Program = ProgramFacts();
    Asm = AsmState();
    Expr = ExpressionState();
    Stmt = StatementState();
    LibraryNeeded.fill(0);
}

void ResetPass() {
    Driver.SourceLineIndex = 0;
    Driver.CodeList.clear();
    Driver.StringTableLines.clear();
    Driver.AsmAliases.clear();
    Program.HasStringTable = 0;
    Symbols.RamByteCount = 0;
    Driver.ConstList.clear();
    Driver.ConstLineOrigins.clear();
    Driver.ConstListAt.reset();
    Driver.InConstBlock = Driver.HasConstData = 0;
    Program.EeDataCount = 0;
    std::fill(std::begin(Program.EeData), std::end(Program.EeData), 0xFF);
    Asm.CurrentBank = 0;
    Stmt.ProgramSkipPending = Stmt.InInlineBlock = Stmt.AtHandlerEntry = 0;
    Stmt.InlineRegions.clear();
    Stmt.TablePointerLabel.clear();
    Stmt.MacrosWithKvcCodeAtTop.clear();
    ForgetRelativeJumps();
    Asm.InComputedJump = false;
    Program.BootloaderOn = 1;
    // A switch statement changes its setting from its own line on: every
    // pass starts from the values the compile started with, not from what
    // the last switch of the pass before left. Else a later CODE_MODEL
    // LARGE would give the statements before it the large code model.
    for (size_t k = 0; k < std::size(kSwitchedSettings); ++k)
        Config.*kSwitchedSettings[k] = Driver.SwitchedAtStart[k];
    Program.AccessUpper64K = static_cast<uint8_t>(Config.LargeCodeModel);
    for (int r = 0; r < RoutineCount; ++r)
        if (!KeptAcrossPasses(static_cast<Routine>(r))) LibraryNeeded[r] = 0;
    Program.EeDataUsed = 0;
    Program.XtalActualSeen = Program.ConfigSeen = 0;
    // What pass 3 learns of the whole program holds from the start of pass
    // 4: code before the CONFIG block clears the watchdog too, and a label
    // before the inline jump to it already knows of the jump, as does a
    // GOSUB before an inline return. So do the clock (a program has one, at
    // which the chip runs from reset: a delay before XTAL_ACTUAL counts for
    // it too) and the relative branch mode (off once a variable lies in the
    // bank of the work variables), which no reset here touches.
    if (Driver.PassNumber != 4) {
        Program.WatchdogConfigured = 0;
        Stmt.InlineJumpTargets.clear();
        Stmt.InlineLabels.clear();
        Stmt.InlineReturns = 0;
    }
    Program.WatchdogOn = Program.WatchdogConfigured;
    Program.WatchdogOnAtDelay = 0;
    Program.HighIntHandlerUsed = Program.LowIntHandlerUsed = 0;
    Program.NarrowLabels.clear();
    Asm.GlobalLabelCounter = Asm.CompareLabelCounter = Asm.LabelCounter = Asm.StringLabelCounter = 1;
    Line.LinePos = 0;
}

void ClearSymbols() {
    SymbolTable.Clear();
    for (SymbolRecord& s : Symbols.Sym) s = SymbolRecord();
}

// A register value: decimal, or hexadecimal after `$` or 0x (the register
// list holds the declaration file's `$` addresses as 0x); else 0.
static uint32_t RegisterValue(const std::string& text) {
    int value;
    return TryStrToInt(text, value) ? static_cast<uint32_t>(value) : 0;
}

void AddHardwareRegisters() {
    if (Device.HardwareRegisters.empty()) {
        ReportError(1, "Hardware register list empty");
        return;
    }
    Symbols.SymbolCount = 0;
    CurrentOperand.OperandAttr = 0;
    CurrentOperand.OperandType = TypeByte;
    // Every entry of a name has the value of its first: one look-up a
    // register, keyed on views of the list's entries.
    std::unordered_map<std::string_view, uint32_t> firstValue;
    firstValue.reserve(Device.HardwareRegisters.size());
    for (const std::string& entry : Device.HardwareRegisters) {
        const size_t eq = entry.find('=');
        const std::string_view name = std::string_view(entry).substr(0, eq);
        const auto [value, first] = firstValue.try_emplace(name, 0);
        if (first && eq != std::string::npos) value->second = RegisterValue(entry.substr(eq + 1));
        Symbols.NextRamAddress = value->second;
        AddRegisterSymbol(std::string(name), KindRegister);
    }
    Device.WregAddress = AddressOf("WREG");
    if (!FindSymbolAddress("BSR", Device.BsrAddress)) Device.BsrAddress = 0;
}

void DeclareSystemVariables() {
    CurrentOperand.OperandType = TypeByte;
    Symbols.NextRamAddress = Device.OrgRam;
    for (const char* name : kSystemVariableNames) DeclareByteVariable(name);
}

void ReportRomOverflow() {
    AddResultLine("Program exceeds _maxrom code space: " + std::to_string(static_cast<int32_t>(Driver.RomBytesUsed)) +
                  " of " + std::to_string(static_cast<int32_t>(Device.MaxRom)) + " bytes");
}

// A library file that cannot be read back is a failed compile with a
// reason, not a run without a result list file.
bool PrependLibrary() {
    TextList lines;
    if (!LoadTextList(Files.LIBRARY_FILENAME, lines)) {
        if (Driver.ErrorCount == 0) Fail("Cannot read " + Files.LIBRARY_FILENAME);
        return false;
    }
    lines.insert(lines.end(), std::make_move_iterator(Driver.CodeList.begin()),
                 std::make_move_iterator(Driver.CodeList.end()));
    Driver.CodeList = std::move(lines);
    return true;
}

void RemoveEarlierResults() {
    for (const ResultFile& file : kResultFiles) {
        const std::string target = InputWith(file.ext);
        if (FileExists(target) && !IsInput(target)) DeleteFile(target);
    }
}

// A file is not made writable before it is deleted or replaced: Linux
// needs no such step, and through a link it would change
// the mode of whatever file the link names.
std::vector<std::string> MoveResultFiles(bool compiled) {
    RemoveEarlierResults();
    DescribeErrorFile();  // while the assembly source is still the work file
    std::vector<std::string> problems;
    for (const ResultFile& file : kResultFiles) {
        const std::string from = WorkWith(file.workExt), to = InputWith(file.ext);
        if (!FileExists(from)) continue;
        if (file.image && !compiled) {
            DeleteFile(from);
        } else if (IsInput(to)) {
            problems.push_back(NotInPlace(to, "it is the input file"));
        } else if (!RenameFile(from, to)) {
            problems.push_back(NotInPlace(to, std::strerror(errno)));
        }
    }
    DeleteFile(WorkWith(".o"));
    Driver.ResultFilesMoved = 1;
    return problems;
}
