// The address loaders (a label's address by assembler expressions) and the
// constant evaluation of ORG: exact lines, the register-pair partner rules,
// the upper bytes of four-byte loads by device size.
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/labels.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "statements/address_loaders.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace address_loaders_test {

namespace {

void PrepareLoaders(int pass = 4) {
    PrepareCodegen(1);
    AddLabel("TABLE");
    Driver.PassNumber = pass;
    DeclareAt(TypeByte, "X", 0x20);
    DeclareAt(TypeWord, "W", 0x22);
    DeclareAt(TypeDword, "D", 0x24);
    DeclareAt(TypeDword, "DB", 0x224);
}

TextList CompileLines(const std::vector<std::string>& lines) {
    LoadProgramLines(lines);
    RunPass();
    return TakeCode();
}

const char* const kHigh = "    movlw ((TABLE >> 8) & 255)";
const char* const kLow = "    movlw (TABLE & 255)";
const char* const kUpper = "    movlw ((TABLE >> 16) & 255)";

}  // namespace

TEST(AddressLoaders, OpcodesAndAssignments) {
    const struct {
        const char* line;
        TextList code;
    } cases[] = {
        {"ADDROF#LABEL_R16 TABLE, W", {kHigh, "    movwf WH,0", kLow, "    movwf W,0"}},
        {"ADDROF#LABEL_R24 TABLE",
         {kUpper, "    movwf TBLPTRU,0", kHigh, "    movwf TBLPTRH,0", kLow, "    movwf TBLPTRL,0"}},
        {"ADDROF#LABEL_R32 TABLE, D",
         {"    clrf DHHH,0", "    clrf DHH,0", kHigh, "    movwf DH,0", kLow, "    movwf D,0"}},
        {"ADDROF#LABEL_R32 TABLE, DB",
         {"    movlb 2", "    clrf DBHHH", "    clrf DBHH", kHigh, "    movwf DBH", kLow, "    movwf DB"}},
        {"D = TABLE", {"    clrf DHHH,0", "    clrf DHH,0", kHigh, "    movwf DH,0", kLow, "    movwf D,0"}},
        {"X.2 = TABLE", {kLow, "    bsf X,2,0", "    btfss WREG,0,0", "    bcf X,2,0"}},
    };
    for (const auto& c : cases) {
        PrepareLoaders();
        EXPECT_EQ(CompileLines({c.line}), c.code) << c.line;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.line;
    }
}

// Bits 16-23 of an address are loaded only on a device above 64 KB, and
// only with workaround_addroflabel. Where they are cleared, ADDROF#LABEL_R32
// notes the label with its line, for the check after assembly that it lies
// below 64 KB.
TEST(AddressLoaders, UpperBytesByDeviceSize) {
    const struct {
        uint32_t maxRom;
        int32_t workaround;
        const char* byte2;
    } cases[] = {
        {131072, 1, kUpper}, {65536, 1, "    clrf DHH,0"}, {131072, 0, "    clrf DHH,0"}};
    for (const auto& c : cases) {
        PrepareLoaders();
        Device.MaxRom = c.maxRom;
        Config.WorkaroundAddrOfLabel = c.workaround;
        const TextList code = CompileLines({"ADDROF#LABEL_R32 TABLE, D"});
        ASSERT_GE(code.size(), 2u);
        EXPECT_EQ(code[0], "    clrf DHHH,0");
        EXPECT_EQ(code[1], c.byte2) << c.maxRom << " " << c.workaround;
        std::vector<NarrowLabel> noted;
        if (c.byte2 != kUpper) noted.push_back({"TABLE", 0, 16});  // the first line
        EXPECT_EQ(Program.NarrowLabels, noted) << c.maxRom << " " << c.workaround;
    }
}

