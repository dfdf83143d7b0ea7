// The statements that set up the device, end to end: a configuration block
// reaches the configuration words of the .hex, DEVICE switches the device
// and its memory limits, the interrupt handlers are placed at their
// vectors, and bad input ends in clear numbered errors.
#include "support/hex_file.h"
#include "support/listed_code.h"
#include "support/simulator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace device_statements_run_test {

namespace {

// The companion file of a program that leaves the memory sizes to the
// device's declaration file.
const char* const kSizesFromDevice = "MAXRAM=0\nMAXROM=0\n";

// The configuration byte that settings give, worked out from the device
// header of gputils: each `_NAME_VALUE_<n><L|H> EQU H'mask'` line clears
// the setting's bits of that value in configuration byte <n><L|H>. The bits
// that no value of any setting clears are unimplemented and read 0.
struct ConfigByte {
    uint32_t address = 0;
    uint8_t value = 0;
};

ConfigByte ExpectedConfigByte(const std::string& header, const std::vector<std::string>& settings) {
    std::string suffix;
    uint8_t chosen = 0xFF;
    std::map<std::string, uint8_t> implemented;  // by byte suffix
    for (const std::string& line : ReadLines(header)) {
        std::istringstream words(line);
        std::string name, equ, mask;
        if (!(words >> name >> equ >> mask) || equ != "EQU" || name[0] != '_' || mask.rfind("H'", 0) != 0) continue;
        const std::string byte = name.substr(name.rfind('_') + 1);
        const uint8_t bits = static_cast<uint8_t>(std::stoul(mask.substr(2, 2), nullptr, 16));
        implemented[byte] |= static_cast<uint8_t>(~bits);
        for (const std::string& setting : settings) {
            if (name != "_" + setting + "_" + byte) continue;
            chosen &= bits;
            suffix = byte;
        }
    }
    if (suffix.empty()) throw std::runtime_error("no setting of " + settings.front() + " in " + header);
    const uint32_t n = static_cast<uint32_t>(std::stoul(suffix));
    return {0x300000 + 2 * (n - 1) + (suffix.back() == 'H' ? 1 : 0),
            static_cast<uint8_t>(chosen & implemented[suffix])};
}

std::string ErrorLine(int line, const std::string& message) {
    return "Error at Line [" + std::to_string(line) + "]\t*** " + message + "! ***";
}

}  // namespace

// Every setting of two configuration bytes, two settings on one line
// (after a comma, and after a colon): the bytes in the .hex are those the
// settings give.
TEST(DeviceStatementsRun, ConfigurationBlockReachesTheConfigurationWords) {
    const std::string program =
        "DEVICE 18F4520\n"
        "CONFIG\n"
        "CONFIG OSC = HS\n"
        "CONFIG FCMEN = OFF, IESO = ON\n"
        "CONFIG WDT = OFF\n"
        "CONFIG WDTPS = 256\n"
        "CONFIG PWRT = ON : CONFIG XINST = OFF : CONFIG LVP = OFF ' settings after colons\n"
        "ENDCONFIG\n"
        "START:\n";
    KvcWorkspace ws;
    CompiledProgram compiled = CompileProgramIn(ws, "config.imc", {program});
    ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;

    const std::string header = "/usr/share/gputils/header/p18f4520.inc";
    const std::map<uint32_t, uint8_t> hex = HexBytes(compiled.base + ".hex");
    for (const std::vector<std::string>& settings : std::vector<std::vector<std::string>>{
             {"OSC_HS", "FCMEN_OFF", "IESO_ON"}, {"WDT_OFF", "WDTPS_256"}, {"PWRT_ON"}, {"XINST_OFF", "LVP_OFF"}}) {
        const ConfigByte expected = ExpectedConfigByte(header, settings);
        ASSERT_TRUE(hex.count(expected.address)) << settings.front();
        EXPECT_EQ(hex.at(expected.address), expected.value) << settings.front();
    }
    // The settings stand after the program, one CONFIG line each.
    const std::vector<std::string> source = ReadLines(compiled.base + ".asm");
    auto first = std::find(source.begin(), source.end(), " CONFIG OSC = HS");
    ASSERT_NE(first, source.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 4),
              (std::vector<std::string>{" CONFIG OSC = HS", " CONFIG FCMEN = OFF,IESO=ON", " CONFIG WDT = OFF",
                                        " CONFIG WDTPS = 256"}));
}

