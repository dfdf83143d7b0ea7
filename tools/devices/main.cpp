// kvc_devices: writes the device files the compiler reads, for every PIC18
// part that gputils describes, from gputils' own data only: gpasm's
// processor table, the part's header and its generic linker script.
//
//   kvc_devices <gpasm> <gputils data directory> <devices directory> <database file>
//
// writes <DEVICE>.BAS and P<DEVICE>.INC into the devices directory and the
// device database (8bit_device.info). A part that gputils cannot describe
// fully is skipped with a note.
#include "platform/process.h"
#include "platform/text_list.h"
#include "tools/devices/device_files.h"
#include "tools/devices/part_facts.h"

#include <cstdio>
#include <sstream>

namespace {

struct Paths {
    std::string gpasm, gputils, devices, database;
};

// The PIC18 names of gpasm's processor list ("18f4520" for p18f4520).
std::vector<std::string> Pic18Parts(const std::string& gpasm) {
    std::string list;
    RunTool(gpasm, {"-l"}, &list);
    std::istringstream in(list);
    std::vector<std::string> parts;
    std::string word;
    while (in >> word)
        if (word.rfind("p18", 0) == 0) parts.push_back(word.substr(1));
    return parts;
}

// The facts of one part; false, with `why` set, when gputils cannot
// describe it fully.
bool DescribePart(const Paths& paths, const std::string& part, PartFacts& facts, std::string& why) {
    std::string table;
    RunTool(paths.gpasm, {"-s", "-p", part}, &table);
    if (!ReadProcessorTable(table, part, facts, why)) return false;
    TextList header, script;
    if (!LoadTextList(paths.gputils + "/header/" + facts.headerFile, header)) {
        why = "no header " + facts.headerFile;
        return false;
    }
    if (!LoadTextList(paths.gputils + "/lkr/" + facts.linkerScript, script)) {
        why = "no linker script " + facts.linkerScript;
        return false;
    }
    ReadHeader(header, facts);
    ReadLinkerScript(script, facts);
    if (facts.registers.empty()) why = "no registers in " + facts.headerFile;
    else if (facts.ramBytes == 0) why = "no RAM in " + facts.linkerScript;
    else if (facts.eepromBytes > 0 && !(facts.hasEecon1 && facts.eepgdBit))
        why = "data EEPROM without EECON1 and EEPGD";
    return why.empty();
}

bool WriteDeviceFiles(const Paths& paths, const PartFacts& facts) {
    return SaveTextList(paths.devices + "/" + facts.name + ".BAS", DeclarationFile(facts)) &&
           SaveTextList(paths.devices + "/P" + facts.name + ".INC", IncludeFile(facts));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: kvc_devices <gpasm> <gputils data directory> <devices directory> <database file>\n",
                   stderr);
        return 2;
    }
    const Paths paths{argv[1], argv[2], argv[3], argv[4]};
    const std::vector<std::string> parts = Pic18Parts(paths.gpasm);
    if (parts.empty()) {
        std::fprintf(stderr, "kvc_devices: %s lists no PIC18 parts\n", paths.gpasm.c_str());
        return 1;
    }
    std::vector<PartFacts> described;
    for (const std::string& part : parts) {
        PartFacts facts;
        std::string why;
        if (!DescribePart(paths, part, facts, why)) {
            std::printf("kvc_devices: skipped %s: %s\n", part.c_str(), why.c_str());
            continue;
        }
        if (!WriteDeviceFiles(paths, facts)) {
            std::fprintf(stderr, "kvc_devices: cannot write the files of %s in %s\n", facts.name.c_str(),
                         paths.devices.c_str());
            return 1;
        }
        described.push_back(std::move(facts));
    }
    if (!SaveTextList(paths.database, DeviceDatabase(described))) {
        std::fprintf(stderr, "kvc_devices: cannot write %s\n", paths.database.c_str());
        return 1;
    }
    std::printf("kvc_devices: %zu PIC18 device files in %s\n", described.size(), paths.devices.c_str());
    return 0;
}
