#include "driver/device.h"

#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <unordered_map>

DeviceFacts Device;

namespace {

const char* const kDatabaseName = "8bit_device.info";
const char* const kPartInfoMarker = "<PART_INFO_TYPE>";
const size_t kAccessRamField = 10;
const size_t kAccessSfrField = 11;

// The header keys of the declaration file and the fact each one sets. The
// companion file's sizes win over the file's; the first org_ram counts.
struct HeaderKey {
    const char* name;
    void (*apply)(uint32_t value);
};

const HeaderKey kHeaderKeys[] = {
    {"_maxrom", [](uint32_t v) { if (Device.MaxRom == 0) Device.MaxRom = v; }},
    {"_maxram", [](uint32_t v) { if (Device.MaxRam == 0) Device.MaxRam = v; }},
    {"_accessbank_start", [](uint32_t v) { Device.AccessRamStart = v; }},
    {"_accessbank_end", [](uint32_t v) { Device.AccessRamEnd = v; }},
    {"_access_sfr_start", [](uint32_t v) { Device.AccessSfrStart = v; }},
    {"_access_sfr_end", [](uint32_t v) { Device.AccessSfrEnd = v; }},
    {"_accessbank", [](uint32_t v) { Device.AccessBankValue = v; }},
    {"org_ram",
     [](uint32_t v) {
         if (Device.OrgRamSeen) return;
         Device.OrgRam = v;
         Device.OrgRamSeen = true;
     }},
    {"_eeprom", [](uint32_t v) { Device.EepromSize = v; }},
    {"_eeprom_start", [](uint32_t v) { Device.EepromStart = v; }},
    {"_config", [](uint32_t v) { Device.ConfigSize = v; }},
    {"_config_start", [](uint32_t v) { Device.ConfigStart = v; }},
    {"_idlocs", [](uint32_t v) { Device.IdSize = v; }},
    {"_idlocs_start", [](uint32_t v) { Device.IdStart = v; }},
    {"_eepgd", [](uint32_t v) { Device.EepgdBit = v; }},
    {"_nvmen", [](uint32_t v) { Device.NvmenBit = v; }},
    {"_nvmcon", [](uint32_t v) { Device.NvmKind = v; }},
    {"_xv18", [](uint32_t v) { Device.Is18XvCore = v != 0; }},
    {"_ram_run_start", [](uint32_t v) { Device.RamRuns.push_back({v, v}); }},
    {"_ram_run_end", [](uint32_t v) { if (!Device.RamRuns.empty()) Device.RamRuns.back().second = v; }},
};

bool IsHeaderKeyword(const std::string& word) {
    return word == "#const" || word == "#variable" || word == "#option" || word == "#define";
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Device data that cannot be used ends the compile with a reason.
void DeviceDataError(const std::string& text) { ReportError(0, text); }

// The program's first DEVICE statement names the device; only the first word
// of a line counts.
void FindDeviceStatement() {
    Device.DeviceStatementLine = -1;
    for (Driver.SourceLineIndex = 0; Driver.SourceLineIndex < Driver.SourceLineCount; ++Driver.SourceLineIndex) {
        if (!FetchLine()) continue;
        Line.LinePos = 0;
        GetName();
        if (UpperCase(Line.TokenText) != "DEVICE") continue;
        Device.DeviceStatementLine = Line.LineNumber;
        // An overlong name keeps the default device; pass 1 reports it.
        if (ReadDeviceName()) Device.DeviceName = Line.TokenText;
        break;
    }
    Driver.SourceLineIndex = 0;
}

// A line of the declaration file as the scanner's current line, unchanged.
void SetDeviceLine(const std::string& text) {
    Line.LineText = Line.LineTextOrig = Line.GivenText = text;
    Line.LineLen = static_cast<uint32_t>(text.size());
    Line.LinePos = 0;
}

// Every reader of the declaration file takes its lines without their outer
// blanks: they are trimmed once, in place, as the file is loaded.
void TrimEachLine(TextList& file) {
    for (std::string& line : file) {
        const std::string_view kept = TrimView(line);
        const size_t first = static_cast<size_t>(kept.data() - line.data());
        line.erase(first + kept.size()).erase(0, first);
    }
}

bool IsSkippedLine(std::string_view line) { return line.empty() || IsCommentStart(line[0]); }

void ReadHeaderConstants(const TextList& file) {
    for (const std::string& line : file) {
        if (IsSkippedLine(line)) continue;
        SetDeviceLine(line);
        std::string word1, word2;
        const uint32_t value = ParseDeviceConstant(word1, word2);
        if (word1 == "public") return;
        if (!IsHeaderKeyword(word1)) continue;
        if (word2 == "_asm_include") {
            Config.AsmIncludeName = SettingsPath(Line.TokenText);
            continue;
        }
        for (const HeaderKey& key : kHeaderKeys)
            if (word2 == key.name) key.apply(value);
    }
}

std::string RemoveBlanks(std::string_view text) {
    std::string result(text);
    result.erase(std::remove(result.begin(), result.end(), ' '), result.end());
    return result;
}

void ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

// With create_lh, TMR1L=0xFCE followed by TMR1H=0xFCF also gives TMR1LH,
// the pair's alias at the address of its H register, between the two.
void AddLowHighAlias(const std::string& entry) {
    if (Device.HardwareRegisters.empty()) return;
    const std::string& last = Device.HardwareRegisters.back();
    size_t high = entry.find("H="), low = last.find("L=");
    if (high == std::string::npos || low == std::string::npos) return;
    if (last.substr(0, low) != entry.substr(0, high)) return;
    std::string alias = entry;
    ReplaceFirst(alias, "H=", "LH=");
    Device.HardwareRegisters.push_back(alias);
}

// The register declarations: `NAME as byte absolute $ADDR`, up to a public
// declaration of variables or configuration.
void ReadRegisters(const TextList& file) {
    Device.HardwareRegisters.clear();
    for (const std::string& line : file) {
        if (IsSkippedLine(line) || line[0] == '#' || line.rfind("module", 0) == 0) continue;
        if (line.rfind("public", 0) == 0) {
            if (Contains(line, "system")) continue;
            if (Contains(line, "dim") || Contains(line, "config") || Contains(line, "bits")) return;
        }
        std::string entry = RemoveBlanks(line);
        const size_t as = entry.find("asbyteabsolute");
        if (as == std::string::npos) continue;
        entry.replace(as, std::strlen("asbyteabsolute"), "=");
        if (const size_t dollar = entry.find('$'); dollar != std::string::npos) entry.replace(dollar, 1, "0x");
        if (const size_t end = entry.find_first_of(",'*/{}"); end != std::string::npos) entry.erase(end);
        if (Config.CreateLh == 1) AddLowHighAlias(entry);
        Device.HardwareRegisters.push_back(entry);
    }
}

// The lines of a `public <word>` section after the registers, up to the
// next public or end line: views of the file's lines.
std::vector<std::string_view> SectionLines(const TextList& file, const char* word) {
    std::vector<std::string_view> lines;
    bool inSection = false;
    for (const std::string& line : file) {
        if (IsSkippedLine(line)) continue;
        const bool sectionLine = line.rfind("public", 0) == 0 || line.rfind("end", 0) == 0;
        if (!inSection) {
            inSection = line.rfind("public", 0) == 0 && Contains(line, word);
            continue;
        }
        if (sectionLine) break;
        lines.push_back(line);
    }
    return lines;
}

// The `public config` section: `NAME = V1, V2, ...` lines.
void ReadConfigOptions(const TextList& file) {
    Device.ConfigOptions.clear();
    for (const std::string_view line : SectionLines(file, "config")) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::vector<std::string>& values = Device.ConfigOptions[UpperCase(RemoveBlanks(line.substr(0, eq)))];
        const std::string_view rest = line.substr(eq + 1);
        for (size_t start = 0; start <= rest.size();) {
            size_t comma = rest.find(',', start);
            if (comma == std::string::npos) comma = rest.size();
            const std::string value = UpperCase(RemoveBlanks(rest.substr(start, comma - start)));
            if (!value.empty()) values.push_back(value);
            start = comma + 1;
        }
    }
}

// The `public bits` section: `NAME = bit` lines.
void ReadBitNames(const TextList& file) {
    Device.BitNames.clear();
    const std::vector<std::string_view> lines = SectionLines(file, "bits");
    Device.BitNames.reserve(lines.size());
    for (const std::string_view line : lines) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        int64_t bit;
        if (TryStrToInt64(RemoveBlanks(line.substr(eq + 1)), bit) && bit >= 0 && bit < 8)
            Device.BitNames.emplace(UpperCase(RemoveBlanks(line.substr(0, eq))), static_cast<uint8_t>(bit));
    }
}