// The watchdog on at its shortest period (gpsim resets the device 90,000
// cycles after the last clrwdt and ends the run there): STOP keeps it
// cleared wherever the CONFIG block stands, after it or before it. The
// control, with the WATCHDOG switch off before STOP, is reset.
TEST(DeviceStatementsRun, StopClearsTheWatchdogWhereverTheBlockStands) {
    const std::string block = "CONFIG\nCONFIG WDT = ON\nCONFIG WDTPS = 1\nENDCONFIG\n";
    const std::string stop = "START:\nSTOP\nDONE:\nRETURN\n";
    const struct {
        const char* what;
        std::string program;
        bool clears;
    } cases[] = {
        {"block first", "DEVICE 18F4520\n" + block + stop, true},
        {"block last", "DEVICE 18F4520\n" + stop + block, true},
        {"switched off", "DEVICE 18F4520\nWATCHDOG OFF\n" + stop + block, false},
    };
    constexpr uint64_t kPeriod = 90000, kCap = 4 * kPeriod;
    KvcWorkspace ws;
    for (const auto& c : cases) {
        CompiledProgram compiled = CompileProgramIn(ws, "watchdog.imc", {c.program});
        ASSERT_TRUE(compiled.Succeeded()) << c.what << ": " << compiled.run.stderrText;
        const SimulationRun run = Simulation(compiled.base).RunTo("DONE", {}, kCap);
        EXPECT_FALSE(run.reachedStop) << c.what;
        if (c.clears) {
            EXPECT_GE(run.cycles, kCap) << c.what << ": reset at pc " << run.pc;
        } else {
            EXPECT_EQ(run.pc, 0u) << c.what;
            EXPECT_LE(run.cycles, kPeriod + 1) << c.what;
        }
    }
}

