// The part's memory map as gputils gives it, end to end. Every device file
// compiles a program with a CONFIG block, and the configuration word it
// sets holds the setting where gpasm's processor table puts it (in the last
// bytes of the flash on the J parts). J parts' programs run in gpsim, on a
// part of the same flash (gpsim models no J part), and read a table that
// ends just below the configuration words and the words themselves. What
// lies outside the part's memory is refused at the line that put it there.
#include "support/hex_file.h"
#include "support/random_part.h"
#include "support/shards.h"
#include "support/simulator.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace memory_map_run_test {

namespace fs = std::filesystem;

namespace {

const std::string kDevices = std::string(KVC_BINARY_DIR) + "/devices";
// Sizes 0: the device file's own.
const char* const kDeviceSizes = "MAXRAM=0\nMAXROM=0\n";

// An option of the part's first configuration setting that is not the
// setting's default, from gpasm's processor table.
std::optional<ConfigOption> FirstSetting(const std::string& part) {
    const std::vector<ConfigOption>& options = ReadPartMemory(part).configOptions;
    if (options.empty()) return std::nullopt;
    for (const ConfigOption& o : options)
        if (o.setting == options.front().setting && !o.isDefault) return o;
    return std::nullopt;
}

std::string ConfigBlock(const ConfigOption& setting) {
    return "CONFIG\nCONFIG " + setting.setting + " = " + setting.option + "\nENDCONFIG\n";
}

std::vector<std::string> DeviceNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kDevices))
        if (entry.path().extension() == ".BAS") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class EveryPartMemory : public testing::TestWithParam<int> {};

