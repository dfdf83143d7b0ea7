// DEVICE: the device name, with or without `=`.
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "statements/device_statement.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace device_statement_test {

// Checks the DEVICE statement at two levels: ReadDeviceName alone, which takes the name from the
// current line, and CompileDevice, which judges that name against the device already in force.
// Both work on the global Line, Driver and Device, so a case resets the state, sets the line and
// moves the position past the keyword before it calls them.
TEST(DeviceStatement, LoaderReadsTheNameWithOrWithoutEquals) {
    struct Case {
        const char* line;
        const char* device;
    } cases[] = {
        {"DEVICE = 18F452", "18F452"},
        {"DEVICE 18F452", "18F452"},
        {"DEVICE=18f2550", "18F2550"},
        {"DEVICE 18F452 ' comment", "18F452"},
        {"DEVICE 12345678901234567890", "12345678901234567890"},  // 20 characters
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        SetCurrentLine(c.line);
        // DEVICE has six letters, so reading starts at the blank or the `=` that follows.
        Line.LinePos = 6;
        EXPECT_TRUE(ReadDeviceName()) << c.line;
        EXPECT_EQ(Line.TokenText, c.device) << c.line;
        EXPECT_EQ(Driver.ErrorCount, 0u);
    }
    ResetCompilerState();
    SetCurrentLine("DEVICE 123456789012345678901");  // 21 characters
    Line.LinePos = 6;
    EXPECT_FALSE(ReadDeviceName());
}

TEST(DeviceStatement, OverlongNameIsReportedInPassOne) {
    ResetCompilerState();
    Driver.PassNumber = 1;
    SetCurrentLine("DEVICE 123456789012345678901");
    Line.LinePos = 6;
    CompileDevice();
    // 18F4520 was in force before the statement; a refused name must not replace it.
    EXPECT_EQ(Device.DeviceName, "18F4520");
    // Stops the test here if the list is empty, since the next check reads its first entry.
    ASSERT_EQ(Driver.ErrorList.size(), 1u);
    EXPECT_EQ(Driver.ErrorList[0],
              "Error at Line [1]\t*** Device name too long: 123456789012345678901 (at most 20 characters)! ***");
    ResetCompilerState();
}

// The loader has read the data of the device the first DEVICE statement
// names; a later statement must name the same device.
TEST(DeviceStatement, LaterStatementsNameTheSameDevice) {
    const struct {
        int pass;
        const char* line;
        TextList errors;
    } cases[] = {
        {1, "DEVICE 18F4520", {}},
        {1, "DEVICE = 18F4620",
         {"Error at Line [1]\t*** Device 18F4620 differs from 18F4520, the device this program is compiled for! ***"}},
        {3, "DEVICE 18F4620", {}},  // reported once, in pass 1
    };
    for (const auto& c : cases) {
        ResetCompilerState();
        Driver.PassNumber = c.pass;
        SetCurrentLine(c.line);
        Line.LinePos = 6;
        CompileDevice();
        EXPECT_EQ(Device.DeviceName, "18F4520") << c.line;
        // Comparing the whole list makes the empty cases demand silence: in pass 3 the differing
        // 18F4620 adds no second report.
        EXPECT_EQ(Driver.ErrorList, c.errors) << c.line;
    }
    ResetCompilerState();
}

}  // namespace device_statement_test
