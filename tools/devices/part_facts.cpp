#include "tools/devices/part_facts.h"

#include "platform/text_list.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Where the ID locations start on every PIC18 that has them: the
// configuration bytes of most parts lie above, those of the J parts in
// their flash, below.
constexpr uint32_t kIdLocationsStart = 0x200000;

// A number as gputils writes it: H'0F80', 0xF80, or decimal; optionally
// followed by a unit ("32768 bytes").
std::optional<uint32_t> ReadNumber(const std::string& textIn) {
    std::string text = Trim(textIn);
    int base = 10;
    if (text.starts_with("H'") || text.starts_with("h'")) {
        base = 16;
        text = text.substr(2);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text = text.substr(2);
    }
    const char* start = text.c_str();
    char* end;
    unsigned long value = std::strtoul(start, &end, base);
    if (end == start) return std::nullopt;
    return static_cast<uint32_t>(value);
}

// "Key   : value" lines that start in column 1; the configuration words
// below them are indented.
std::map<std::string, std::string> TableFields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ' ') continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        fields.emplace(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return fields;
}

bool NamesPart(const std::string& names, const std::string& part) {
    std::istringstream in(names);
    std::string name;
    while (std::getline(in, name, ','))
        if (Trim(name) == part) return true;
    return false;
}

bool Fail(std::string& why, const std::string& text) {
    why = text;
    return false;
}

// The words of an assembler line before its comment.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find(';')));
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// `KEY=value` of a linker-script line.
std::string Attribute(const std::vector<std::string>& words, const std::string& key) {
    for (const std::string& w : words)
        if (w.starts_with(key + "=")) return w.substr(key.size() + 1);
    return "";
}

// The configuration settings that the header lists in its comments, after
// "are available for this device", one "NAME = VALUE  description" line per
// value, up to the next line of = signs.
void ReadConfigSettings(const std::vector<std::string>& header, PartFacts& facts) {
    bool inList = false;
    for (const std::string& line : header) {
        if (!inList) {
            inList = line.find("are available for this device") != std::string::npos;
            continue;
        }
        if (line.starts_with(";====")) return;
        if (!line.starts_with(";")) continue;
        std::istringstream in(line.substr(1));
        std::string name, equals, value;
        if (!(in >> name >> equals >> value) || equals != "=") continue;
        auto setting = std::find_if(facts.configSettings.begin(), facts.configSettings.end(),
                                    [&](const ConfigSetting& s) { return s.name == name; });
        if (setting == facts.configSettings.end())
            setting = facts.configSettings.insert(setting, ConfigSetting{name, {}});
        setting->values.push_back(value);
    }
}

// "first - last" of the processor table as a start and a size; an absent
// range is size 0.
bool ReadRange(const std::string& text, uint32_t& start, uint32_t& bytes) {
    if (text.empty()) return true;
    const size_t dash = text.find('-');
    const auto first = ReadNumber(text.substr(0, dash));
    const auto last = dash == std::string::npos ? std::nullopt : ReadNumber(text.substr(dash + 1));
    if (!first || !last || *last < *first) return false;
    start = *first;
    bytes = *last - *first + 1;
    return true;
}

// Flash is erased in blocks of 1 KB, so it ends at a whole KB: where the
// configuration words lie in its last block, that block's end; else where
// the code ends.
uint32_t FlashBytes(const PartFacts& facts) {
    constexpr uint32_t kBlock = 1024;
    if (facts.configBytes == 0 || facts.configStart >= kIdLocationsStart) return facts.programBytes;
    const uint32_t end = facts.configStart + facts.configBytes;
    return (end + kBlock - 1) / kBlock * kBlock;
}

bool HasRegister(const PartFacts& facts, const std::string& name) {
    for (const DeviceRegister& r : facts.registers)
        if (r.name == name) return true;
    return false;
}

bool HasBitName(const PartFacts& facts, const std::string& name) {
    for (const auto& bit : facts.bitNames)
        if (bit.first == name) return true;
    return false;
}

}  // namespace

