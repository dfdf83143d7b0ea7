// The compiler switches: DECLARE and the statements named after a switch
// change the code after them (the line a setting writes), from their place
// in each pass; bad values are numbered errors.
#include "driver/device.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/statement_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace switches_test {

namespace {

// A switch's program, then a statement whose lines show the setting.
struct SwitchCase {
    std::vector<std::string> program;
    const char* probe;
    std::string line;  // a line of the probe's code
    bool present;      // whether the setting the switch leaves writes it
};

void PrepareSwitches() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 300);
    DeclareSymbol("N", TypeIntConst, "20000000");
}

bool HasLine(const TextList& code, const std::string& line) {
    return std::find(code.begin(), code.end(), line) != code.end();
}

}  // namespace

// What each switch does to the code after it. A watchdog that is on is
// cleared in STOP's loop; register operands by name or address; at 20 MHz
// DELAYUS 10 waits 50 cycles (1 + 3 × 16 - 1 in the loop, and two nops),
// at 4 MHz 10 (a count of 3); the large code model reads program-memory
// strings with the upper address byte; counts above the inline limit call
// the delay routine.
TEST(Switches, EachSwitchChangesTheCodeAfterIt) {
    const char* const kCallUs = "NOP;#REQ#_CALL QMDLYUS";
    const SwitchCase cases[] = {
        {{"DECLARE WATCHDOG = ON"}, "STOP", "    clrwdt", true},
        {{"DECLARE WATCHDOG ON"}, "STOP", "    clrwdt", true},
        {{"WATCHDOG ON"}, "STOP", "    clrwdt", true},
        {{"WATCHDOG TRUE"}, "STOP", "    clrwdt", true},
        {{"WATCHDOG 1", "WATCHDOG FALSE"}, "STOP", "    clrwdt", false},
        {{}, "STOP", "    clrwdt", false},
        {{"DECLARE _SHOW_VARS = OFF"}, "TOGGLE PORTB.1", "    btg 3969,1,0", true},
        {{"_SHOW_VARS 0", "_SHOW_VARS ON"}, "TOGGLE PORTB.1", "    btg PORTB,1,0", true},
        // A program has one clock, which it may repeat.
        {{"XTAL_ACTUAL 20000000", "XTAL_ACTUAL 20000000"}, "DELAYUS 10", "    movlw 16", true},
        {{"DECLARE XTAL_ACTUAL = $1312D00"}, "DELAYUS 10", "    movlw 16", true},
        {{"DECLARE XTAL_ACTUAL N"}, "DELAYUS 10", "    movlw 16", true},
        {{}, "DELAYUS 10", "    movlw 3", true},
        {{"CODE_MODEL large"}, "ASSIGN#CS", "NOP;#REQ#_CALL QM_LOAD_MEMSTRL", true},
        {{"DECLARE CODE_MODEL = 1", "CODE_MODEL SMALL"}, "ASSIGN#CS", "NOP;#REQ#_CALL QM_LOAD_MEMSTR", true},
        // 1000 is held at 255; 256 cycles would be inline under 1000.
        {{"INLINE_DELAYUS 1000"}, "DELAYUS 256", "NOP;#REQ#_CALL QMDLYUS16", true},
        {{"INLINE_DELAYUS 1000"}, "DELAYUS 255", kCallUs, false},
        {{"INLINE_DELAYUS 0"}, "DELAYUS 1", kCallUs, true},
        {{"DECLARE INLINE_DELAYUS = %1000"}, "DELAYUS 9", kCallUs, true},
        {{"DECLARE INLINE_DELAYUS = %1000"}, "DELAYUS 8", kCallUs, false},
    };
    for (const SwitchCase& c : cases) {
        PrepareSwitches();
        std::vector<std::string> program = c.program;
        program.push_back(c.probe);
        const CompiledLines out = CompileLines(program);
        const std::string what = (c.program.empty() ? std::string("no switch") : c.program.back()) + ", " + c.probe;
        EXPECT_EQ(out.errors, TextList{}) << what;
        EXPECT_EQ(HasLine(out.code, c.line), c.present) << what << ": " << c.line;
    }
}

// The bootloader switch acts on the reset vector, which the library writer
// reads (switches_run_test holds its line).
TEST(Switches, BootloaderSwitchSetsItsSetting) {
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"DECLARE BOOTLOADER OFF"}, 0}, {{"DECLARE BOOTLOADER = 0", "DECLARE BOOTLOADER TRUE"}, 1}};
    for (const auto& [program, on] : cases) {
        PrepareSwitches();
        EXPECT_EQ(CompileLines(program).errors, TextList{}) << program.back();
        EXPECT_EQ(Program.BootloaderOn, on) << program.back();
    }
}

// Switches that change nothing leave the code after them as it was.
TEST(Switches, SwitchesWithoutEffect) {
    const std::vector<std::string> probe = {"TOGGLE PORTB.1", "DELAYUS 300", "ASSIGN#CS", "STOP"};
    PrepareSwitches();
    const TextList plain = CompileLines(probe).code;
    for (const char* sw : {"ACCESS_UPPER_64K ON", "_OPT2 SPEED", "DECLARE _WREG_TRACKING ON", "DECLARE LCD_DTPIN PORTB.4"}) {
        PrepareSwitches();
        std::vector<std::string> program = {sw};
        program.insert(program.end(), probe.begin(), probe.end());
        const CompiledLines out = CompileLines(program);
        EXPECT_EQ(out.errors, TextList{}) << sw;
        EXPECT_EQ(out.code, plain) << sw;
    }
}

// A switch acts from its place onwards: the register operands before
// _SHOW_VARS OFF are names, after it addresses.
TEST(Switches, ActFromTheirPlace) {
    PrepareSwitches();
    CompiledLines out = CompileLines({"TOGGLE PORTB.1", "_SHOW_VARS OFF", "TOGGLE PORTB.1", "_SHOW_VARS ON"});
    EXPECT_EQ(out.code,
              (TextList{"    btg PORTB,1,0", "    bcf TRISB,1,0", "    btg 3969,1,0", "    bcf 3987,1,0"}));
    // Pass 4 starts from the settings, not from the last switch of pass 3:
    // the code model and the inline delays before the switch are the
    // settings'.
    PrepareSwitches();
    out = CompileLines({"ASSIGN#CS", "DELAYUS 1", "CODE_MODEL LARGE", "INLINE_DELAYUS 0", "ASSIGN#CS", "DELAYUS 1"});
    const auto calls = [&out](const std::string& routine) {
        return std::count(out.code.begin(), out.code.end(), "NOP;#REQ#_CALL " + routine);
    };
    EXPECT_EQ(calls("QM_LOAD_MEMSTR"), 1);
    EXPECT_EQ(calls("QM_LOAD_MEMSTRL"), 1);
    EXPECT_EQ(calls("QMDLYUS"), 1);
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
