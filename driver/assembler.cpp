#include "driver/assembler.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/hex_image.h"
#include "driver/literals.h"
#include "driver/messenger.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/source_map.h"
#include "driver/symbols.h"
#include "platform/application.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <cstring>

namespace {

const size_t kListingTailLines = 20;

// The adapter's switch for a listing of every line assembled, whatever
// NOLIST or NOEXPAND the source holds.
const char* const kFullListingSwitch = "--full-listing";

// The configured switches, and the full listing's after them when asked
// for, as the diagnostics box shows them.
std::string Switches(AssemblerListing listing) {
    if (listing == AssemblerListing::AsWritten) return Files.MPASM_commandline;
    return Files.MPASM_commandline + " " + kFullListingSwitch;
}

// Why the last run of the assembler did not start.
std::string NotStartedReason;

void ShowBox(const std::string& text, const std::string& caption) {
    if (IdeMessenger.Window() != 0) MessageBoxA(IdeMessenger.Window(), text, caption);
    else ShowMessage(text);
}

// The diagnostics box of `show_dir`: where every file of the run lies.
std::string DiagnosticsText(const std::string& commandLine) {
    std::string args;
    for (int i = 1; i <= ParamCount(); ++i) args += " " + ParamStr(i);
    const std::pair<const char*, const std::string*> names[] = {
        {"BASIC_FILENAME", &Files.BASIC_FILENAME},
        {"INF_FILENAME", &Files.INF_FILENAME},
        {"ERROR_FILENAME", &Files.ERROR_FILENAME},
        {"COMPILER_DIRECTORY", &Files.COMPILER_DIRECTORY},
        {"INCLUDES_DIRECTORY", &Files.INCLUDES_DIRECTORY},
        {"ASM_DIRECTORY", &Files.ASM_DIRECTORY},
        {"ASM_FILENAME", &Files.ASM_FILENAME},
        {"LIBRARY_FILENAME", &Files.LIBRARY_FILENAME},
        {"DEVICE_FILENAME", &Files.DEVICE_FILENAME},
        {"MPASM_exe", &Files.MPASM_exe},
        {"MPASM_commandline", &Files.MPASM_commandline},
        {"MPASM_exe_default", &Files.MPASM_exe_default},
    };
    std::string text = "KVC exe = " + ParamStr(0) + "\r\n";
    text += "KVC =" + args + "\r\n";
    text += "LABELS = " + std::to_string(Symbols.LabelCount) + "\r\n";
    text += "SYMBOLS = " + std::to_string(Symbols.SymbolCount) + "\r\n";
    text += "COMPILER PASS : " + std::to_string(Driver.PassNumber) + "\r\n";
    for (const auto& [name, value] : names) text += std::string(name) + " = " + *value + "\r\n";
    return text + "command_line = " + commandLine;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where a name stands in an error-file line as a word of its own; npos
// when it does not.
size_t WordAt(const std::string& line, const std::string& name) {
    size_t at = line.find(name);
    while (at != std::string::npos && !((at == 0 || IsBlank(line[at - 1])) &&
                                        (at + name.size() == line.size() || IsBlank(line[at + name.size()]))))
        at = line.find(name, at + 1);
    return at;
}

std::string AsmBesideProgram() { return NativePath(ChangeFileExt(Files.BASIC_FILENAME, ".asm")); }

// " (program line n)" for an assembly line that came from a program line,
// else "".
std::string ProgramLineNote(uint32_t asmLine) {
    const int32_t programLine = ProgramLineOfAsmLine(asmLine);
    return programLine >= 0 ? " (program line " + std::to_string(programLine + 1) + ")" : "";
}

// An error-file line that names the work file, which the user never sees,
// names the .asm beside the program instead (where the driver leaves the
// source), and the program line its assembly line came from, where that
// is known.
std::string DescribeAssemblerLine(const std::string& line) {
    const std::string work = ExtractFileName(Files.ASM_FILENAME);
    if (work.empty()) return line;
    const size_t at = WordAt(line, work);
    if (at == std::string::npos) return line;
    size_t pos = at + work.size();
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    uint32_t asmLine = 0;
    for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && asmLine < 100000000; ++pos)
        asmLine = asmLine * 10 + static_cast<uint32_t>(line[pos] - '0');
    std::string described = line;
    described.replace(at, work.size(), AsmBesideProgram());
    return described + ProgramLineNote(asmLine);
}

// An error line of the error file at the shell. The assembler writes
// "Error[code] <file> <line> : <text>", or "Error[code] <text>" for an
// error of no line, and its adapter "Error[code] <file> : <text>" for a
// run that failed as a whole; the work file is the .asm beside the
// program, and that file is named for an error of no file too.
void EchoAssemblerError(const std::string& line) {
    const size_t close = line.find(']');
    if (line.rfind("Error", 0) != 0 || close == std::string::npos) return;
    const size_t start = line.find_first_not_of(" \t", close + 1);
    const std::string rest = start == std::string::npos ? "" : line.substr(start);
    const size_t colon = rest.find(" : ");
    const size_t blank = colon == std::string::npos ? std::string::npos : rest.find_last_of(" \t", colon - 1);
    const std::string number = blank == std::string::npos ? "" : rest.substr(blank + 1, colon - blank - 1);
    if (number.empty() || number.size() > 8 || number.find_first_not_of("0123456789") != std::string::npos) {
        const bool ofTheRun =
            colon != std::string::npos && rest.substr(0, colon) == ExtractFileName(Files.ASM_FILENAME);
        WriteShellError(AsmBesideProgram(), 0, ofTheRun ? rest.substr(colon + 3) : rest);
        return;
    }
    std::string file = rest.substr(0, rest.find_last_not_of(" \t", blank) + 1);
    std::string text = rest.substr(colon + 3);
    const uint32_t asmLine = static_cast<uint32_t>(std::stoul(number));
    if (file == ExtractFileName(Files.ASM_FILENAME)) {
        file = AsmBesideProgram();
        text += ProgramLineNote(asmLine);
    }
    WriteShellError(file, static_cast<int>(asmLine), text);
}

// The configured switches are split by the Windows command-line rules;
// the source's path is one argument as it stands, whatever it holds.
std::vector<std::string> AssemblerArguments(AssemblerListing listing) {
    std::vector<std::string> args = SplitCommandLine(Files.MPASM_commandline);
    if (listing == AssemblerListing::Full) args.push_back(kFullListingSwitch);
    args.push_back(Files.ASM_FILENAME);
    return args;
}

}  // namespace