bool ReadProcessorTable(const std::string& gpasmText, const std::string& part, PartFacts& facts,
                        std::string& why) {
    auto fields = TableFields(gpasmText);
    if (!NamesPart(fields["Names"], part)) return Fail(why, "gpasm does not describe it");
    facts.name = UpperCase(part);
    facts.gpasmClass = fields["Class"];
    if (facts.gpasmClass != "PIC16E") return Fail(why, "class " + facts.gpasmClass + " is not PIC18");

    const std::pair<const char*, uint32_t PartFacts::*> numbers[] = {
        {"Program Size", &PartFacts::programBytes},
        {"Bank Size", &PartFacts::bankSize},
        {"Access Split", &PartFacts::accessSplit},
        {"Max. RAM Addr.", &PartFacts::maxRamAddress},
    };
    for (const auto& [key, member] : numbers) {
        auto value = ReadNumber(fields[key]);
        if (!value) return Fail(why, std::string("no ") + key);
        facts.*member = *value;
    }
    if (facts.accessSplit == 0 || facts.accessSplit >= facts.bankSize ||
        facts.maxRamAddress + 1 < facts.bankSize)
        return Fail(why, "no access bank");

    const std::pair<const char*, std::pair<uint32_t PartFacts::*, uint32_t PartFacts::*>> ranges[] = {
        {"EEPROM Range", {&PartFacts::eepromStart, &PartFacts::eepromBytes}},
        {"Config Range", {&PartFacts::configStart, &PartFacts::configBytes}},
        {"Idlocs Range", {&PartFacts::idStart, &PartFacts::idBytes}},
    };
    for (const auto& [key, members] : ranges)
        if (!ReadRange(fields[key], facts.*members.first, facts.*members.second))
            return Fail(why, std::string("bad ") + key + " " + fields[key]);
    facts.flashBytes = FlashBytes(facts);
    facts.headerFile = fields["Header File"];
    facts.linkerScript = fields["Linker Script"];
    if (facts.headerFile.empty()) return Fail(why, "no header file");
    if (facts.linkerScript.empty()) return Fail(why, "no linker script");
    return true;
}

void ReadHeader(const std::vector<std::string>& header, PartFacts& facts) {
    enum { Before, Registers, After } part = Before;
    bool inBits = false;  // within a `;----- <register> Bits ---` section
    for (const std::string& line : header) {
        if (line.starts_with(";----- Register Files")) {
            part = Registers;
            continue;
        }
        if (part == Registers && line.starts_with(";-----")) part = After;
        if (line.starts_with(";-----") || line.starts_with(";=====")) inBits = line.find(" Bits ") != std::string::npos;
        std::vector<std::string> w = Words(line);
        if (w.size() != 3 || w[1] != "EQU") continue;
        auto value = ReadNumber(w[2]);
        if (!value) continue;
        if (part == After && inBits && *value < 8 && !HasBitName(facts, w[0])) facts.bitNames.push_back({w[0], *value});
        if (part == Registers) {
            if (HasRegister(facts, w[0])) continue;
            facts.registers.push_back({w[0], *value});
            if (w[0] == "EECON1") facts.hasEecon1 = true;
        } else if (part == After && w[0] == "EEPGD" && !facts.eepgdBit) {
            facts.eepgdBit = *value;
        } else if (part == After && w[0] == "NVMEN" && !facts.nvmenBit) {
            facts.nvmenBit = *value;
        }
    }
    ReadConfigSettings(header, facts);
}

void ReadLinkerScript(const std::vector<std::string>& script, PartFacts& facts) {
    // No conditional symbol is defined: the #ELSE branches hold the memory
    // of the non-extended mode, the one the compiler's code runs in.
    std::vector<bool> active{true};
    facts.ramBytes = 0;
    facts.ramRanges.clear();
    for (const std::string& raw : script) {
        std::vector<std::string> w = Words(Trim(raw));
        if (w.empty() || w[0].starts_with("//")) continue;
        if (w[0] == "#IFDEF" || w[0] == "#IFNDEF") active.push_back(active.back() && w[0] == "#IFNDEF");
        else if (w[0] == "#ELSE" && active.size() > 1) active.back() = !active.back() && active[active.size() - 2];
        else if (w[0] == "#FI" && active.size() > 1) active.pop_back();
        if (!active.back() || (w[0] != "DATABANK" && w[0] != "ACCESSBANK") || w.back() == "PROTECTED") continue;
        auto start = ReadNumber(Attribute(w, "START")), end = ReadNumber(Attribute(w, "END"));
        if (start && end && *end >= *start) {
            facts.ramBytes += *end - *start + 1;
            facts.ramRanges.push_back({*start, *end});
        }
    }
    // The access RAM is also a bank of its own: runs that touch are one.
    std::sort(facts.ramRanges.begin(), facts.ramRanges.end());
    std::vector<std::pair<uint32_t, uint32_t>> merged;
    for (const auto& range : facts.ramRanges) {
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    facts.ramRanges = merged;
}
