// The configuration block: settings collected in pass 4 only, a later
// setting of a name replacing the earlier one, the CONFIG lines written
// after the program, the watchdog flag, and the errors of a block without
// its end and of settings the device does not have.
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "statements/config_block.h"
#include "statements/statement_state.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Runs the program's pass 4 and the driver's writing of the settings.
TextList Pass4(const std::vector<std::string>& program, int pass = 4) {
    PrepareCodegen(pass);
    DeclareAt(0, "X", 0x20);
    LoadProgramLines(program);
    RunPass();
    if (Stmt.ConfigSeen) EmitConfig();
    return TakeCode();
}

}  // namespace

TEST(ConfigBlock, SettingsAndTheirLines) {
    const struct {
        std::vector<std::string> program;
        TextList code;
        uint8_t watchdog;
    } cases[] = {
        {{"CONFIG", "CONFIG OSC = HS", "CONFIG WDT = OFF", "CONFIG WDT = ON", "ENDCONFIG"},
         {" CONFIG OSC = HS", " CONFIG WDT = ON"},
         1},
        // Without the blanks the setting is the same, but sets no watchdog.
        {{"CONFIG", "CONFIG WDT=ON", "ENDCONFIG"}, {" CONFIG WDT = ON"}, 0},
        // Several settings on one line stay one line; comments are dropped.
        {{"CONFIG", "CONFIG lvp = off, PBADEN = OFF ' ports", "ENDCONFIG"}, {" CONFIG LVP = OFF,PBADEN=OFF"}, 0},
        // Only the last block counts.
        {{"CONFIG", "CONFIG OSC = HS", "ENDCONFIG", "CONFIG", "CONFIG OSC = XT", "ENDCONFIG"},
         {" CONFIG OSC = XT"},
         0},
        // `endconfig` is no setting but does not end the block either.
        {{"CONFIG", "CONFIG OSC = HS", "endconfig", "CONFIG BOR = OFF", "ENDCONFIG"},
         {" CONFIG OSC = HS", " CONFIG BOR = OFF"},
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
        EXPECT_EQ(Stmt.WatchdogOn, c.watchdog) << c.program[1];
        EXPECT_TRUE(Driver.ConfigList.empty());
    }
}

TEST(ConfigBlock, PassThreeCollectsNothing) {
    EXPECT_EQ(Pass4({"CONFIG", "CONFIG WDT = ON", "ENDCONFIG", "X = 1"}, 3), TextList{});
    EXPECT_EQ(TakeErrors(), TextList{});
    EXPECT_EQ(Stmt.ConfigSeen, 0);
    EXPECT_EQ(Stmt.WatchdogOn, 0);
}

TEST(ConfigBlock, ABlockWithoutItsEndIsAnError) {
    EXPECT_EQ(Pass4({"X = 1", "CONFIG", "CONFIG OSC = HS", "X = 2"}), (TextList{"    movlw 1", "    movwf X,0"}));
    EXPECT_EQ(Driver.ErrorList, TextList{"Error at Line [2]\t*** ENDCONFIG missing! ***"});
    EXPECT_EQ(Stmt.ConfigSeen, 0);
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
