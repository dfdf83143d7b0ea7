// Byte names in the shared buffers, and the split of a constant into its
// low byte and its (unmasked) high part.
#include "asmout/asm_state.h"
#include "asmout/byte_names.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace byte_names_test {

TEST(ByteNames, BuffersHoldTheirOwnNames) {
    ResetCompilerState();
    MakeLongByteNamesA("X");
    EXPECT_EQ(Asm.ByteNamesA.H, "XH");
    EXPECT_EQ(Asm.ByteNamesA.HH, "XHH");
    EXPECT_EQ(Asm.ByteNamesA.HHH, "XHHH");
    for (const ByteNameSet* other : {&Asm.ByteNamesB, &Asm.ByteNamesC, &Asm.ByteNamesD})
        EXPECT_TRUE(other->H.empty() && other->HH.empty() && other->HHH.empty());
    EXPECT_TRUE(Asm.HighByteName1.empty() && Asm.HighByteName2.empty());

    MakeHighByteName1("a");
    MakeHighByteName1("Qm_Sv5");
    MakeHighByteName2("W");
    EXPECT_EQ(Asm.HighByteName1, "Qm_Sv5H");  // the text as passed, case kept
    EXPECT_EQ(Asm.HighByteName2, "WH");

    MakeLongByteNamesB("B");
    MakeLongByteNamesC("C");
    MakeLongByteNamesD("D");
    MakeLongByteNamesD("E");
    EXPECT_EQ(Asm.ByteNamesB.HHH, "BHHH");
    EXPECT_EQ(Asm.ByteNamesC.H, "CH");
    EXPECT_EQ(Asm.ByteNamesD.H, "EH");
    EXPECT_EQ(Asm.ByteNamesD.HH, "EHH");
    EXPECT_EQ(Asm.ByteNamesA.H, "XH");

    // A name is never cut short into another symbol's name.
    const std::string longName(63, 'N');
    MakeLongByteNamesC(longName);
    EXPECT_EQ(Asm.ByteNamesC.HHH, longName + "HHH");
}

TEST(ByteNames, SplitConstBytes) {
    struct Case {
        const char* text;
        int32_t high, low;
    } cases[] = {
        {"4660", 18, 52}, {"70000", 273, 112}, {"-1", 16777215, 255}, {"0", 0, 0},     {"", 0, 0},
        {"abc", 0, 0},    {"  12x", 0, 12},    {"+258", 1, 2},        {"4294967296", 0, 0},
        {"4294967295", 16777215, 255},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        SplitConstBytes(c.text);
        EXPECT_EQ(Asm.ConstHighByte, c.high) << c.text;
        EXPECT_EQ(Asm.ConstLowByte, c.low) << c.text;
        EXPECT_EQ(Asm.ConstHighByteText, std::to_string(c.high)) << c.text;
        EXPECT_EQ(Asm.ConstLowByteText, std::to_string(c.low)) << c.text;
    }
}

}  // namespace byte_names_test