std::string AssemblerCommandLine(AssemblerListing listing) {
    return " " + Switches(listing) + " \"" + Files.ASM_FILENAME + "\"";
}

int32_t RunAssembler(AssemblerListing listing) {
    Md5Digest before{};
    if (Config.Md5Hash == 1) before = DigestFile(Files.ASM_FILENAME);
    IdeMessenger.Notify(5);
    if (Config.Md5Hash == 1 && DigestFile(Files.ASM_FILENAME) != before)
        ShowBox(Files.ASM_FILENAME + " MD5 mismatch\r\n", "QuillmereKVC - ** ASM FILE MODIFIED **");

    const std::string commandLine = AssemblerCommandLine(listing);
    if (Config.ShowDir == 1) ShowBox(DiagnosticsText(commandLine), ApplicationTitle);
    const ProcessResult run = RunProcess(Files.MPASM_exe, AssemblerArguments(listing));
    if (!run.started)
        NotStartedReason = "Cannot start the assembler " + NativePath(Files.MPASM_exe) + ": " + std::strerror(run.error);
    return run.started ? 1 : 0;
}

const std::string& AssemblerNotStartedReason() { return NotStartedReason; }

void DeleteAssemblerOutputs() {
    for (const char* ext : {".ERR", ".LST", ".HEX", ".COD"}) {
        const std::string path = ChangeFileExt(Files.ASM_FILENAME, ext);
        while (FileExists(path) && DeleteFile(path)) {  // in every letter case
        }
    }
}

int32_t CheckAssemblerErrors() {
    Driver.LoadList.clear();
    const std::string errorFile = ChangeFileExt(Files.ASM_FILENAME, ".ERR");
    if (!FileExists(errorFile)) return 1;
    LoadTextList(errorFile, Driver.LoadList);
    if (Driver.LoadList.empty()) return 1;
    for (const std::string& line : Driver.LoadList)
        if (line.size() >= 2 && UpperCase(line.substr(0, 2)) == "ER") return 2;
    return 0;
}

bool ReadListingSize() {
    Driver.RomBytesUsed = 0;
    const std::string listing = ChangeFileExt(Files.ASM_FILENAME, ".LST");
    // Only the tail counts: the listing is seen in place, not copied.
    MappedFile text;
    if (!FileExists(listing) || !text.Open(NativePath(listing))) return false;
    // One line more than the tail tells whether the listing is longer.
    const LineViews lines = LastLines(text.Text(), kListingTailLines + 1);
    if (lines.size() <= kListingTailLines) return true;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string upper = UpperCase(std::string(lines[i]));
        if (upper.find("PROGRAM MEMORY BYTES USED") == std::string::npos) continue;
        Line.LineText = Line.LineTextOrig = Line.GivenText = upper;  // scanned untrimmed
        Line.LineLen = static_cast<uint32_t>(upper.size());
        // The scan starts two characters after the colon (at the second
        // character when there is none), where the front end's lines put
        // the first operand.
        size_t colon = upper.find(':');
        Line.LinePos = colon == std::string::npos ? 1 : static_cast<uint32_t>(colon + 2);
        GetName();
        Driver.RomBytesUsed = ParseNumber(Line.TokenText);
        break;
    }
    return true;
}

// The listing counts the data EEPROM's bytes, in whole words, however the
// program placed them (EDATA or an ORG there): the image tells how many.
bool CountProgramBytes() {
    ReadListingSize();
    MappedFile hex;
    hex.Open(NativePath(ChangeFileExt(Files.ASM_FILENAME, ".HEX")));
    uint32_t eeprom =
        HexBytesWithin(ReadHexSpans(SplitLines(hex.Text())), Device.EepromStart, uint64_t{Device.EepromStart} + Device.EepromSize);
    eeprom += eeprom % 2;
    Driver.RomBytesUsed -= eeprom;
    return true;
}

void DescribeErrorFile() {
    const std::string errorFile = ChangeFileExt(Files.ASM_FILENAME, ".ERR");
    TextList lines;
    if (!FileExists(errorFile) || !LoadTextList(errorFile, lines)) return;
    for (std::string& line : lines) line = DescribeAssemblerLine(line);
    SaveTextList(errorFile, lines);
}

bool WriteAssemblerErrors() {
    ProcessMessages();
    if (Driver.AssemblerFailed != 1 || CheckAssemblerErrors() == 1) return false;
    TextList lines{"ASSEMBLER ERRORS"};
    for (size_t i = 1; i < Driver.LoadList.size(); ++i) {
        lines.push_back(DescribeAssemblerLine(Driver.LoadList[i]));
        EchoAssemblerError(Driver.LoadList[i]);
    }
    lines.push_back("ASSEMBLER ERRORS.");
    SaveTextList(ChangeFileExt(Files.BASIC_FILENAME, ".QRE"), lines, "\r\n");
    return true;
}
