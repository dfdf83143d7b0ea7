// The generated device files: read by the compiler's own device reader and
// checked against gpasm's processor table, and every device's trivial
// program assembled through mpasmx with either form of the register include
// and with every configuration setting the file lists.
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "platform/paths.h"
#include "support/run_program.h"
#include "support/shards.h"
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace device_data_test {

namespace fs = std::filesystem;

namespace {

const std::string kBuild = KVC_BINARY_DIR;
const std::string kDevices = kBuild + "/devices";

// gpasm's own description of a part, read here independently of the
// generator: "Key : value" lines in column 1.
std::map<std::string, std::string> GpasmTable(const std::string& part) {
    ProgramOutput out = RunProgram({"gpasm", "-s", "-p", part});
    std::map<std::string, std::string> fields;
    std::istringstream in(out.out);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(" : ");
        if (line.empty() || line[0] == ' ' || colon == std::string::npos) continue;
        fields[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 3));
    }
    return fields;
}

void ResetDeviceState() {
    Config = Settings();
    Files = FileNames();
    Driver = DriverState();
    Device = DeviceFacts();
}

uint32_t Number(const std::string& text) { return static_cast<uint32_t>(std::stoul(text, nullptr, 0)); }

class DeviceDataTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCompilerState(); }
    void TearDown() override { ResetCompilerState(); }

    // Reads the device files of `device` as a compile does. Only the state
    // the device reader uses is reset: the loops below load every device.
    bool Load(const std::string& device) {
        ResetDeviceState();
        Files.INCLUDES_DIRECTORY = kDevices + "/";
        Files.REGISTER_FILENAME = work.path() + "/ASL_REG.INC";
        Files.MPASM_exe = kBuild + "/mpasmx";
        LoadProgramLines({"DEVICE " + device, "START:"});
        return ReadDeviceFile();
    }
    TempDir work;
};

struct SpotCheck {
    const char* device;
    uint32_t romBytes;  // the flash as the part's data sheet counts it
    uint32_t ramBytes;
    std::vector<std::pair<const char*, uint32_t>> registers;
};

const SpotCheck kSpotChecks[] = {
    {"18F4520", 32768, 1536, {{"PORTA", 0xF80}, {"TRISA", 0xF92}, {"EECON1", 0xFA6}, {"WREG", 0xFE8}, {"TOSU", 0xFFF}}},
    // Banked special-function registers from $F38, below the access bank.
    {"18F26K22", 65536, 3896, {{"ANSELA", 0xF38}, {"PORTA", 0xF80}, {"EECON1", 0xFA6}, {"WREG", 0xFE8}}},
    // RAM up to $E40, as gputils' linker script gives it.
    {"18F25K80", 32768, 0xE41, {{"EECON1", 0xF7F}, {"PORTA", 0xF80}, {"WREG", 0xFE8}}},
    // No data EEPROM; the configuration words lie at the end of its 128 KB
    // of flash, which the program memory counts.
    {"18F47J53", 131072, 3760, {{"PORTA", 0xF80}, {"WREG", 0xFE8}}},
};

}  // namespace

TEST_F(DeviceDataTest, SpotChecksAgainstGpasm) {
    for (const SpotCheck& c : kSpotChecks) {
        SCOPED_TRACE(c.device);
        ASSERT_TRUE(Load(c.device));
        auto gpasm = GpasmTable(c.device);
        const uint32_t split = Number(gpasm["Access Split"]);
        const uint32_t top = Number(gpasm["Max. RAM Addr."]);
        EXPECT_EQ(Device.MaxRom, c.romBytes);
        const std::string config = gpasm["Config Range"], ids = gpasm["Idlocs Range"];
        EXPECT_EQ(Device.ConfigStart, Number(config.substr(0, config.find('-'))));
        EXPECT_EQ(Device.ConfigStart + Device.ConfigSize - 1, Number(config.substr(config.find('-') + 1)));
        if (ids.empty()) {
            EXPECT_EQ(Device.IdSize, 0u);
        } else {
            EXPECT_EQ(Device.IdStart, Number(ids.substr(0, ids.find('-'))));
            EXPECT_EQ(Device.IdStart + Device.IdSize - 1, Number(ids.substr(ids.find('-') + 1)));
        }
        EXPECT_EQ(Device.MaxRam, c.ramBytes);
        EXPECT_EQ(Device.AccessRamStart, 0u);
        EXPECT_EQ(Device.AccessRamEnd, split - 1);
        EXPECT_EQ(Device.AccessSfrStart, top + 1 - Number(gpasm["Bank Size"]) + split);
        EXPECT_EQ(Device.AccessSfrEnd, top);
        EXPECT_EQ(Device.OrgRam, 0u);
        EXPECT_EQ(Device.AccessBankValue, 0u);
        const std::string eeprom = gpasm["EEPROM Range"];
        if (eeprom.empty()) {
            EXPECT_EQ(Device.EepromSize, 0u);
        } else {
            const uint32_t first = Number(eeprom.substr(0, eeprom.find('-')));
            EXPECT_EQ(Device.EepromStart, first);
            EXPECT_EQ(Device.EepromSize, Number(eeprom.substr(eeprom.find('-') + 1)) - first + 1);
        }
        EXPECT_EQ(Device.EepgdBit, 7u);
        EXPECT_EQ(Device.NvmKind, 0u);
        EXPECT_EQ(Device.Is18XvCore, 0);

        // The register list, entered as symbols, gives the addresses.
        ClearSymbols();
        AddHardwareRegisters();
        for (const auto& [name, address] : c.registers) EXPECT_EQ(AddressOf(name), address) << name;
        const std::string include = ReadFile(work / "ASL_REG.INC");
        EXPECT_NE(include.find("\r\nWREG EQU 0xFE8\r\n"), std::string::npos);
    }
    // The banked registers of the 18F26K22 lie outside its access bank.
    ASSERT_TRUE(Load("18F26K22"));
    EXPECT_GT(Device.AccessSfrStart, 0xF38u);
}

