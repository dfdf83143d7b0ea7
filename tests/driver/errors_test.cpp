// Error lines, the 21-error cap and line emission by pass.
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace errors_test {

// Checks how error codes become message lines, how many errors are kept, and where emitted
// assembly lines go. ErrorLine builds the text from a code, a detail and a line index; ReportError
// records such lines in Driver and moves the scanner to the end of its line. EmitLine depends on
// Driver.PassNumber and Driver.InConstBlock, so these are set before each call.
TEST(Errors, LineTexts) {
    struct Case {
        int code;
        const char* text;
        const char* line;
    } cases[] = {
        {0, "boom", "Error: *** boom ***"},
        {1, "Quote missing", "Error at Line [5]\t*** Quote missing! ***"},
        {2, "", "Error at Line [5]\t*** Syntax Error! ***"},
        {2, "IF", "Error at Line [5]\t*** IF Syntax Error! ***"},
        {3, "ignored", "Error at Line [5]\t*** Comma missing! ***"},
        {14, "X", "Error at Line [5]\t*** 'X' PROTECTED keyword! ***"},
        {17, "THEN", "Error at Line [5]\t*** THEN Missing! ***"},
        {61, "FLOAT", "Error at Line [5]\t*** Not supported with FLOAT! ***"},
        {62, "X", "Error at Line [5]\t*** X ! ***"},
        {70, "A", "Error at Line [5]\t*** Quotes missing A Declare! ***"},
        // Every line says what is wrong, the codes that once had no
        // message of their own included.
        {9, "BITWISE AND", "Error at Line [5]\t*** Not supported with a FLOAT: BITWISE AND! ***"},
        {21, "FLOAT", "Error at Line [5]\t*** Invalid operand type: FLOAT! ***"},
        {47, "", "Error at Line [5]\t*** String not allowed here! ***"},
        {72, "VF.40", "Error at Line [5]\t*** Bit number out of range: VF.40! ***"},
        {72, "", "Error at Line [5]\t*** Bit number out of range! ***"},
        {53, "", "Error at Line [5]\t*** Error 53! ***"},
        {999, "x", "Error at Line [5]\t*** Error 999: x! ***"},
        {79, "", "Error at Line [5]\t*** incorrectly terminated! ***"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorLine(c.code, c.text, 4), c.line) << c.code;
}

TEST(Errors, AtMost21AreRecordedAndEveryOneEndsTheLine) {
    ResetCompilerState();
    // The line must not be empty: with a length of 0 the position would already equal the end.
    LoadProgramLines({"A B C"});
    for (int i = 0; i < 22; ++i) {
        // Moved back each time, so that the 22nd report, which is no longer recorded, also has to
        // end the line.
        Line.LinePos = 0;
        ReportError(1, "e" + std::to_string(i));
        EXPECT_EQ(Line.LinePos, Line.LineLen);
    }
    EXPECT_EQ(Driver.ErrorCount, 21u);
    EXPECT_EQ(Driver.ErrorList.size(), 21u);
    // The reports run from e0 to e21. The 21st, e20, is the last one kept, and the count stops
    // with the list.
    EXPECT_EQ(Driver.ErrorList.back(), "Error at Line [1]\t*** e20! ***");
}

TEST(Errors, EmitLineOnlyInPassFour) {
    ResetCompilerState();
    for (int pass : {1, 3}) {
        Driver.PassNumber = pass;
        EmitLine("    nop");
    }
    EXPECT_TRUE(Driver.CodeList.empty());
    Driver.PassNumber = 4;
    EmitLine("    nop");
    // Inside a constant block the line goes to ConstList instead of CodeList, not to both.
    Driver.InConstBlock = 1;
    EmitLine("    db 1");
    EXPECT_EQ(Driver.CodeList, TextList{"    nop"});
    EXPECT_EQ(Driver.ConstList, TextList{"    db 1"});
}

}  // namespace errors_test
