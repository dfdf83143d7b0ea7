// The interrupt statements: the handler names in every pass, and a vector
// that would jump nowhere.
#include "driver/compile_driver.h"
#include "driver/driver_state.h"
#include "driver/labels.h"
#include "driver/program_facts.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace interrupt_statements_test {

// Compiles each line alone in passes 1, 3 and 4, and expects the same handler flags and names from
// each pass, with no errors and no code emitted. `GOTO Isr` must give `ISR`, so the stored name is
// in upper case whatever the source wrote.
TEST(InterruptStatements, HandlerNames) {
    const struct {
        const char* line;
        // An empty name means that the line leaves this vector unused.
        const char* high;
        const char* low;
    } cases[] = {
        {"ON_INTERRUPT ISR", "ISR", ""},
        {"ON_INTERRUPT GOTO Isr", "ISR", ""},
        {"ON_HARDWARE_INTERRUPT ISR : ON_LOW_INTERRUPT LOWISR", "ISR", "LOWISR"},
        {"ON_LOW_INTERRUPT GOTO LOWISR", "", "LOWISR"},
    };
    for (const auto& c : cases) {
        for (int pass : {1, 3, 4}) {
            PrepareCodegen(1);
            // The handlers' labels, which pass 1 enters.
            AddLabel("ISR");
            AddLabel("LOWISR");
            Driver.PassNumber = pass;
            LoadProgramLines({c.line});
            RunPass();
            EXPECT_EQ(TakeErrors(), TextList{}) << c.line;
            EXPECT_EQ(TakeCode(), TextList{}) << c.line;
            // The expected flag comes from the name's first character: `""` starts with its
            // terminator and gives 0, `"ISR"` gives 1.
            EXPECT_EQ(Program.HighIntHandlerUsed, *c.high != 0) << c.line;
            EXPECT_EQ(Program.HighIntHandlerName, c.high) << c.line;
            EXPECT_EQ(Program.LowIntHandlerUsed, *c.low != 0) << c.line;
            EXPECT_EQ(Program.LowIntHandlerName, c.low) << c.line;
        }
    }
}

// A refused statement must report exactly one error and claim neither vector. The 64-letter label
// is one past the 63-character limit.
TEST(InterruptStatements, AVectorMustJumpSomewhere) {
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"ON_INTERRUPT", "Interrupt handler label missing"},
        {"ON_LOW_INTERRUPT GOTO", "Interrupt handler label missing"},
        {"ON_INTERRUPT " + std::string(64, 'L'), "Name longer than 63 characters: " + std::string(64, 'L')},
    };
    for (const auto& c : cases) {
        PrepareCodegen(1);
        LoadProgramLines({c.line});
        RunPass();
        EXPECT_EQ(TakeErrors(), TextList{c.message}) << c.line;
        // Adding the flags lets one check cover both vectors.
        EXPECT_EQ(Program.HighIntHandlerUsed + Program.LowIntHandlerUsed, 0) << c.line;
    }
}

}  // namespace interrupt_statements_test
