#include "driver/assembler.h"

#include "driver/driver_state.h"
#include "driver/literals.h"
#include "driver/messenger.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/source_map.h"
#include "driver/symbols.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace {

const size_t kListingTailLines = 20;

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

// An error-file line that names the work file, which the user never sees,
// names the .asm beside the program instead (where the driver leaves the
// source), and the program line its assembly line came from, where that
// is known.
std::string DescribeAssemblerLine(const std::string& line) {
    const std::string work = ExtractFileName(Files.ASM_FILENAME);
    if (work.empty()) return line;
    size_t at = line.find(work);
    while (at != std::string::npos && !((at == 0 || IsBlank(line[at - 1])) &&
                                        (at + work.size() == line.size() || IsBlank(line[at + work.size()]))))
        at = line.find(work, at + 1);
    if (at == std::string::npos) return line;
    size_t pos = at + work.size();
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    uint32_t asmLine = 0;
    for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && asmLine < 100000000; ++pos)
        asmLine = asmLine * 10 + static_cast<uint32_t>(line[pos] - '0');
    std::string described = line;
    described.replace(at, work.size(), NativePath(ChangeFileExt(Files.BASIC_FILENAME, ".asm")));
    const int32_t programLine = ProgramLineOfAsmLine(asmLine);
    if (programLine >= 0) described += " (program line " + std::to_string(programLine + 1) + ")";
    return described;
}

// The configured switches are split by the Windows command-line rules;
// the source's path is one argument as it stands, whatever it holds.
std::vector<std::string> AssemblerArguments() {
    std::vector<std::string> args = SplitCommandLine(Files.MPASM_commandline);
    args.push_back(Files.ASM_FILENAME);
    return args;
}

}  // namespace

std::string AssemblerCommandLine() {
    return " " + Files.MPASM_commandline + " \"" + Files.ASM_FILENAME + "\"";
}

int32_t RunAssembler() {
    Md5Digest before{};
    if (Config.Md5Hash == 1) before = DigestFile(Files.ASM_FILENAME);
    IdeMessenger.Notify(5);
    if (Config.Md5Hash == 1 && DigestFile(Files.ASM_FILENAME) != before)
        ShowBox(Files.ASM_FILENAME + " MD5 mismatch\r\n", "QuillmereKVC - ** ASM FILE MODIFIED **");

    const std::string commandLine = AssemblerCommandLine();
    if (Config.ShowDir == 1) ShowBox(DiagnosticsText(commandLine), ApplicationTitle);
    if (!FileExists(Files.MPASM_exe)) return 0;
    return RunProcess(Files.MPASM_exe, AssemblerArguments()).started ? 1 : 0;
}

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
    // Only the tail counts: the listing's lines are looked at, not copied.
    std::string text;
    if (!FileExists(listing) || !ReadWholeFile(listing, text)) return false;
    // One line more than the tail tells whether the listing is longer.
    const LineViews lines = LastLines(text, kListingTailLines + 1);
    if (lines.size() <= kListingTailLines) return true;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string upper = UpperCase(std::string(lines[i]));
        if (upper.find("PROGRAM MEMORY BYTES USED") == std::string::npos) continue;
        Line.LineText = Line.LineTextOrig = upper;  // scanned untrimmed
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

bool CountProgramBytes() {
    ReadListingSize();
    if (Program.EeDataCount % 2) ++Program.EeDataCount;
    Driver.RomBytesUsed -= Program.EeDataCount;
    return true;
}

int32_t WriteAssemblerErrors() {
    ProcessMessages();
    if (Driver.AssemblerFailed != 1 || CheckAssemblerErrors() == 1) return 0;
    TextList lines{"ASSEMBLER ERRORS"};
    for (size_t i = 1; i < Driver.LoadList.size(); ++i) lines.push_back(DescribeAssemblerLine(Driver.LoadList[i]));
    lines.push_back("ASSEMBLER ERRORS.");
    SaveTextList(ChangeFileExt(Files.BASIC_FILENAME, ".QRE"), lines, "\r\n");
    return 0;
}
