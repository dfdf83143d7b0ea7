#include "statements/config_block.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "platform/text_list.h"
#include "statements/line_reader.h"

#include <algorithm>
#include <vector>

namespace {

// The NAME of NAME=VALUE; empty without '='.
std::string SettingName(const std::string& setting) {
    const size_t eq = setting.find('=');
    return eq == std::string::npos ? "" : setting.substr(0, eq);
}

// NAME=VALUE as the CONFIG directive writes it: NAME = VALUE.
std::string SettingText(std::string setting) {
    const size_t eq = setting.find('=');
    if (eq != std::string::npos) setting.replace(eq, 1, " = ");
    return setting;
}

// The settings of one line, NAME=VALUE each.
std::vector<std::string> SplitSettings(const std::string& settings) {
    std::vector<std::string> parts;
    for (size_t start = 0; start <= settings.size();) {
        size_t end = settings.find(',', start);
        if (end == std::string::npos) end = settings.size();
        parts.push_back(settings.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A setting the device does not have would only fail in the assembler, far
// from its line; it is reported here. A line may hold several settings,
// separated by commas.
void CheckSettings(const std::string& settings) {
    for (const std::string& setting : SplitSettings(settings)) {
        const size_t eq = setting.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == setting.size()) {
            ReportError(1, "Configuration setting must read NAME = VALUE: " + setting);
            continue;
        }
        if (Device.ConfigOptions.empty()) continue;  // the device file lists none
        const std::string name = setting.substr(0, eq), value = setting.substr(eq + 1);
        const auto known = Device.ConfigOptions.find(name);
        if (known == Device.ConfigOptions.end())
            ReportError(1, "Configuration setting " + name + " is not available on the " + Device.DeviceName);
        else if (std::find(known->second.begin(), known->second.end(), value) == known->second.end())
            ReportError(1, "Configuration setting " + name + " has no value " + value + " on the " +
                               Device.DeviceName);
    }
}

// A setting given again, in any block of the program: the assembler
// refuses two on one line, and of two lines one would lose silently.
bool GivenBefore(const std::string& setting, const std::vector<std::string>& earlier) {
    const std::string name = SettingName(setting);
    for (const std::string& entry : earlier) {
        for (const std::string& before : SplitSettings(entry)) {
            if (name.empty() || SettingName(before) != name) continue;
            ReportError(1, "Configuration setting " + name + " given twice (" + SettingText(before) + ", then " +
                               SettingText(setting) + "): keep one");
            return true;
        }
    }
    return false;
}

// `CONFIG OSC = HS` becomes OSC=HS, whatever blanks and tabs it has.
void AddSetting(std::string setting) {
    const size_t word = setting.find("CONFIG");
    if (word != std::string::npos) setting.erase(word, 6);
    std::erase_if(setting, [](char c) { return c == ' ' || c == '\t'; });
    CheckSettings(setting);
    std::vector<std::string> seen(Driver.ConfigList.begin(), Driver.ConfigList.end());
    for (const std::string& one : SplitSettings(setting)) {
        if (GivenBefore(one, seen)) return;
        seen.push_back(one);
    }
    Driver.ConfigList.push_back(setting);
}

// The watchdog runs unless its setting, the last one given, switches it
// off: devices name it WDT or WDTEN, and every value but OFF (ON, NOSLP,
// SWDTDIS, SWON) can leave it running.
bool SettingsEnableWatchdog() {
    bool on = false;
    for (const std::string& entry : Driver.ConfigList) {
        for (const std::string& setting : SplitSettings(entry)) {
            const std::string name = SettingName(setting);
            if (name == "WDT" || name == "WDTEN") on = setting.substr(name.size() + 1) != "OFF";
        }
    }
    return on;
}

}  // namespace

// Pass 3 reads the block as pass 4 does, so that its errors stop the
// compile and the watchdog is known before pass 4 writes any code; only the
// settings collected in pass 4 are written.
void CollectConfig() {
    const int32_t configLine = Line.LineNumber;
    RefuseTextAfterBlockWord("CONFIG");
    struct SettingLine {
        int32_t lineNumber;
        std::string text;  // trimmed, letters as written
    };
    std::vector<SettingLine> lines;
    bool ended = false;
    for (++Driver.SourceLineIndex; !ended && Driver.SourceLineIndex < Driver.SourceLineCount;
         ++Driver.SourceLineIndex) {
        if (!FetchLine()) continue;
        // The settings of the line, each a statement of its own; its
        // comments are none.
        for (uint32_t at = 0; at < Line.TextLen;) {
            const StatementParts parts = ReadStatementParts(at);
            Line.LinePos = parts.end;
            at = Line.At(parts.end) == ':' ? parts.end + 1 : Line.TextLen;
            if (parts.IsComment() || parts.Empty()) continue;
            // Only ENDCONFIG as written ends the block: `endconfig` is
            // refused, where the block would otherwise run on to the
            // program's end.
            const std::string text = LineTextBetween(parts.wordAt, parts.operandsEnd);
            if (text != "ENDCONFIG" && UpperCase(text) == "ENDCONFIG")
                ReportError(1, text + " does not end the block: block ends are written in upper case (ENDCONFIG)");
            ended = UpperCase(text) == "ENDCONFIG";
            if (ended) break;
            lines.push_back({Line.LineNumber, text});
        }
    }
    // The pass loop steps past the last line read.
    --Driver.SourceLineIndex;
    const int32_t lastLine = Line.LineNumber;
    if (!ended) {
        // Without its end the block would swallow the rest of the program.
        Line.LineNumber = configLine;
        ReportError(1, "ENDCONFIG missing");
        return;
    }
    // A later block adds its settings to those of the blocks before it.
    if (!Program.ConfigSeen) Driver.ConfigList.clear();
    Program.ConfigSeen = 1;
    for (const SettingLine& line : lines) {
        Line.LineNumber = line.lineNumber;  // for the errors of the setting
        const std::string setting = UpperCase(line.text);
        if (setting != "ENDCONFIG") AddSetting(setting);  // endconfig is no setting either
    }
    Program.WatchdogConfigured = SettingsEnableWatchdog() ? 1 : 0;
    if (Program.WatchdogConfigured) Program.WatchdogOn = 1;
    Line.LineNumber = lastLine;
}

void EmitConfig() {
    for (const std::string& setting : Driver.ConfigList) EmitLine(" CONFIG " + SettingText(setting));
    Driver.ConfigList.clear();
}