// The registers' bit names and numbers, as the 18F4520's header gives
// them (read by hand); no register or configuration value is one.
TEST_F(DeviceDataTest, BitNamesFromTheHeader) {
    ASSERT_TRUE(Load("18F4520"));
    const std::pair<const char*, uint8_t> bits[] = {{"C", 0},      {"DC", 1}, {"Z", 2},  {"GIE", 7}, {"TMR0IF", 2},
                                                    {"LATB0", 0},  {"GO", 1}, {"DONE", 1}, {"RD", 0}, {"TO", 3}};
    for (const auto& [name, bit] : bits) {
        const auto found = Device.BitNames.find(name);
        ASSERT_NE(found, Device.BitNames.end()) << name;
        EXPECT_EQ(found->second, bit) << name;
    }
    for (const char* name : {"PORTB", "STATUS", "ACCESS", "_OSC_HS_1H", "_CONFIG1H"})
        EXPECT_EQ(Device.BitNames.count(name), 0u) << name;
}

// Where the RAM lies, by the linker scripts' DATABANK lines read by hand:
// in one run, with a hole (the 18F13K50 has no RAM from $100 to $1FF), and
// above banked registers (the 18F97J60's $F00 to $F5F, over $E80 to $EFF).
TEST_F(DeviceDataTest, RamRunsFromTheLinkerScripts) {
    using Runs = std::vector<std::pair<uint32_t, uint32_t>>;
    const std::pair<const char*, Runs> cases[] = {
        {"18F4520", {{0x000, 0x5FF}}},
        {"18F26K22", {{0x000, 0xF37}}},
        {"18F13K50", {{0x000, 0x0FF}, {0x200, 0x2FF}}},
        {"18F97J60", {{0x000, 0xE7F}, {0xF00, 0xF5F}}},
    };
    for (const auto& [device, runs] : cases) {
        ASSERT_TRUE(Load(device));
        EXPECT_EQ(Device.RamRuns, runs) << device;
    }
}

// The fields of a database line: <PART_INFO_TYPE><PIC18F4520>...
static std::vector<std::string> DatabaseFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '>')) fields.push_back(field.substr(field.find('<') + 1));
    return fields;
}

// The reader takes the last database line that holds the device name
// anywhere: every part's own line must come after every other line that
// holds its name, and the reader must find the part's own ranges.
TEST_F(DeviceDataTest, EveryPartFindsItsOwnDatabaseLine) {
    const std::vector<std::string> lines = ReadLines(kBuild + "/8bit_device.info");
    int parts = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("<PART_INFO_TYPE>", 0) != 0) continue;
        const std::vector<std::string> fields = DatabaseFields(lines[i]);
        ASSERT_GE(fields.size(), 12u) << lines[i];
        const std::string device = fields[1].substr(3);  // without "PIC"
        for (size_t j = i + 1; j < lines.size(); ++j)
            EXPECT_EQ(lines[j].find(device), std::string::npos) << device << " is found again in " << lines[j];

        ResetDeviceState();
        Files.MPASM_exe = kBuild + "/mpasmx";
        Device.DeviceName = device;
        ReadDeviceDatabase();
        ASSERT_EQ(Driver.ErrorCount, 0u) << lines[i];
        const std::string ram = fields[10], sfr = fields[11];
        EXPECT_EQ(Device.AccessRamEnd, std::stoul(ram.substr(ram.find('-') + 1), nullptr, 16)) << lines[i];
        EXPECT_EQ(Device.AccessSfrStart, std::stoul(sfr.substr(0, sfr.find('-')), nullptr, 16)) << lines[i];
        ++parts;
    }
    EXPECT_GT(parts, 250);
}

