// The compiler switches: DECLARE and the statements named after a switch
// set what the code generators and the library writer read, from their
// place in each pass; bad values are numbered errors.
#include "driver/device.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/statement_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace switches_test {

namespace {

struct SwitchCase {
    std::vector<std::string> program;
    std::function<int64_t()> read;  // the setting after pass 4
    int64_t expected;
};

int64_t Watchdog() { return Program.WatchdogOn; }
int64_t ShowVar() { return Config.ShowVar; }
int64_t Bootloader() { return Program.BootloaderOn; }
int64_t Clock() { return Device.ClockHz; }
int64_t LargeModel() { return Config.LargeCodeModel; }
int64_t DelayUs() { return Config.InlineDelayUs; }

void PrepareSwitches() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 300);
    DeclareSymbol("N", TypeIntConst, "12");
}

}  // namespace

TEST(Switches, EachSwitchSetsItsSetting) {
    const SwitchCase cases[] = {
        {{"DECLARE WATCHDOG = ON"}, Watchdog, 1},
        {{"DECLARE WATCHDOG ON"}, Watchdog, 1},
        {{"WATCHDOG ON"}, Watchdog, 1},
        {{"WATCHDOG TRUE"}, Watchdog, 1},
        {{"WATCHDOG 1", "WATCHDOG FALSE"}, Watchdog, 0},
        {{"DECLARE _SHOW_VARS = OFF"}, ShowVar, 0},
        {{"_SHOW_VARS 0", "_SHOW_VARS ON"}, ShowVar, 1},
        {{"DECLARE BOOTLOADER OFF"}, Bootloader, 0},
        {{"DECLARE BOOTLOADER = 0", "DECLARE BOOTLOADER TRUE"}, Bootloader, 1},
        // Only the first clock of a pass counts.
        {{"XTAL_ACTUAL 20000000", "XTAL_ACTUAL 8000000"}, Clock, 20000000},
        {{"DECLARE XTAL_ACTUAL = $10"}, Clock, 16},
        {{"DECLARE XTAL_ACTUAL N"}, Clock, 12},
        {{"CODE_MODEL large"}, LargeModel, 1},
        {{"DECLARE CODE_MODEL = 1", "CODE_MODEL SMALL"}, LargeModel, 0},
        {{"CODE_MODEL LARGE", "CODE_MODEL 2"}, LargeModel, 1},
        {{"INLINE_DELAYUS 1000"}, DelayUs, 255},
        {{"INLINE_DELAYUS 0"}, DelayUs, 0},
        {{"DECLARE INLINE_DELAYUS = %1000"}, DelayUs, 8},
        // Switches that change nothing.
        {{"ACCESS_UPPER_64K ON"}, DelayUs, 255},
        {{"_OPT2 SPEED"}, DelayUs, 255},
        {{"DECLARE _WREG_TRACKING ON"}, DelayUs, 255},
        {{"DECLARE LCD_DTPIN PORTB.4"}, DelayUs, 255},
    };
    for (const SwitchCase& c : cases) {
        PrepareSwitches();
        CompiledLines out = CompileLines(c.program);
        EXPECT_TRUE(out.errors.empty()) << c.program.front() << ": " << out.errors.front();
        EXPECT_TRUE(out.code.empty()) << c.program.front();
        EXPECT_EQ(c.read(), c.expected) << c.program.back();
    }
}

// A switch acts from its place onwards: the register operands before
// _SHOW_VARS OFF are names, after it addresses.
TEST(Switches, ActFromTheirPlace) {
    PrepareSwitches();
    CompiledLines out = CompileLines({"TOGGLE PORTB.1", "_SHOW_VARS OFF", "TOGGLE PORTB.1", "_SHOW_VARS ON"});
    EXPECT_EQ(out.code,
              (TextList{"    btg PORTB,1,0", "    bcf TRISB,1,0", "    btg 3969,1,0", "    bcf 3987,1,0"}));
    // The clock of pass 3 stands in pass 4 until its first XTAL_ACTUAL.
    PrepareSwitches();
    CompileLines({"XTAL_ACTUAL 20000000"});
    EXPECT_EQ(Program.XtalActualSeen, 1);
    EXPECT_EQ(Device.ClockHz, 20000000u);
}

TEST(Switches, BadValuesAreNumberedErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"ACCESS_UPPER_64K MAYBE", "Invalid switch"},
        {"DECLARE WATCHDOG = YES", "Invalid switch"},
        {"_SHOW_VARS", "Value Missing"},
        {"DECLARE BOOTLOADER =", "Value Missing"},
        {"XTAL_ACTUAL NOPE", "' NOPE ' not found"},
        {"INLINE_DELAYUS", "Value Expected"},
    };
    for (const auto& [statement, message] : cases) {
        PrepareSwitches();
        EXPECT_EQ(CompileLines({statement}).errors, TextList{message}) << statement;
    }
    // A clock that cannot be read leaves the clock as it was.
    PrepareSwitches();
    CompileLines({"XTAL_ACTUAL NOPE"});
    EXPECT_EQ(Device.ClockHz, 4000000u);
    // A bad switch value switches the setting off.
    PrepareSwitches();
    EXPECT_EQ(CompileLines({"WATCHDOG ON", "WATCHDOG MAYBE"}).errors, TextList{"Invalid switch"});
    EXPECT_EQ(Program.WatchdogOn, 0);
}

}  // namespace switches_test
