// The configuration block: settings read in passes 3 and 4, a setting
// given twice refused at its line, the CONFIG lines written
// after the program, the watchdog flag known before pass 4 writes any code,
// and the errors of a block without its end and of settings the device
// does not have.
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/program_facts.h"
#include "statements/config_block.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace config_block_test {

namespace {

// Runs the program's pass 4 and the driver's writing of the settings.
TextList Pass4(const std::vector<std::string>& program, int pass = 4) {
    PrepareCodegen(pass);
    DeclareAt(0, "X", 0x20);
    LoadProgramLines(program);
    RunPass();
    if (Program.ConfigSeen) EmitConfig();
    return TakeCode();
}

}  // namespace

TEST(ConfigBlock, SettingsAndTheirLines) {
    const struct {
        std::vector<std::string> program;
        TextList code;
        uint8_t watchdog;
    } cases[] = {
        {{"CONFIG", "CONFIG OSC = HS", "CONFIG WDT = ON", "ENDCONFIG"}, {" CONFIG OSC = HS", " CONFIG WDT = ON"}, 1},
        // Whatever the blanks, the setting and the watchdog are the same.
        {{"CONFIG", "CONFIG WDT=ON", "ENDCONFIG"}, {" CONFIG WDT = ON"}, 1},
        {{"CONFIG", "CONFIG  WDT\t=  ON", "ENDCONFIG"}, {" CONFIG WDT = ON"}, 1},
        // The setting decides, in whatever name the device gives it; any
        // value but OFF can leave the watchdog running.
        {{"CONFIG", "CONFIG WDT = OFF", "ENDCONFIG"}, {" CONFIG WDT = OFF"}, 0},
        {{"CONFIG", "CONFIG OSC = HS, WDTEN = NOSLP", "ENDCONFIG"}, {" CONFIG OSC = HS,WDTEN=NOSLP"}, 1},
        {{"CONFIG", "CONFIG WDTEN = OFF", "ENDCONFIG"}, {" CONFIG WDTEN = OFF"}, 0},
        {{"CONFIG", "CONFIG WDTPS = 128", "ENDCONFIG"}, {" CONFIG WDTPS = 128"}, 0},
        // Several settings on one line stay one line; comments are dropped.
        {{"CONFIG", "CONFIG lvp = off, PBADEN = OFF ' ports", "ENDCONFIG"}, {" CONFIG LVP = OFF,PBADEN=OFF"}, 0},
        // A second block adds its settings to the first's.
        {{"CONFIG", "CONFIG OSC = HS", "ENDCONFIG", "CONFIG", "CONFIG WDT = ON", "ENDCONFIG"},
         {" CONFIG OSC = HS", " CONFIG WDT = ON"},
         1},
        {{"CONFIG", "CONFIG OSC = HS", "CONFIG BOR = OFF", "ENDCONFIG", "X = 1", "CONFIG", "CONFIG LVP = OFF",
          "ENDCONFIG"},
         {"    movlw 1", "    movwf X,0", " CONFIG OSC = HS", " CONFIG BOR = OFF", " CONFIG LVP = OFF"},
         0},
        // The program goes on after the block, also on ENDCONFIG's line;
        // the settings come last.
        {{"CONFIG", "CONFIG OSC = HS", "ENDCONFIG : X = 1", "X = 2"},
         {"    movlw 1", "    movwf X,0", "    movlw 2", "    movwf X,0", " CONFIG OSC = HS"},
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pass4(c.program), c.code) << c.program[1];
        EXPECT_EQ(TakeErrors(), TextList{}) << c.program[1];
        EXPECT_EQ(Program.WatchdogOn, c.watchdog) << c.program[1];
        EXPECT_TRUE(Driver.ConfigList.empty());
    }
}

// STOP after the block keeps the watchdog cleared while the program waits.
TEST(ConfigBlock, StopClearsTheWatchdogTheSettingsSwitchOn) {
    EXPECT_EQ(Pass4({"CONFIG", "CONFIG WDT=ON", "ENDCONFIG", "STOP"}),
              (TextList{"QMGLB2", "    clrwdt", "NOP;[BRA#] QMGLB2", " CONFIG WDT = ON"}));
}

// Pass 3 writes nothing, but learns what the settings say of the watchdog,
// so that code before the block clears it too.
TEST(ConfigBlock, PassThreeLearnsTheWatchdogAndWritesNothing) {
    EXPECT_EQ(Pass4({"CONFIG", "CONFIG WDT = ON", "ENDCONFIG", "X = 1"}, 3), TextList{});
    EXPECT_EQ(TakeErrors(), TextList{});
    EXPECT_EQ(Program.WatchdogConfigured, 1);
}