namespace {

// Registers every PIC18 has, used so that a wrong or missing equate shows.
const char* const kTrivialProgram =
    "    org 0\n"
    "    goto QMCDSTD\n"
    "QMCDSTD\n"
    "    clrf BSR,0\n"
    "    movwf FSR0L,0\n"
    "    movff PRODL,TBLPTRU\n"
    "    bsf INTCON,7,0\n"
    "    movf STATUS,w,0\n"
    "    END\n";
const long kTrivialProgramBytes = 4 + 2 + 2 + 4 + 2 + 2;

long ListedBytes(const std::string& listing) {
    for (const std::string& l : ReadLines(NativePath(listing)))
        if (l.rfind("Program Memory Bytes Used:", 0) == 0) return std::stol(l.substr(l.find(':') + 2));
    return -1;
}

// Assembles as the compiler does; the failure text when it does not.
std::string AssembleFails(const std::string& source, long expectedBytes) {
    ProgramOutput out = RunProgram({kBuild + "/mpasmx", "/e+", "/l+", "/x-", "/w2", "/c-", "/m+", "/q", source});
    const std::string base = ChangeFileExt(source, "");
    if (out.exitStatus != 0) return ReadFile(NativePath(base + ".ERR")) + out.err;
    long bytes = ListedBytes(base + ".LST");
    if (bytes != expectedBytes) return "program bytes " + std::to_string(bytes);
    return "";
}

}  // namespace

// The names that a file of `NAME EQU value` lines defines.
std::set<std::string> EquateNames(const std::string& path) {
    std::set<std::string> names;
    for (const std::string& line : ReadLines(path)) {
        std::istringstream words(line);
        std::string name, equ;
        if (words >> name >> equ && equ == "EQU") names.insert(name);
    }
    return names;
}

// Run in shards of the devices, in the normal build only: a test of the
// device data and the assembler, not of the compiler's memory safety.
class EveryDeviceData : public DeviceDataTest, public testing::WithParamInterface<int> {};

TEST_P(EveryDeviceData, TrivialProgramAssembles) {
    // Each device's source holds both forms of the register equates: the
    // register include file that the compiler's device reader writes
    // (use_asl_inc=1) and the device include file (use_asl_inc=0), which
    // also gives EEPGD on devices with a data EEPROM. The assembler accepts
    // an equate defined twice only with the same value, so one run proves
    // both forms and their agreement.
    std::vector<std::string> devices;
    for (const auto& entry : fs::directory_iterator(kDevices))
        if (entry.path().extension() == ".BAS") devices.push_back(entry.path().stem().string());
    std::sort(devices.begin(), devices.end());
    ASSERT_GT(devices.size(), 250u);
    for (size_t d = 0; d < devices.size(); ++d) {
        if (!InShard(d, GetParam())) continue;
        const std::string& device = devices[d];
        SCOPED_TRACE(device);
        ASSERT_TRUE(Load(device));
        ASSERT_EQ(Driver.ErrorCount, 0u);
        EXPECT_GT(Device.MaxRom, 0u);
        EXPECT_GT(Device.MaxRam, 0u);
        EXPECT_LT(Device.AccessRamEnd, Device.AccessSfrStart);

        // The same registers in both forms; the reader adds the L/H pair
        // aliases, the device include file the bit numbers.
        const std::string deviceInclude = kDevices + "/P" + device + ".INC";
        std::set<std::string> registers = EquateNames(work / "ASL_REG.INC");
        std::erase_if(registers, [](const std::string& n) { return n.size() > 2 && n.ends_with("LH"); });
        std::set<std::string> included = EquateNames(deviceInclude);
        included.erase("EEPGD");
        included.erase("NVMEN");
        std::erase_if(included, [](const std::string& n) { return n.size() > 2 && n.ends_with("LH"); });
        EXPECT_EQ(registers, included);

        std::string program = kTrivialProgram;
        long bytes = kTrivialProgramBytes;
        if (Device.EepromSize > 0) {
            program.insert(program.find("    END"), "    bsf EECON1,EEPGD,0\n");
            bytes += 2;
        }
        // Every configuration setting the device file lists, with its first
        // value in one program and its last in another: the compiler refuses
        // any other, so the assembler must take all of them.
        EXPECT_FALSE(Device.ConfigOptions.empty());
        fs::create_directory(work / device);
        for (bool last : {false, true}) {
            std::string config;
            for (const auto& [name, values] : Device.ConfigOptions)
                config += " CONFIG " + name + " = " + (last ? values.back() : values.front()) + "\n";
            const std::string source = work / device + (last ? "/last.asm" : "/first.asm");
            WriteFile(source, " LIST\n processor PIC" + device + "\n radix DEC\n errorlevel 2\n" +
                                  ReadFile(deviceInclude) + ReadFile(work / "ASL_REG.INC") +
                                  program.substr(0, program.find("    END")) + config + "    END\n");
            EXPECT_EQ(AssembleFails(source, bytes), "") << source;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPart, EveryDeviceData, AllShards());

}  // namespace device_data_test
