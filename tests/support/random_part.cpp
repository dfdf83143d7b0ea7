#include "support/random_part.h"

#include "support/run_program.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace {

std::string LowerPartName(std::string part) {
    // std::tolower is undefined for a negative char, hence the cast to unsigned char first.
    for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return part;
}

std::ifstream OpenGputilsFile(const std::string& path) {
    std::ifstream in(path);
    // Stopping here keeps a missing file from passing as an empty one, which for a header would
    // mean a part without registers.
    if (!in) throw std::runtime_error("no gputils file " + path);
    return in;
}

// KEY=VALUE of a linker-script line, the value a number (0x... or decimal).
bool LinkerValue(const std::string& line, const std::string& key, uint32_t& value) {
    const size_t at = line.find(key + "=");
    if (at == std::string::npos) return false;
    // Base 0 lets the prefix choose the base, and reading stops at the first character that is no
    // digit, so the rest of the line does no harm.
    value = static_cast<uint32_t>(std::stoul(line.substr(at + key.size() + 1), nullptr, 0));
    return true;
}

std::string LinkerName(const std::string& line) {
    const size_t at = line.find("NAME=");
    if (at == std::string::npos) return "";
    std::istringstream words(line.substr(at + 5));
    std::string name;
    words >> name;
    return name;
}

// The memory sections of the script as used without the extended
// instruction set: #IFDEF blocks are read as not defined (their #ELSE
// part kept).
void ReadLinkerScript(PartMemory& part) {
    std::ifstream in = OpenGputilsFile("/usr/share/gputils/lkr/" + LowerPartName(part.name) + "_g.lkr");
    // A stack, so that #ELSE and #FI act on the innermost block only.
    std::vector<bool> skipping;  // one per open #IFDEF: whether its current part is skipped
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "#IFDEF") skipping.push_back(true);
        else if (word == "#ELSE" && !skipping.empty()) skipping.back() = !skipping.back();
        else if (word == "#FI" && !skipping.empty()) skipping.pop_back();
        // One skipped block at any depth hides the line. The test comes after the directives are
        // handled, so blocks nested inside a skipped one still open and close in step.
        if (std::find(skipping.begin(), skipping.end(), true) != skipping.end()) continue;
        uint32_t start = 0, end = 0;
        if (!LinkerValue(line, "START", start) || !LinkerValue(line, "END", end)) continue;
        const std::string name = LinkerName(line);
        const bool isProtected = line.find("PROTECTED") != std::string::npos;
        // END is the last address of the section, while the map keeps exclusive ends: END=0x5F
        // gives a split of 0x60.
        if (word == "ACCESSBANK" && name == "accessram") part.accessSplit = end + 1;
        if ((word == "DATABANK" || word == "ACCESSBANK") && !isProtected) {
            part.ramEnd = std::max(part.ramEnd, end + 1);
            part.ramRuns.push_back({start, end + 1});
        }
        if (word == "CODEPAGE" && name == "page") part.romSize = end + 1;
        if (word == "CODEPAGE" && name == "config") part.configInFlash = start < 0x200000;
    }
    // Zero still stands for "not found" here, since each of the three is set to an inclusive end
    // plus one.
    if (part.accessSplit == 0 || part.ramEnd == 0 || part.romSize == 0)
        throw std::runtime_error("the linker script of " + part.name + " gives no RAM, access bank or program memory");
    // The sections, some of them given twice, joined into runs.
    std::sort(part.ramRuns.begin(), part.ramRuns.end());
    // In order of start, a section that overlaps or touches the last run extends it: [0, 0x60) and
    // [0x60, 0x100) become [0, 0x100). The maximum keeps a shorter section inside a run from
    // cutting it back. InRam relies on this joining, as it accepts a range only within a single
    // run.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (const auto& section : part.ramRuns) {
        if (!runs.empty() && section.first <= runs.back().second) runs.back().second = std::max(runs.back().second, section.second);
        else runs.push_back(section);
    }
    part.ramRuns = runs;
}

// The parts gpsim does not simulate, and the processor each runs on.
struct StandIn {
    const char* part;
    const char* processor;  // its gpsim name
};
// gpsim models no J part: each runs on a part of its flash size, or of
// 64 KB for a larger one.
const std::map<std::string, StandIn> kSimulatedAs = {{"18F67J60", {"18F4620", "p18f4620"}},
                                                     {"18F26J50", {"18F4620", "p18f4620"}},
                                                     {"18F46J50", {"18F4620", "p18f4620"}},
                                                     {"18F25J10", {"18F4520", "p18f4520"}}};

// NAME EQU H'0FE8' lines.
void ReadPartHeader(PartMemory& part) {
    std::ifstream in = OpenGputilsFile("/usr/share/gputils/header/p" + LowerPartName(part.name) + ".inc");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, equ, value;
        if (!(words >> name >> equ >> value) || equ != "EQU") continue;
        if (value.size() < 4 || value.compare(0, 2, "H'") != 0) continue;
        // Dropping H' leaves 0FE8', and the conversion stops at the closing quote, giving 0xFE8.
        part.registers[name] = static_cast<uint32_t>(std::stoul(value.substr(2), nullptr, 16));
    }
}