// ASL_REG.INC: one `NAME EQU value` line per register, with the value of the
// first register of that name.
void WriteRegisterFile() {
    // The first value of every name, found in one walk: looking each name up
    // in the list made this quadratic in the device's registers.
    // The map holds views of the list's entries.
    std::unordered_map<std::string_view, std::string_view> firstValue;
    firstValue.reserve(Device.HardwareRegisters.size());
    for (const std::string_view entry : Device.HardwareRegisters) {
        const size_t eq = entry.find('=');
        if (eq != std::string_view::npos) firstValue.try_emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
    TextList lines;
    lines.reserve(Device.HardwareRegisters.size());
    for (const std::string_view entry : Device.HardwareRegisters) {
        const std::string_view name = entry.substr(0, entry.find('='));
        const auto value = firstValue.find(name);
        std::string line(name);
        line += " EQU ";
        if (value != firstValue.end()) line += value->second;
        lines.push_back(std::move(line));
    }
    if (!SaveTextList(Files.REGISTER_FILENAME, lines, "\r\n"))
        DeviceDataError("Cannot write the register include file " + Files.REGISTER_FILENAME);
}

// The fields of a database line, split the way a comma list is read: commas
// and blanks separate fields, a field in double quotes is taken whole, an
// empty field between two commas counts and so does one after a last comma.
std::vector<std::string> SplitFields(const std::string& text) {
    auto blank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    std::vector<std::string> fields;
    size_t i = 0, n = text.size();
    while (i < n && blank(text[i])) ++i;
    while (i < n) {
        std::string field;
        if (text[i] == '"') {
            for (++i; i < n; ++i) {
                if (text[i] != '"') field += text[i];
                else if (i + 1 < n && text[i + 1] == '"') field += text[++i];
                else {
                    ++i;
                    break;
                }
            }
        } else {
            while (i < n && !blank(text[i]) && text[i] != ',') field += text[i++];
        }
        fields.push_back(field);
        while (i < n && blank(text[i])) ++i;
        if (i < n && text[i] == ',') {
            if (++i == n) fields.emplace_back();
            while (i < n && blank(text[i])) ++i;
        }
    }
    return fields;
}

std::optional<uint32_t> HexNumber(const std::string& text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

// `first-last` in hexadecimal.
bool ReadRange(const std::string& field, uint32_t& first, uint32_t& last) {
    size_t dash = field.find('-');
    if (dash == std::string::npos) return false;
    auto a = HexNumber(field.substr(0, dash)), b = HexNumber(field.substr(dash + 1));
    if (!a || !b) return false;
    first = *a;
    last = *b;
    return true;
}

// False, with the reason, when the line does not hold both ranges.
bool ApplyDatabaseLine(const std::string& line, std::string& why) {
    std::string text;
    for (char c : line)
        if (c != '<') text += c == '>' ? ',' : c;
    const std::vector<std::string> fields = SplitFields(text);
    if (fields.size() <= kAccessSfrField) {
        why = "has " + std::to_string(fields.size()) + " fields, not at least 12";
        return false;
    }
    uint32_t ramStart, ramEnd, sfrStart, sfrEnd;
    if (!ReadRange(fields[kAccessRamField], ramStart, ramEnd)) {
        why = "has no access RAM range in field 10: " + fields[kAccessRamField];
        return false;
    }
    if (!ReadRange(fields[kAccessSfrField], sfrStart, sfrEnd)) {
        why = "has no access SFR range in field 11: " + fields[kAccessSfrField];
        return false;
    }
    Device.AccessRamStart = ramStart;
    Device.AccessRamEnd = ramEnd;
    Device.AccessSfrStart = sfrStart;
    Device.AccessSfrEnd = sfrEnd;
    Device.OrgRam = ramStart;
    Device.AccessBankValue = ramStart >> 8;
    return true;
}

}  // namespace

bool ReadDeviceName() {
    if (PeekChar() == '=') ++Line.LinePos;
    GetName();
    return Line.TokenText.size() <= kMaxDeviceNameLength;
}

uint32_t ParseDeviceConstant(std::string& word1, std::string& word2) {
    Line.LinePos = 0;
    GetName();
    word1 = Line.TokenText;
    GetName();
    word2 = Line.TokenText;
    const char next = PeekChar();
    ++Line.LinePos;
    if (next != '=') {
        Line.TokenText.clear();
        return 0;
    }
    GetName();
    int value;
    return TryStrToInt(Line.TokenText, value) ? static_cast<uint32_t>(value) : 0;
}

void ReadDeviceDatabase() {
    const std::string path = ExtractFileDir(Files.MPASM_exe) + PathDelimiter + kDatabaseName;
    TextList lines;
    if (!FileExists(path) || !LoadTextList(path, lines)) {
        DeviceDataError("Device database " + path + " not found");
        return;
    }
    for (const std::string& line : lines) {
        if (!Contains(line, kPartInfoMarker) || !Contains(line, Device.DeviceName.c_str())) continue;
        std::string why;
        if (!ApplyDatabaseLine(line, why)) {
            DeviceDataError("Device database " + path + ": the line of " + Device.DeviceName + " " + why);
            return;
        }
    }
}

bool IsRegisterAddress(uint32_t address) {
    for (const std::string& entry : Device.HardwareRegisters) {
        const size_t eq = entry.find('=');
        int value;
        if (eq != std::string::npos && TryStrToInt(entry.substr(eq + 1), value) &&
            static_cast<uint32_t>(value) == address)
            return true;
    }
    return false;
}

bool IsPartName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ReadDeviceFile() {
    Device.DeviceName = "18F4520";
    FindDeviceStatement();
    // The name becomes part of a path: only a part name may, never one that
    // leads out of the includes directory.
    if (!IsPartName(Device.DeviceName)) {
        Files.DEVICE_FILENAME.clear();
        return false;
    }
    Files.DEVICE_FILENAME = Files.INCLUDES_DIRECTORY + Device.DeviceName + ".BAS";
    // With use_inf the registers come from the companion file and no
    // register include file is written, with or without a declaration
    // file: the library would include a missing file.
    if (Config.UseInf == 1 && Config.UseAslInc == 1 && !FileExists(Files.REGISTER_FILENAME))
        DeviceDataError("use_inf=1 writes no register include file " + Files.REGISTER_FILENAME +
                        ", which use_asl_inc=1 needs: set use_asl_inc=0");
    if (!FileExists(Files.DEVICE_FILENAME)) return false;
    TextList file;
    LoadTextList(Files.DEVICE_FILENAME, file);
    TrimEachLine(file);
    Device.EepgdBit = Device.NvmenBit = 7;

    ReadHeaderConstants(file);
    ReadConfigOptions(file);
    ReadBitNames(file);
    if (!Device.OrgRamSeen) ReadDeviceDatabase();
    if (Config.UseInf == 1) return true;  // the registers came from the companion file
    ReadRegisters(file);
    WriteRegisterFile();
    return true;
}

// The file's path as the system writes it: `/` separators, none doubled.
static std::string ShownPath(const std::string& path) {
    std::string shown = NativePath(path);
    shown.erase(std::unique(shown.begin(), shown.end(), [](char a, char b) { return a == '/' && b == '/'; }),
                shown.end());
    return shown;
}

void ReportUnknownDevice() {
    const std::string why = IsPartName(Device.DeviceName) ? "no declaration file " + ShownPath(Files.DEVICE_FILENAME)
                                                          : std::string("a device name has only letters and digits");
    const std::string text = "Unknown device " + Device.DeviceName + ": " + why;
    if (Device.DeviceStatementLine < 0) {
        ReportError(0, text);
        return;
    }
    Line.LineNumber = Device.DeviceStatementLine;
    ReportError(1, text);
}

void SetDeviceDefaults() { Device.ClockHz = 4000000; }
