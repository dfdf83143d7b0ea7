#include "driver/input.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/ini_file.h"
#include "platform/paths.h"


const uint8_t ImcKeyTable[64] = {
    0x3c, 0x9e, 0x17, 0xa4, 0xd2, 0x6b, 0x58, 0xf0, 0xe1, 0x43, 0x7a, 0x9c, 0x05,
    0xbd, 0x2e, 0x88, 0x61, 0xf4, 0xa7, 0xd3, 0x0c, 0x5b, 0x9e, 0x24, 0x76, 0xe1,
    0xa8, 0xd4, 0x3f, 0x0b, 0x6c, 0x92, 0x75, 0xd8, 0xe3, 0xa1, 0x49, 0x0f, 0xbc,
    0x62, 0x57, 0xe9, 0xd4, 0xa2, 0x13, 0x3c, 0x8f, 0x6e, 0xb7, 0x05, 0x1d, 0xa9,
    0xc4, 0x6e, 0x2f, 0x88, 0x39, 0xa7, 0xd5, 0xc0, 0xe4, 0xb1, 0x72, 0x6f,
};

void ScrambleImc(std::string& payload) {
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(payload[i] ^ ImcKeyTable[(i + 1) % 64]);
}

std::string MakeImcContainer(const std::string& text) {
    std::string payload = text;
    ScrambleImc(payload);
    std::string file;
    for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>((kImcMagic >> shift) & 0xFF);
    return file + payload;
}

static bool Fail(std::string* problem, const std::string& why) {
    if (problem) *problem = why;
    return false;
}

bool LoadTextFile(const std::string& path, TextList& list, std::string* problem) {
    if (!FileExists(path)) return Fail(problem, "No such file: " + path);
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return Fail(problem, "Cannot read " + path);
    if (!Config.ImcDecode) {
        SetTextFromBuffer(list, bytes.data(), bytes.size());
        return true;
    }
    if (bytes.size() < 4) return Fail(problem, path + " is too short for an intermediate-code container");
    uint32_t magic = 0;
    for (int k = 3; k >= 0; --k) magic = (magic << 8) | static_cast<uint8_t>(bytes[k]);
    if (magic != kImcMagic) return Fail(problem, path + " is not an intermediate-code container (wrong magic)");
    bytes.erase(0, 4);
    ScrambleImc(bytes);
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
    if (!FileExists(Files.BASIC_FILENAME)) return Fail(problem, "No such file: " + Files.BASIC_FILENAME);
    Driver.SourceLines.clear();
    Driver.LoadList.clear();
    Driver.SourceLineCount = 0;
    Line.LineNumber = 0;
    if (!LoadTextFile(Files.BASIC_FILENAME, Driver.LoadList, problem)) return false;
    Driver.LoadList.push_back("");
    if (Config.ImcGen) SaveTextList(ChangeFileExt(Files.BASIC_FILENAME, ".imcgen"), Driver.LoadList, "\r\n");
    Driver.SourceLines.reserve(Driver.LoadList.size());
    for (std::string& line : Driver.LoadList) Driver.SourceLines.push_back(TrimRight(std::move(line)));
    Driver.SourceLineCount = static_cast<uint32_t>(Driver.SourceLines.size());
    Driver.LoadList.clear();
    ReportOverlongLines();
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
