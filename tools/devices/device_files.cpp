#include "tools/devices/device_files.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

std::string Dollar(uint32_t value) { return "$" + Hex(value); }

// The header constants by name, in the order they are written.
std::vector<std::pair<std::string, std::string>> HeaderConstants(const PartFacts& f) {
    std::vector<std::pair<std::string, std::string>> constants = {
        // The user's program memory; where code may go ends below the
        // configuration words when they lie in it.
        {"_maxrom", Dollar(f.flashBytes)},
        {"_maxram", Dollar(f.ramBytes)},
        {"_accessbank_start", Dollar(0)},
        {"_accessbank_end", Dollar(f.AccessRamEnd())},
        {"_access_sfr_start", Dollar(f.AccessSfrStart())},
        {"_access_sfr_end", Dollar(f.maxRamAddress)},
        // Variables start in the access RAM, so the default bank is its bank.
        {"_accessbank", "0"},
        {"org_ram", Dollar(0)},
        {"_eeprom", Dollar(f.eepromBytes)},
        {"_eeprom_start", Dollar(f.eepromStart)},
        {"_config", Dollar(f.configBytes)},
        {"_config_start", Dollar(f.configStart)},
        {"_idlocs", Dollar(f.idBytes)},
        {"_idlocs_start", Dollar(f.idStart)},
    };
    if (f.eepgdBit) constants.push_back({"_eepgd", std::to_string(*f.eepgdBit)});
    if (f.nvmenBit) constants.push_back({"_nvmen", std::to_string(*f.nvmenBit)});
    // Program-memory reads are prepared through EECON1 on every part that
    // gets here (see the generator's checks); the extended core is the one
    // whose data space reaches beyond 12 address bits.
    constants.push_back({"_nvmcon", "0"});
    // The RAM's place, run by run, so that the compiler can tell a variable
    // on memory the part does not have.
    for (const auto& [first, last] : f.ramRanges) {
        constants.push_back({"_ram_run_start", Dollar(first)});
        constants.push_back({"_ram_run_end", Dollar(last)});
    }
    constants.push_back({"_xv18", f.maxRamAddress > 0xFFF ? "1" : "0"});
    return constants;
}

std::string Source(const PartFacts& f) { return "(gpasm -s, " + f.headerFile + ", " + f.linkerScript + ")"; }

std::string DatabaseLine(const PartFacts& f) {
    // Fields after the marker: part, class, program bytes, RAM bytes, bank
    // size, access split, EEPROM start and size, last RAM address, then the
    // access RAM and access SFR ranges, which the compiler reads.
    const std::string fields[] = {
        "PIC" + f.name,      f.gpasmClass,          Hex(f.programBytes), Hex(f.ramBytes),
        Hex(f.bankSize),     Hex(f.accessSplit),    Hex(f.eepromStart),  Hex(f.eepromBytes),
        Hex(f.maxRamAddress), "0-" + Hex(f.AccessRamEnd()), Hex(f.AccessSfrStart()) + "-" + Hex(f.maxRamAddress),
    };
    std::string line = "<PART_INFO_TYPE>";
    for (const std::string& field : fields) line += "<" + field + ">";
    return line;
}

}  // namespace

TextList DeclarationFile(const PartFacts& f) {
    TextList lines{
        "' PIC" + f.name + " device declarations, generated from gputils' data",
        "' " + Source(f),
    };
    for (const auto& [name, value] : HeaderConstants(f)) lines.push_back("#const " + name + " = " + value);
    lines.push_back("");
    lines.push_back("public system");
    for (size_t i = 0; i < f.registers.size(); ++i) {
        const DeviceRegister& r = f.registers[i];
        lines.push_back("    " + r.name + " as byte absolute " + Dollar(r.address) +
                        (i + 1 < f.registers.size() ? "," : ""));
    }
    // The values each configuration setting accepts, so that the compiler
    // can refuse a setting the device does not have.
    if (!f.configSettings.empty()) {
        lines.push_back("");
        lines.push_back("public config");
        for (const ConfigSetting& setting : f.configSettings) {
            std::string line = "    " + setting.name + " =";
            for (size_t i = 0; i < setting.values.size(); ++i) line += (i ? ", " : " ") + setting.values[i];
            lines.push_back(line);
        }
    }
    // The registers' bit names, which inline assembly may write as a bit
    // number.
    if (!f.bitNames.empty()) {
        lines.push_back("");
        lines.push_back("public bits");
        for (const auto& [name, bit] : f.bitNames) lines.push_back("    " + name + " = " + std::to_string(bit));
    }
    return lines;
}

TextList IncludeFile(const PartFacts& f) {
    TextList lines{"; PIC" + f.name + " register equates, generated from gputils' data", "; " + Source(f)};
    for (const DeviceRegister& r : f.registers) lines.push_back(r.name + " EQU 0x" + Hex(r.address));
    if (f.eepgdBit) lines.push_back("EEPGD EQU " + std::to_string(*f.eepgdBit));
    if (f.nvmenBit) lines.push_back("NVMEN EQU " + std::to_string(*f.nvmenBit));
    return lines;
}

TextList DeviceDatabase(const std::vector<PartFacts>& parts) {
    std::vector<const PartFacts*> order;
    for (const PartFacts& p : parts) order.push_back(&p);
    // A name that contains another is longer than it: longest names first.
    std::sort(order.begin(), order.end(), [](const PartFacts* a, const PartFacts* b) {
        return a->name.size() != b->name.size() ? a->name.size() > b->name.size() : a->name < b->name;
    });
    TextList lines{"# PIC18 device database, generated from gputils' data"};
    for (const PartFacts* p : order) lines.push_back(DatabaseLine(*p));
    return lines;
}