// The configuration words of gpasm's processor table: each "Config Word"
// line gives an address, each "Directive" a setting, each "Option" one of
// its values; a setting owns the bits any of its options sets.
void ReadConfigTable(PartMemory& part) {
    std::istringstream table(RunProgram({"gpasm", "-s", "-p", LowerPartName(part.name)}).out);
    uint32_t address = 0;
    size_t settingStart = 0;
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        std::string first, second, equals, value, mark;
        words >> first >> second;
        if (first == "Config" && second == "Word") {
            // The address holds for all the directives that follow, up to the next "Config Word"
            // line.
            address = static_cast<uint32_t>(std::stoul(line.substr(line.find("address = ") + 10), nullptr, 16));
        } else if (first == "Directive:") {
            settingStart = part.configOptions.size();
            // A placeholder with an empty option carries the setting's name until its first option
            // replaces it.
            part.configOptions.push_back({second, "", {address}});
        } else if (first == "Option:" && !part.configOptions.empty() && words >> equals >> value) {
            // An option line without a further word leaves the mark empty, so the option is not
            // the default.
            words >> mark;
            ConfigOption option{part.configOptions.back().setting, second, {address}, mark == "(default)"};
            option.bits.value = static_cast<uint8_t>(std::stoul(value, nullptr, 16));
            if (part.configOptions.back().option.empty()) part.configOptions.back() = option;
            else part.configOptions.push_back(option);
            // An option of value 0 shows none of the setting's bits, so the field is gathered over
            // all options read so far and written back to each. Values 0x00, 0x02 and 0x04 all end
            // with field 0x06.
            uint8_t field = 0;
            for (size_t i = settingStart; i < part.configOptions.size(); ++i) field |= part.configOptions[i].bits.value;
            for (size_t i = settingStart; i < part.configOptions.size(); ++i) part.configOptions[i].bits.field = field;
        }
    }
    // Placeholders still empty belong to settings that listed no usable option.
    std::erase_if(part.configOptions, [](const ConfigOption& o) { return o.option.empty(); });
}

}  // namespace

bool PartMemory::InRam(uint32_t first, uint32_t end) const {
    // Both ends must fit the same run, so a range reaching across a hole is refused even when its
    // first and last bytes are RAM.
    for (const auto& [runFirst, runEnd] : ramRuns)
        if (first >= runFirst && end <= runEnd) return true;
    return false;
}

uint32_t PartMemory::Register(const std::string& name) const {
    const auto it = registers.find(name);
    if (it == registers.end()) throw std::runtime_error(this->name + " has no register " + name);
    return it->second;
}

std::optional<ConfigBits> PartMemory::Config(const std::string& name, const std::string& option) const {
    // The closing underscore keeps an option from matching a longer one that begins with it:
    // _WDT_ON_ does not match _WDT_ONX_2H. What follows it names the byte, here 2H, whose address
    // is looked up as _CONFIG2H.
    const std::string chosen = "_" + name + "_" + option + "_";
    for (const auto& [symbol, mask] : registers) {
        if (!symbol.starts_with(chosen)) continue;
        const std::string byte = symbol.substr(chosen.size());
        const auto config = registers.find("_CONFIG" + byte);
        if (config == registers.end()) continue;
        ConfigBits bits{config->second};
        // Masks 0xFE and 0xFF for two options of one setting give field 0x01, the bits either of
        // them clears. The chosen option's value is then its mask within that field: 0 for the
        // first, 1 for the second.
        for (const auto& [other, otherMask] : registers)
            if (other.starts_with("_" + name + "_") && other.ends_with("_" + byte))
                bits.field |= static_cast<uint8_t>(~otherMask);
        bits.value = static_cast<uint8_t>(mask & bits.field);
        return bits;
    }
    // The map is sorted, so lower_bound lands on the first _CONFIG symbol if there is one. A
    // header that has them is taken as complete, and a setting not found in it does not fall
    // through to gpasm's table.
    const auto fromHeader = registers.lower_bound("_CONFIG");
    if (fromHeader != registers.end() && fromHeader->first.starts_with("_CONFIG")) return std::nullopt;
    for (const ConfigOption& o : configOptions)
        if (o.setting == name && o.option == option) return o.bits;
    return std::nullopt;
}

// The data memory size counts the bytes of RAM, the hole left out.
std::string PartMemory::Companion() const {
    uint32_t ramBytes = 0;
    // With runs [0, 0x100) and [0x200, 0x300) this counts 512 bytes, though ramEnd is 0x300.
    for (const auto& [first, end] : ramRuns) ramBytes += end - first;
    return "MAXRAM=" + std::to_string(ramBytes) + "\nMAXROM=" + std::to_string(romSize) + "\n";
}

const PartMemory& ReadPartMemory(const std::string& name) {
    // The lock is held through the reading, so threads asking for the same part read it once.
    // References returned stay valid as parts are added, because std::map does not move its
    // elements.
    static std::mutex guard;
    static std::map<std::string, PartMemory> read;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = read.find(name);
    if (it != read.end()) return it->second;
    PartMemory part;
    part.name = name;
    ReadLinkerScript(part);
    ReadPartHeader(part);
    ReadConfigTable(part);
    part.simulatedRomSize = part.romSize;
    if (const auto standIn = kSimulatedAs.find(name); standIn != kSimulatedAs.end()) {
        part.simulatedAs = standIn->second.processor;
        PartMemory other;
        other.name = standIn->second.part;
        ReadLinkerScript(other);
        part.simulatedRomSize = other.romSize;
    }
    // Reached only when every reader succeeded: after an exception nothing is stored, and the next
    // call starts over.
    return read.emplace(name, std::move(part)).first->second;
}

const std::vector<std::string>& RandomParts() {
    static const std::vector<std::string> parts = {"18F4520", "18F4550", "18F1320", "18F4620",
                                                   "18F67J60", "18F26J50", "18F25J10"};
    return parts;
}
