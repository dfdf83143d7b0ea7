#include "driver/input.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstring>

static bool Fail(std::string* problem, const std::string& why) {
    if (problem) *problem = why;
    return false;
}

// A directory, a FIFO or a device where a file is expected is never read:
// the read would fail, block or never end. It is named for what it is.
static bool FailNonRegular(const std::string& path, std::string* problem) {
    const std::string kind = NonRegularKind(path);
    return Fail(problem, "Cannot read " + path + ": it is " + kind +
                             (kind == "a directory" ? "" : ", not a regular file"));
}

// The line (from 0) of the first NUL byte of the text, or -1: the lines
// end there, and the program's text after it would be lost unseen.
static int64_t LineOfFirstNul(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return -1;
    const std::string_view before = text.substr(0, nul);
    const auto lines = static_cast<int64_t>(SplitLines(before).size());
    const bool lineStarts = before.empty() || before.back() == '\n' || before.back() == '\r';
    return lineStarts ? lines : lines - 1;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* problem) {
    if (!NonRegularKind(path).empty()) return FailNonRegular(path, problem);
    if (!FileExists(path)) return Fail(problem, "No such file: " + path);
    if (!ReadWholeFile(path, bytes)) return Fail(problem, "Cannot read " + path + ": " + std::strerror(errno));
    return true;
}

bool LoadTextFile(const std::string& path, TextList& list, std::string* problem, int64_t* nulLine) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, problem)) return false;
    std::string why;
    // A whole file without the mark is most likely plain text where the
    // packed form is expected.
    const bool marked = bytes.size() >= 4;
    if (Config.ImcDecode && !OpenImcContainer(bytes, why))
        return Fail(problem, path + " " + why + (marked ? ": a plain-text file is packed with imc_pack" : ""));
    if (nulLine) *nulLine = LineOfFirstNul(bytes);
    SetTextFromBuffer(list, bytes.data(), bytes.size());
    return true;
}

// A line that is only a comment (`'`, `;`, REM or REMARK first) is carried
// into the assembly as a comment, never compiled.
static bool IsCommentLine(std::string_view line) {
    line = TrimView(line);
    if (line.empty()) return false;
    if (line[0] == '\'' || line[0] == ';') return true;
    size_t word = 0;
    while (word < line.size() && (IsNameChar(line[word]) || line[word] == '.' || line[word] == '#')) ++word;
    // REM: is a label.
    if (word < line.size() && line[word] == ':') return false;
    const std::string first = UpperCase(std::string(line.substr(0, word)));
    return first == "REM" || first == "REMARK";
}

// The line buffers hold kLineBufferSize bytes with their terminator. A
// comment line's length does not matter: no statement is read from it,
// its text goes into the assembly whole.
static void ReportOverlongLines() {
    for (uint32_t i = 0; i < Driver.SourceLines.size(); ++i) {
        size_t length = Driver.SourceLines[i].size();
        if (length < kLineBufferSize || IsCommentLine(Driver.SourceLines[i])) continue;
        Line.LineNumber = static_cast<int32_t>(i);
        ReportError(1, "Line too long: " + std::to_string(length) + " characters, at most " +
                           std::to_string(kLineBufferSize - 1) + " are allowed");
    }
}

bool LoadSource(std::string* problem) {
    if (!NonRegularKind(Files.BASIC_FILENAME).empty()) return FailNonRegular(Files.BASIC_FILENAME, problem);
    if (!FileExists(Files.BASIC_FILENAME)) return Fail(problem, "No such file: " + Files.BASIC_FILENAME);
    Driver.SourceLines.clear();
    Driver.LoadList.clear();
    Driver.SourceLineCount = 0;
    Line.LineNumber = 0;
    int64_t nulLine = -1;
    if (!LoadTextFile(Files.BASIC_FILENAME, Driver.LoadList, problem, &nulLine)) return false;
    // An editor's UTF-8 byte-order mark is no text of the program.
    if (!Driver.LoadList.empty() && Driver.LoadList.front().starts_with("\xEF\xBB\xBF"))
        Driver.LoadList.front().erase(0, 3);
    Driver.LoadList.push_back("");
    if (Config.ImcGen) SaveTextList(ChangeFileExt(Files.BASIC_FILENAME, ".imcgen"), Driver.LoadList, "\r\n");
    // The lines lose their trailing blanks in place, and the loaded list
    // becomes the program's without a copy of its lines.
    for (std::string& line : Driver.LoadList) line.resize(TrimRightView(line).size());
    Driver.SourceLines.swap(Driver.LoadList);
    Driver.SourceLineCount = static_cast<uint32_t>(Driver.SourceLines.size());
    Driver.LoadList.clear();
    ReportOverlongLines();
    if (nulLine >= 0) {
        Line.LineNumber = static_cast<int32_t>(nulLine);
        ReportError(1, "NUL character in the line: a program holds text only");
    }
    return true;
}

void LoadInfoLine(int n) {
    const std::string text = n < static_cast<int>(Driver.LoadList.size()) ? Driver.LoadList[n] : "";
    SetCurrentLine(text);
}

// The number after the `=` of line n; false when the line holds none.
static bool ReadInfoNumber(int n, int& value) {
    LoadInfoLine(n);
    GetName();
    PeekChar();
    ++Line.LinePos;
    GetName();
    return TryStrToInt(Line.TokenText, value);
}

int32_t ReadInfoValue(int n) {
    int value;
    return ReadInfoNumber(n, value) ? value : 0;
}

// The front end writes both sizes as numbers: a file without them is cut
// short or garbled (plain text read through the container decodes to
// noise), and compiling on would take the device file's sizes unseen.
static bool ReadInfoSizes(std::string* problem) {
    static const char* const kSizes[] = {"data memory", "program memory"};
    int values[2];
    for (int n = 0; n < 2; ++n)
        if (n >= static_cast<int>(Driver.LoadList.size()) || !ReadInfoNumber(n, values[n]))
            return Fail(problem, Files.INF_FILENAME + " is not a valid companion file: line " +
                                     std::to_string(n + 1) + " gives no " + kSizes[n] + " size");
    Device.MaxRam = static_cast<uint32_t>(values[0]);
    Device.MaxRom = static_cast<uint32_t>(values[1]);
    return true;
}

bool ReadInfoFile(int32_t useInf, std::string* problem) {
    // Found in any letter case, as every file is: named as found.
    Files.INF_FILENAME = NativePath(Files.INF_FILENAME);
    // Only a companion file that is not there at all may be left out.
    if (!NonRegularKind(Files.INF_FILENAME).empty()) return FailNonRegular(Files.INF_FILENAME, problem);
    if (!FileExists(Files.INF_FILENAME)) return false;
    const bool read = LoadTextFile(Files.INF_FILENAME, Driver.LoadList, problem) && ReadInfoSizes(problem);
    if (read && useInf == 1) {
        const size_t lines = Driver.LoadList.size();
        size_t i = 0;
        while (i < lines && Driver.LoadList[i] != "** HARDWARE REGISTERS **") ++i;
        for (++i; i < lines && Driver.LoadList[i] != "** EOF **"; ++i)
            if (!Driver.LoadList[i].empty()) Device.HardwareRegisters.push_back(Driver.LoadList[i]);
    }
    Driver.LoadList.clear();
    return read;
}
