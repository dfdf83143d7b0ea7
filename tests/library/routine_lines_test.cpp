// The three rules that shape runtime-routine lines: register operands,
// watchdog pads and the movff/movffl choice.
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "library/routine_lines.h"
#include "support/library_fixture.h"

#include <gtest/gtest.h>

namespace routine_lines_test {

namespace {

void ClassicDevice() {
    ResetCompilerState();
    AddRegisters(kClassicRegisters);
    DeclareSystemVariablesFrom(0x60);
}

const char* const kMissing = "Error at Line [1]\t*** Invalid register/symbol name: NOSUCH! ***";

}  // namespace

TEST(RoutineLines, RegisterOperandsAreNamesOrAddresses) {
    struct Case {
        int showLibVar;
        const char* text;
        const char* line;
        unsigned errors;
    } cases[] = {
        {1, "    movwf {QM_SV0},0", "    movwf QM_SV0,0", 0},
        {0, "    movwf {QM_SV0},0", "    movwf 96,0", 0},
        {0, "    movff {INDF0},{QM_SV7}", "    movff 4079,120", 0},
        {0, "    btfss {STATUS},0,0", "    btfss 4056,0,0", 0},
        // Labels, literals and expressions outside braces are never touched.
        {0, "    movlw ((QM_CONVTABLE >> 8) & 255)", "    movlw ((QM_CONVTABLE >> 8) & 255)", 0},
        {0, "    rcall QM_BITTOMSK", "    rcall QM_BITTOMSK", 0},
        {0, "QM_SV0", "QM_SV0", 0},
        {0, "    bad {QM_SV0", "    bad {QM_SV0", 0},
        // A name the device lacks: written as 0 and reported, writing goes on.
        {0, "    movwf {NOSUCH},0", "    movwf 0,0", 1},
        // Shown by name, it is not looked up at all.
        {1, "    movwf {NOSUCH},0", "    movwf NOSUCH,0", 0},
    };
    for (const Case& c : cases) {
        ClassicDevice();
        Config.ShowLibVar = c.showLibVar;
        EXPECT_EQ(RoutineLine(c.text), c.line);
        EXPECT_EQ(Driver.ErrorCount, c.errors) << c.text;
        if (c.errors) {
            EXPECT_EQ(Driver.ErrorList.back(), kMissing);
        }
    }
}

TEST(RoutineLines, WatchdogPadsKeepTheirCycles) {
    for (uint8_t watchdog : {0, 1}) {
        ClassicDevice();
        Program.WatchdogOn = watchdog;
        TextList one, two, shift;
        WriteWatchdogPad1(one);
        WriteWatchdogPad2(two);
        WriteShiftWatchdogLine(shift);
        if (watchdog) {
            EXPECT_EQ(one, TextList{"    clrwdt"});
            EXPECT_EQ(two, (TextList{"    clrwdt", "    nop"}));
            EXPECT_EQ(shift, TextList{"    clrwdt"});
        } else {
            EXPECT_EQ(one, TextList{"    nop"});
            EXPECT_EQ(two, TextList{"    bra $ + 2"});
            EXPECT_TRUE(shift.empty());
        }
    }
}

// On the extended core the SFRs may lie above the 4 KB that movff reaches.
TEST(RoutineLines, MovfflOnlyWhereMovffCannotReach) {
    const std::vector<RegisterAddress> highProducts = {
        {"PRODL", 0x3FF3}, {"PRODH", 0x3FF4}, {"INDF0", 0x0EF}, {"TBLPTRL", 0x0F6},
        {"TBLPTRH", 0x0F7}, {"FSR1L", 0x0E1}, {"FSR1H", 0x0E2}};
    struct Case {
        uint8_t xv;
        bool highRegisters;
        RegisterPair first;
        RegisterPair second;  // {nullptr, nullptr}: one pair
        bool movffl;
    } cases[] = {
        {0, true, {"PRODH", "PRODL"}, {nullptr, nullptr}, false},
        {1, true, {"PRODH", "PRODL"}, {nullptr, nullptr}, true},
        {1, true, {"INDF0", "PRODL"}, {nullptr, nullptr}, true},
        {1, false, {"PRODH", "PRODL"}, {nullptr, nullptr}, false},
        {1, true, {"TBLPTRL", "FSR1L"}, {"TBLPTRH", "FSR1H"}, false},
        {1, true, {"TBLPTRL", "FSR1L"}, {"TBLPTRH", "PRODH"}, true},
        {1, true, {"TBLPTRL", "PRODL"}, {"TBLPTRH", "PRODH"}, true},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        AddRegisters(c.highRegisters ? highProducts : kClassicRegisters);
        Device.Is18XvCore = c.xv;
        bool chosen = c.second.first ? MovfflNeeded(c.first, c.second) : MovfflNeeded(c.first);
        EXPECT_EQ(chosen, c.movffl) << c.first.first << "," << c.first.second;
        EXPECT_EQ(Driver.ErrorCount, 0u);
    }
    ClassicDevice();
    Config.ShowLibVar = 0;
    EXPECT_EQ(MovffLine(false, "PRODL", "QM_SV1"), "    movff 4083,100");
    Config.ShowLibVar = 1;
    EXPECT_EQ(MovffLine(true, "PRODL", "QM_SV1"), "    movffl PRODL,QM_SV1");
}

// Names are looked up for the choice only on the extended core, and then
// even when they are shown by name; the second pair only when needed.
TEST(RoutineLines, MovffChoiceLooksNamesUpOnlyOnTheExtendedCore) {
    ClassicDevice();
    Config.ShowLibVar = 1;
    EXPECT_FALSE(MovfflNeeded({"NOSUCH", "PRODL"}));
    EXPECT_EQ(Driver.ErrorCount, 0u);

    Device.Is18XvCore = 1;
    EXPECT_FALSE(MovfflNeeded({"NOSUCH", "PRODL"}));
    EXPECT_EQ(Driver.ErrorList, TextList{kMissing});

    ClassicDevice();
    AddRegisters({{"FAR", 0x1000}});
    Device.Is18XvCore = 1;
    EXPECT_TRUE(MovfflNeeded({"FAR", "PRODL"}, {"NOSUCH", "PRODH"}));
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

}  // namespace routine_lines_test