// Where a statement takes a label's address in fewer bits than it may
// need, the label is noted with its line and those bits, for the check
// after assembly that it fits them: 8 into a byte, a bit and an inline
// literal (not its HIGH or LOW byte), 16 into a word and a float (through
// a 16-bit load), a dword's 16 where its upper bytes are cleared, an FSR's
// 12 for a lone label (14 on the extended core).
TEST(AddressLoaders, LabelsNotedWithTheBitsTaken) {
    const struct {
        const char* line;
        int bits;  // 0: nothing noted
        bool extendedCore = false;
    } cases[] = {
        {"X = TABLE", 8},
        {"X.2 = TABLE", 8},
        {"W = TABLE", 16},
        {"F = TABLE", 16},
        {"D = TABLE", 16},
        {"ASM#MOVLW TABLE", 8},
        {"ASM#ADDLW -TABLE", 8},
        {"ASM#MOVLW LOW TABLE", 0},
        {"ASM#MOVLW HIGH TABLE", 0},
        {"ASM#MOVLW (TABLE)", 0},
        {"LOAD#EA 0, TABLE", 12},
        {"LOAD#EA 0, table", 12},
        {"LOAD#EA 1, TABLE + 2", 0},
        {"LOAD#EA 0, X", 0},
        {"ASM#LFSR 2, TABLE", 12},
        {"ASM#LFSR(1,TABLE)", 12},
        {"ASM#LFSR 0, TABLE", 14, true},
        {"ASM#LFSR 0, X", 0},
    };
    for (const auto& c : cases) {
        PrepareLoaders();
        DeclareAt(TypeFloat, "F", 0x28);
        Device.Is18XvCore = c.extendedCore;
        CompileLines({c.line});
        EXPECT_EQ(TakeErrors(), TextList{}) << c.line;
        std::vector<NarrowLabel> noted;
        if (c.bits) noted.push_back({"TABLE", 0, c.bits});
        EXPECT_EQ(Program.NarrowLabels, noted) << c.line;
    }
}

// Without create_lh a device register's pair partner is found by name; a
// missing one is reported in every pass, and the lines are written anyway.
TEST(AddressLoaders, RegisterPairPartners) {
    const struct {
        int32_t createLh;
        const char* target;
        const char* high;  // the movwf of the high byte
        bool invalid;      // "Invalid reg name"
    } cases[] = {
        {1, "TBLPTRL", "    movwf TBLPTRLH,0", false},  // the alias of the pair
        {0, "TBLPTRL", "    movwf TBLPTRH,0", false},
        {0, "W", "    movwf WH,0", false},
        {0, "ODDL", "    movwf ODDH,0", true},
        {0, "PORTA", "    movwf PORTA,0", false},
    };
    for (const auto& c : cases) {
        for (int pass : {3, 4}) {
            PrepareLoaders(pass);
            // A register without an H partner, and the alias create_lh makes.
            std::vector<std::pair<const char*, uint32_t>> registers{{"ODDL", 0xFB9}};
            if (c.createLh) registers.push_back({"TBLPTRLH", 0xFF7});
            for (const auto& [name, address] : registers) {
                Device.HardwareRegisters.push_back(std::string(name) + "=" + std::to_string(address));
                Symbols.NextRamAddress = address;
                AddRegisterSymbol(name, KindRegister);
            }
            Config.CreateLh = c.createLh;
            EmitLoadRegPair("TABLE", c.target);
            // In pass 4 the emitter also finds no register ODDH.
            const TextList messages = TakeErrors();
            EXPECT_EQ(!messages.empty() && messages.front() == "Invalid reg name", c.invalid) << c.target;
            EXPECT_EQ(messages.size(), c.invalid ? pass - 2u : 0u) << c.target << " pass " << pass;
            const TextList expected{kHigh, c.high, kLow, std::string("    movwf ") + c.target + ",0"};
            EXPECT_EQ(TakeCode(), pass == 4 ? expected : TextList{}) << c.target;
        }
    }
}

TEST(ConstantEvaluation, OrgAddresses) {
    const struct {
        const char* line;
        TextList code;
        TextList messages;
    } cases[] = {
        {"ORG 0x800", {"    ORG 2048"}, {}},
        {"ORG $100", {"    ORG 256"}, {}},
        {"ORG 0X100", {"    ORG 256"}, {}},
        {"ORG %100000000", {"    ORG 256"}, {}},
        {"ORG 512", {"    ORG 512"}, {}},
        {"ORG W", {"    ORG 34"}, {}},          // a variable's address
        {"ORG PORTA", {"    ORG 3968"}, {}},    // a register's address
        {"ORG 16 : X = 1", {"    ORG 16", "    movlw 1", "    movwf X,0"}, {}},
        {"ORG TABLE", {"    ORG 0"}, {"Invalid register/symbol name: TABLE"}},
        {"ORG", {"    ORG 0"}, {"Value Expected"}},
    };
    for (const auto& c : cases) {
        PrepareLoaders();
        EXPECT_EQ(CompileLines({c.line}), c.code) << c.line;
        EXPECT_EQ(TakeErrors(), c.messages) << c.line;
    }
}

}  // namespace address_loaders_test