// DEVICE names the device: its registers, its RAM, its program memory. A
// word in bank 11 runs on the 18F4620 and exhausts the 18F4520's RAM.
TEST(DeviceStatementsRun, DeviceSwitchesTheDeviceAndItsMemoryLimits) {
    auto program = [](const char* device) {
        return "DEVICE " + std::string(device) + "\nDF\nBIG, 3000, WORD\nEDF\nSTART:\nBIG = 4660\nDONE:\nRETURN\n";
    };
    KvcWorkspace ws;
    CompiledProgram big = CompileProgramIn(ws, "big.imc", {program("18F4620"), kSizesFromDevice});
    ASSERT_TRUE(big.Succeeded()) << big.run.stderrText;
    EXPECT_EQ(big.resultList.front().substr(0, 8), "18F4620,");
    const std::vector<std::string> source = ReadLines(big.base + ".asm");
    EXPECT_NE(std::find(source.begin(), source.end(), " processor PIC18F4620"), source.end());
    Simulation sim(big.base);
    EXPECT_EQ(sim.Address("BIG"), 3025u);
    SimulationRun run = sim.RunTo("DONE", {{"BIG", 2}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("BIG"), 4660u);

    CompiledProgram small = CompileProgramIn(ws, "small.imc", {program("18F4520"), kSizesFromDevice});
    EXPECT_EQ(small.resultList,
              (std::vector<std::string>{"ERROR", ErrorLine(3, "RAM exhausted: variable BIG needs address 3026, "
                                                              "the last RAM address of the 18F4520 is 1535")}));

    // Program memory: bits 16-23 of a label's address are loaded only on a
    // device above 64 KB.
    for (const auto& [device, upperByte] :
         {std::pair{"18F8722", "    movlw ((FAR >> 16) & 255)"}, {"18F4620", "    clrf DHH,0"}}) {
        const std::string text = "DEVICE " + std::string(device) + "\nDF\nD, 0, DWORD\nEDF\nD = FAR\nFAR:\n";
        CompiledProgram compiled = CompileProgramIn(ws, "rom.imc", {text, kSizesFromDevice});
        ASSERT_TRUE(compiled.Succeeded()) << device;
        const std::vector<std::string> lines = ReadLines(compiled.base + ".asm");
        EXPECT_NE(std::find(lines.begin(), lines.end(), upperByte), lines.end()) << device;
    }
}

// A timer interrupt reaches the handler that the interrupt statements
// name, through its vector: Timer 0 overflows 256 cycles after it starts,
// while the program runs through a long straight stretch of assignments
// to a variable of bank 2, so that bank 2 is selected when the interrupt
// comes. The handler's own variable in bank 0 must be written there, not
// at the same place in bank 2 (GUARD). With priorities on and the timer at
// low priority, the low vector's handler runs instead; it keeps BSR itself,
// as its return does not restore it.
TEST(DeviceStatementsRun, TimerInterruptReachesItsHandler) {
    std::string stretch;
    for (int i = 0; i < 200; ++i) stretch += "COUNT = " + std::to_string(1 + i % 2) + "\n";
    auto program = [&](bool lowPriority) {
        return std::string("ON_INTERRUPT GOTO ISR\n") + (lowPriority ? "ON_LOW_INTERRUPT LOWISR\n" : "") +
               "DF\nFLAG, 0, BYTE\nSAVEDBSR, 1, BYTE\nEDF\nADF\nCOUNT, 736, BYTE\nGUARD, 737, BYTE\nXV, 225, BYTE\nEADF\n"
               "START:\nFLAG = 0\n" +
               (lowPriority ? "RCON.7 = 1\nINTCON2.2 = 0\nINTCON = $E0\n" : "INTCON = $A0\n") +
               "T0CON = $C8\n" + stretch +
               "DONE:\nRETURN\n"
               "ISR:\nXV = 7\nT0CON = 0\nINTCON.2 = 0\nFLAG = 1\nRETFIE 1\n"
               "LOWISR:\nSAVEDBSR = BSR\nXV = 8\nT0CON = 0\nINTCON.2 = 0\nFLAG = 2\nBSR = SAVEDBSR\nRETFIE\n";
    };
    KvcWorkspace ws;
    for (bool lowPriority : {false, true}) {
        SCOPED_TRACE(lowPriority ? "low priority" : "high priority");
        CompiledProgram compiled = CompileProgramIn(ws, "isr.imc", {program(lowPriority)});
        ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText
                                          << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
        // The vector holds the jump to the handler.
        const ListedProgram listed = ReadListedProgram(compiled.base + ".lst");
        const ListedInstruction* vector = listed.At(lowPriority ? 0x18 : 0x08);
        ASSERT_TRUE(vector);
        ASSERT_TRUE(vector->target) << vector->source;
        Simulation sim(compiled.base);
        EXPECT_EQ(*vector->target, sim.Address(lowPriority ? "LOWISR" : "ISR")) << vector->source;

        SimulationRun run = sim.RunTo("DONE", {{"FLAG"}, {"COUNT"}, {"XV"}, {"GUARD"}});
        ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
        EXPECT_EQ(run.Value("FLAG"), lowPriority ? 2u : 1u);
        EXPECT_EQ(run.Value("XV"), lowPriority ? 8u : 7u);
        EXPECT_EQ(run.Value("GUARD"), 0u);
        EXPECT_EQ(run.Value("COUNT"), 2u);  // the stretch ran to its end after the handler
    }
}

// Bad input: each program fails with its numbered error at its line.
TEST(DeviceStatementsRun, BadInputGivesClearErrors) {
    KvcWorkspace ws;
    const struct {
        const char* what;
        std::string program;
        std::string errorLine;
    } cases[] = {
        {"unknown device", "' a program\nDEVICE 18F9999\nSTART:\n",
         ErrorLine(2, "Unknown device 18F9999: no declaration file " + std::string(KVC_BINARY_DIR) +
                          "/devices/18F9999.BAS")},
        {"a second device", "DEVICE 18F4520\nSTART:\nDEVICE 18F8722\n",
         ErrorLine(3, "Device 18F8722 differs from 18F4520, the device this program is compiled for")},
        {"redeclared variable", "DF\nX, 0, BYTE\nY, 1, WORD\nX, 2, BYTE\nEDF\n",
         ErrorLine(4, "Variable X redeclared: it is already at address 25")},
        {"a name the compiler writes", "DF\nX, 0, BYTE\nQMGLB2, 1, BYTE\nEDF\nSTART:\nSTOP\n",
         ErrorLine(3, "Variable QMGLB2 clashes with a name the compiler uses")},
        {"RAM exhausted", "DF\nX, 0, BYTE\nY, 1511, BYTE\nEDF\n",
         ErrorLine(3, "RAM exhausted: variable Y needs address 1536, the last RAM address by MAXRAM of " +
                          (ws / "bad.INF") + " is 1535")},
        {"constant out of range", "DF\nX, 0, BYTE\nEDF\nSTART:\nX = 256\n",
         ErrorLine(5, "Constant 256 out of range for the BYTE X")},
        {"setting the device does not have", "CONFIG\nCONFIG OSC = HS\nCONFIG PLLDIV = 5\nENDCONFIG\n",
         ErrorLine(3, "Configuration setting PLLDIV is not available on the 18F4520")},
        {"value the device does not have", "CONFIG\nCONFIG OSC = INTIO2\nENDCONFIG\n",
         ErrorLine(2, "Configuration setting OSC has no value INTIO2 on the 18F4520")},
    };
    for (const auto& c : cases) {
        CompiledProgram compiled = CompileProgramIn(ws, "bad.imc", {c.program});
        EXPECT_EQ(compiled.run.exitStatus, 1) << c.what;
        ASSERT_EQ(compiled.resultList.size(), 2u) << c.what;
        EXPECT_EQ(compiled.resultList[0], "ERROR") << c.what;
        EXPECT_EQ(compiled.resultList[1], c.errorLine) << c.what;
    }
}

}  // namespace device_statements_run_test