TEST(ConfigBlock, CodeBeforeTheBlockClearsTheWatchdog) {
    const TextList stop = {"QMGLB2", "    clrwdt", "NOP;[BRA#] QMGLB2"};
    const struct {
        std::vector<std::string> program;
        bool clears;
    } cases[] = {
        {{"STOP", "CONFIG", "CONFIG WDT = ON", "ENDCONFIG"}, true},
        {{"STOP", "CONFIG", "CONFIG WDTEN = NOSLP", "ENDCONFIG"}, true},
        // The setting decides in whichever block it stands.
        {{"STOP", "CONFIG", "CONFIG OSC = HS", "ENDCONFIG", "CONFIG", "CONFIG WDT = OFF", "ENDCONFIG"}, false},
        {{"STOP", "CONFIG", "CONFIG OSC = HS", "ENDCONFIG", "CONFIG", "CONFIG WDT = ON", "ENDCONFIG"}, true},
        // The switch still acts from its place on.
        {{"WATCHDOG OFF", "STOP", "CONFIG", "CONFIG WDT = ON", "ENDCONFIG"}, false},
    };
    for (const auto& c : cases) {
        PrepareCodegen(3);
        DeclareAt(0, "X", 0x20);
        LoadProgramLines(c.program);
        ResetPass();
        RunPass();
        Driver.PassNumber = 4;
        ResetPass();
        RunPass();
        ASSERT_EQ(TakeErrors(), TextList{}) << c.program[2];
        EXPECT_EQ(TakeCode(), c.clears ? stop : TextList({"QMGLB2", "NOP;[BRA#] QMGLB2"})) << c.program[2];
    }
}

// A setting given again, on its line, on a later line or in a later block,
// is refused at the line that repeats it: the assembler refuses two on one
// line, and of two lines one would lose silently.
TEST(ConfigBlock, ASettingGivenTwiceIsRefused) {
    const struct {
        std::vector<std::string> program;
        std::string error;
    } cases[] = {
        {{"CONFIG", "CONFIG OSC = HS, OSC = XT", "ENDCONFIG"},
         "Error at Line [2]\t*** Configuration setting OSC given twice (OSC = HS, then OSC = XT): keep one! ***"},
        {{"CONFIG", "CONFIG OSC = HS", "CONFIG WDT = ON", "CONFIG osc = XT", "ENDCONFIG"},
         "Error at Line [4]\t*** Configuration setting OSC given twice (OSC = HS, then OSC = XT): keep one! ***"},
        {{"CONFIG", "CONFIG WDT = ON : CONFIG WDT = ON", "ENDCONFIG"},
         "Error at Line [2]\t*** Configuration setting WDT given twice (WDT = ON, then WDT = ON): keep one! ***"},
        {{"CONFIG", "CONFIG WDT = ON", "ENDCONFIG", "X = 1", "CONFIG", "CONFIG WDT = OFF", "ENDCONFIG"},
         "Error at Line [6]\t*** Configuration setting WDT given twice (WDT = ON, then WDT = OFF): keep one! ***"},
    };
    for (const auto& c : cases) {
        Pass4(c.program, 3);
        EXPECT_EQ(Driver.ErrorList, TextList{c.error}) << c.program[1];
    }
}

TEST(ConfigBlock, ABlockWithoutItsEndIsAnError) {
    EXPECT_EQ(Pass4({"X = 1", "CONFIG", "CONFIG OSC = HS", "X = 2"}), (TextList{"    movlw 1", "    movwf X,0"}));
    EXPECT_EQ(Driver.ErrorList, TextList{"Error at Line [2]\t*** ENDCONFIG missing! ***"});
    EXPECT_EQ(Program.ConfigSeen, 0);
}

// `endconfig` would be neither a setting nor the block's end: it is refused
// at its line, and the block ends there. The setting after it then stands
// on a CONFIG line that starts a block, where it would be lost: refused too.
TEST(ConfigBlock, EndInAnotherCaseIsRefusedAtItsLine) {
    Pass4({"CONFIG", "CONFIG OSC = HS", "endconfig", "CONFIG BOR = OFF", "ENDCONFIG"});
    EXPECT_EQ(Driver.ErrorList,
              (TextList{"Error at Line [3]\t*** endconfig does not end the block: block ends are written in upper case "
                        "(ENDCONFIG)! ***",
                        "Error at Line [4]\t*** Only a comment may follow CONFIG on its line! ***"}));
}

// With the device's settings known, a setting or value it does not have is
// reported at its line.
TEST(ConfigBlock, SettingsTheDeviceDoesNotHave) {
    const struct {
        const char* line;
        TextList messages;
    } cases[] = {
        {"CONFIG OSC = HS", {}},
        {"CONFIG OSC = hs, WDT = ON", {}},
        {"CONFIG FOO = ON", {"Configuration setting FOO is not available on the 18F4520"}},
        {"CONFIG OSC = XT", {"Configuration setting OSC has no value XT on the 18F4520"}},
        {"CONFIG OSC = HS, WDT = MAYBE", {"Configuration setting WDT has no value MAYBE on the 18F4520"}},
        {"CONFIG OSC", {"Configuration setting must read NAME = VALUE: OSC"}},
        {"CONFIG OSC = ", {"Configuration setting must read NAME = VALUE: OSC="}},
    };
    for (const auto& c : cases) {
        PrepareCodegen();
        Device.ConfigOptions = {{"OSC", {"LP", "HS"}}, {"WDT", {"OFF", "ON"}}};
        LoadProgramLines({"CONFIG", c.line, "ENDCONFIG"});
        RunPass();
        TextList expected;
        for (const std::string& m : c.messages) expected.push_back("Error at Line [2]\t*** " + m + "! ***");
        EXPECT_EQ(Driver.ErrorList, expected) << c.line;
    }
}

}  // namespace config_block_test