TEST_P(EveryPartMemory, CompilesWithItsConfigurationWords) {
    const std::vector<std::string> devices = DeviceNames();
    ASSERT_GT(devices.size(), 250u);
    KvcWorkspace ws;
    for (size_t d = 0; d < devices.size(); ++d) {
        if (!InShard(d, GetParam())) continue;
        const std::string& device = devices[d];
        const std::optional<ConfigOption> setting = FirstSetting(device);
        ASSERT_TRUE(setting) << device;
        const CompiledProgram compiled = CompileProgramIn(
            ws, "config.imc", {"DEVICE " + device + "\n" + ConfigBlock(*setting) + "START:\nEND\n", kDeviceSizes});
        ASSERT_TRUE(compiled.Succeeded()) << device << "\n" << compiled.run.stderrText;
        const std::map<uint32_t, uint8_t> image = HexBytes(compiled.base + ".hex");
        ASSERT_TRUE(image.contains(setting->bits.address)) << device << " " << setting->setting;
        EXPECT_EQ(image.at(setting->bits.address) & setting->bits.field, setting->bits.value) << device << " " << setting->setting;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPart, EveryPartMemory, AllShards());

// A table of eight bytes whose last byte is the last one below the
// configuration words, read through the table pointer, then the first
// configuration words read the same way: a part of 64 KB, another of its
// family, one of 32 KB.
TEST(MemoryMapRun, JPartsReadTheTopOfProgramMemory) {
    for (const char* part : {"18F26J50", "18F46J50", "18F25J10"}) {
        SCOPED_TRACE(part);
        const PartMemory& memory = ReadPartMemory(part);
        ASSERT_FALSE(memory.simulatedAs.empty());
        const std::optional<ConfigOption> setting = FirstSetting(part);
        ASSERT_TRUE(setting);
        // The linker script's code page ends below the configuration words.
        const uint32_t words = memory.romSize, top = words - 8;
        const std::string text = std::string("DEVICE ") + part + "\n" + ConfigBlock(*setting) +
                                 "DF\nTLO, 0, DWORD\nTHI, 4, DWORD\nCW, 8, DWORD\nEDF\nSTART:\n"
                                 "CODELOAD#EA TOP\nCODEMOVE#IR_3232 TLO\nCODEMOVE#IR_3232 THI\n"
                                 "TBLPTRU = " + std::to_string(words >> 16) + "\nTBLPTRH = " +
                                 std::to_string((words >> 8) & 0xFF) + "\nTBLPTRL = " + std::to_string(words & 0xFF) +
                                 "\nCODEMOVE#IR_3232 CW\nDONE:\nEND\nORG " + std::to_string(top) +
                                 "\nTOP:\n@ db 1,2,3,4,5,6,7,8\n";
        KvcWorkspace ws;
        const CompiledProgram compiled = CompileProgramIn(ws, "top.imc", {text, memory.Companion()});
        ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;
        const std::map<uint32_t, uint8_t> image = HexBytes(compiled.base + ".hex");
        ASSERT_TRUE(image.contains(words - 1));
        EXPECT_EQ(image.at(words - 1), 8);

        const Simulation sim(compiled.base, memory.simulatedAs);
        const SimulationRun run = sim.RunTo("DONE", {{"TLO", 4}, {"THI", 4}, {"CW", 4}});
        ASSERT_TRUE(run.reachedStop);
        EXPECT_EQ(run.Value("TLO"), 0x04030201u);
        EXPECT_EQ(run.Value("THI"), 0x08070605u);
        const uint8_t word = static_cast<uint8_t>(run.Value("CW") >> (8 * (setting->bits.address - words)));
        EXPECT_EQ(word & setting->bits.field, setting->bits.value) << setting->setting << " = " << setting->option;
    }
}

namespace {

const char* const k4520 = "MAXRAM=1536\nMAXROM=32768\n";
const char* const k67J60 = "MAXRAM=3808\nMAXROM=131072\n";

std::string Placed(const char* part, const std::string& config, const std::string& data) {
    return std::string("DEVICE ") + part + "\n" + config + "DF\nV, 0, BYTE\nEDF\nSTART:\nCODE_MODEL LARGE\nCODELOAD#EA T1\nCODEMOVE#IR_0808 V\nEND\n" +
           data;
}

std::string Refused(int line, const std::string& message) {
    return "Error at Line [" + std::to_string(line) + "]\t*** " + message + "! ***";
}

}  // namespace

// An ORG where the part has no memory is refused at its line, naming the
// region it lies past; an ORG onto configuration words in the flash too
// (CONFIG writes them), and data that grows into them at the line that
// places it, with or without a CONFIG block. The ID locations, the
// configuration bytes and the EEPROM of the 18F4520 take data.
TEST(MemoryMapRun, PlacementsOutsideMemoryRefusedAtTheirLines) {
    const std::string wdt = "CONFIG\nCONFIG WDT = OFF\nENDCONFIG\n";
    const auto org = [](const std::string& address) { return "ORG " + address + "\nT1:\n@ db 1,2\n"; };
    const struct {
        const char* part;
        const char* companion;
        std::string program;
        std::string error;  // "" when it compiles
    } cases[] = {
        {"18F4520", k4520, Placed("18F4520", "", org("$200010")),
         Refused(10, "ORG past the end of the ID locations (0x200000 to 0x200007): 2097168")},
        {"18F4520", k4520, Placed("18F4520", "", org("$300100")),
         Refused(10, "ORG past the end of the configuration words (0x300000 to 0x30000D): 3145984")},
        {"18F4520", k4520, Placed("18F4520", "", org("$F00100")),
         Refused(10, "ORG past the end of the EEPROM (0xF00000 to 0xF000FF): 15728896")},
        {"18F4520", k4520, Placed("18F4520", "", org("$400000")),
         Refused(10, "ORG past the end of the configuration words (0x300000 to 0x30000D): 4194304")},
        {"18F4520", k4520, Placed("18F4520", "", org("4294967294")),
         Refused(10, "ORG past the end of the EEPROM (0xF00000 to 0xF000FF): 4294967294")},
        {"18F4520", k4520, Placed("18F4520", "", org("$200006")), ""},
        {"18F4520", k4520, Placed("18F4520", "", org("$30000C")), ""},
        {"18F4520", k4520, Placed("18F4520", "", org("$F000FE")), ""},
        {"18F67J60", k67J60, Placed("18F67J60", wdt, org("131064")),
         Refused(13, "ORG on the configuration words (0x1FFF8 to 0x1FFFD), which CONFIG sets: 131064")},
        {"18F67J60", k67J60, Placed("18F67J60", wdt, "ORG 131060\nT1:\n@ db 1,2,3,4\n@ db 5,6\n"),
         Refused(16, "Code or data on the configuration words (0x1FFF8 to 0x1FFFD) at 0x1FFF8")},
        {"18F67J60", k67J60, Placed("18F67J60", "", "ORG 131060\nT1:\n@ db 1,2,3,4\n@ db 5,6,7,8,9,10,11,12\n"),
         Refused(13, "Code or data on the configuration words (0x1FFF8 to 0x1FFFD) at 0x1FFF8")},
        {"18F67J60", k67J60, Placed("18F67J60", wdt, "ORG 131060\nT1:\n@ db 1,2,3,4\n"), ""},
    };
    KvcWorkspace ws;
    for (const auto& c : cases) {
        const CompiledProgram compiled = CompileProgramIn(ws, "placed.imc", {c.program, c.companion});
        if (c.error.empty()) {
            EXPECT_TRUE(compiled.Succeeded()) << c.program << compiled.run.stderrText;
        } else {
            EXPECT_EQ(compiled.resultList, (std::vector<std::string>{"ERROR", c.error})) << c.program;
        }
    }
}

// An assembler error on a line of a CONST block names the program line,
// as one elsewhere does: a symbol not defined, and data placed over the
// library's reset vector.
TEST(MemoryMapRun, AssemblerErrorsInConstNameTheirLines) {
    const struct {
        std::string program;
        const char* named;
    } cases[] = {
        {"DEVICE 18F4520\nSTART:\nCONST\nT1:\n@ dw NOWHERE\nENDCONST\nEND\n", "(program line 5)"},
        {"DEVICE 18F4520\nSTART:\nCONST\n@ org 0\nT1:\n@ db 1,2\nENDCONST\nEND\n", "(program line 6)"},
    };
    KvcWorkspace ws;
    for (const auto& c : cases) {
        const CompiledProgram compiled = CompileProgramIn(ws, "const.imc", {c.program, k4520});
        ASSERT_EQ(compiled.resultList.size(), 3u) << c.program;
        EXPECT_EQ(compiled.resultList.front(), "ASSEMBLER ERRORS");
        EXPECT_TRUE(compiled.resultList[1].ends_with(c.named)) << compiled.resultList[1];
    }
}

// The program bytes of the result list leave the EEPROM data out, whether
// EDATA or an ORG there placed it: both count as the program without it.
TEST(MemoryMapRun, ProgramBytesLeaveEepromDataOut) {
    const std::string program = "DEVICE 18F4520\nSTART:\nEND\n";
    KvcWorkspace ws;
    std::vector<std::string> firstLines;
    for (const std::string& data : {std::string(), std::string("EDATA 9,8,7,6\n"),
                                    std::string("ORG $F00000\nT1:\n@ db 9,8,7,6\n"), std::string("ORG $F00000\nT1:\n@ db 9,8,7\n")}) {
        const CompiledProgram compiled = CompileProgramIn(ws, "eeprom.imc", {program + data, k4520});
        ASSERT_TRUE(compiled.Succeeded()) << data << compiled.run.stderrText;
        firstLines.push_back(compiled.resultList.front());
    }
    for (size_t i = 1; i < firstLines.size(); ++i) EXPECT_EQ(firstLines[i], firstLines[0]) << i;
}

}  // namespace memory_map_run_test
