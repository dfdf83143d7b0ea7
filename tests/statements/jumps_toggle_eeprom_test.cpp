// GOTO and GOSUB requests with their bank reset, TOGGLE of port pins and
// of other bits, and the EEPROM bytes of EDATA.
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/program_facts.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/statement_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace jumps_toggle_eeprom_test {

namespace {

struct Case {
    std::vector<std::string> program;
    TextList code;
    TextList errors;
};

// X is a byte in bank 1, WD a word and D a 32-bit value in the access bank.
void PrepareStatements() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 300);
    DeclareAt(TypeWord, "WD", 0x40);
    DeclareAt(TypeDword, "D", 0x44);
    DeclareAt(TypeFloat, "F", 0x48);
    DeclareSymbol("N", TypeIntConst, "5");
    Device.EepromSize = 256;
}

void Expect(const Case& c) {
    PrepareStatements();
    CompiledLines out = CompileLines(c.program);
    EXPECT_EQ(out.errors, c.errors) << c.program.back();
    EXPECT_EQ(out.code, c.code) << c.program.back();
}

std::vector<uint8_t> EeBytes() { return {Program.EeData, Program.EeData + Program.EeDataCount}; }

}  // namespace

TEST(Jumps, RequestsAfterTheDefaultBank) {
    const Case cases[] = {
        {{"GOTO MAIN"}, {"NOP;#REQ#_GOTO MAIN"}, {}},
        {{"GOSUB SUB1"}, {"NOP;#REQ#_CALL SUB1"}, {}},
        {{"SET_BANK X", "GOTO MAIN"}, {"    movlb 1", "    movlb 0", "NOP;#REQ#_GOTO MAIN"}, {}},
        {{"SET_BANK X", "GOSUB Sub1"}, {"    movlb 1", "    movlb 0", "NOP;#REQ#_CALL SUB1"}, {}},
        // An address in any notation reaches BANKSEL in decimal.
        {{"SET_BANK $200", "GOTO MAIN"}, {"    BANKSEL 512", "    movlb 0", "NOP;#REQ#_GOTO MAIN"}, {}},
        {{"SET_BANK %100000000", "GOTO MAIN"}, {"    BANKSEL 256", "    movlb 0", "NOP;#REQ#_GOTO MAIN"}, {}},
        // The next statement of the line still compiles.
        {{"GOSUB SUB1 : GOTO MAIN"}, {"NOP;#REQ#_CALL SUB1", "NOP;#REQ#_GOTO MAIN"}, {}},
        {{"GOTO"}, {}, {"GOTO without a label"}},
        {{"GOSUB : GOTO B"}, {}, {"GOSUB without a label"}},
    };
    for (const Case& c : cases) Expect(c);
}

TEST(Toggle, PortPinsAndOtherBits) {
    const Case cases[] = {
        // A port pin is toggled and made an output.
        {{"TOGGLE PORTB.3"}, {"    btg PORTB,3,0", "    bcf TRISB,3,0"}, {}},
        // Any other bit is only toggled, in its bank.
        {{"TOGGLE X.2"}, {"    movlb 1", "    btg X,2"}, {}},
        {{"TOGGLE WD.9"}, {"    btg WDH,1,0"}, {}},
        {{"TOGGLE LATB.0"}, {"    btg LATB,0,0"}, {}},
        // Only a bit can be toggled.
        {{"TOGGLE X"}, {}, {"Cannot TOGGLE X: only a bit can be toggled"}},
        {{"TOGGLE WD"}, {}, {"Cannot TOGGLE WD: only a bit can be toggled"}},
        {{"TOGGLE D"}, {}, {"Cannot TOGGLE D: only a bit can be toggled"}},
        {{"TOGGLE F"}, {}, {"Cannot TOGGLE F: only a bit can be toggled"}},
        {{"TOGGLE 1.5"}, {}, {"Cannot TOGGLE 1.5: only a bit can be toggled"}},
        {{"TOGGLE N"}, {}, {"Cannot TOGGLE N: only a bit can be toggled"}},
        {{"TOGGLE"}, {}, {"Value Missing"}},
        {{"TOGGLE NOPE.1"}, {}, {"' NOPE ' not found"}},
        {{"TOGGLE PORTB.3 X"}, {}, {"Unexpected text after TOGGLE PORTB.3: X"}},
    };
    for (const Case& c : cases) Expect(c);
}

// The refusal names the operand and its line.
TEST(Toggle, RefusedOperandGivesItsLine) {
    PrepareStatements();
    LoadProgramLines({"ASM#NOP", "TOGGLE D"});
    Driver.PassNumber = 3;
    RunPass();
    EXPECT_EQ(Driver.ErrorList, TextList{"Error at Line [2]\t*** Cannot TOGGLE D: only a bit can be toggled! ***"});
}

TEST(EepromData, BytesInOrder) {
    PrepareStatements();
    CompiledLines out = CompileLines({"EDATA 1, $FF, %101", "EDATA \"A\", 0X10,_", "  7 : ASM#NOP", "EDATA 2,"});
    EXPECT_TRUE(out.errors.empty()) << out.errors.front();
    // Pass 4 rebuilt what pass 3 built; a statement after the list compiles.
    EXPECT_EQ(EeBytes(), (std::vector<uint8_t>{1, 255, 5, 65, 16, 7, 2}));
    EXPECT_EQ(Program.EeDataUsed, 1);
    EXPECT_EQ(out.code, TextList{"    nop"});
    EXPECT_EQ(Program.EeData[7], 255);  // the rest stays erased
}

// A list that fails is reported once, at the line where it fails: an
// unclosed quote, a continuation that no line follows.
TEST(EepromData, AFailedListIsReportedOnceAtItsLine) {
    const struct {
        std::vector<std::string> program;
        TextList errors;
    } cases[] = {
        {{"ASM#NOP", "EDATA 1, \"AB"}, {"Error at Line [2]\t*** Quote missing! ***"}},
        {{"ASM#NOP", "EDATA \"AB"}, {"Error at Line [2]\t*** Quote missing! ***"}},
        {{"ASM#NOP", "ASM#NOP", "EDATA 7, _"},
         {"Error at Line [3]\t*** Command error: no line continues the statement after _! ***"}},
        {{"EDATA 7, _", "", "8"}, {"Error at Line [1]\t*** Command error: no line continues the statement after _! ***"}},
    };
    for (const auto& c : cases) {
        PrepareStatements();
        LoadProgramLines(c.program);
        Driver.PassNumber = 3;
        RunPass();
        EXPECT_EQ(Driver.ErrorList, c.errors) << c.program.back();
    }
}

TEST(EepromData, BadBytesAndTheEepromSize) {
    const std::pair<std::vector<std::string>, std::vector<uint8_t>> cases[] = {
        {{"EDATA 256"}, {}},
        {{"EDATA 1, -1"}, {1}},
        {{"EDATA 1, FOO"}, {1}},
        {{"EDATA 1,,2"}, {1}},
        {{"EDATA"}, {}},
    };
    for (const auto& [program, bytes] : cases) {
        PrepareStatements();
        EXPECT_EQ(CompileLines(program).errors, TextList{"EEDATA format error"}) << program.front();
        EXPECT_EQ(EeBytes(), bytes) << program.front();
    }
    // No EEPROM at all.
    PrepareStatements();
    Device.EepromSize = 0;
    EXPECT_EQ(CompileLines({"EDATA 1"}).errors, TextList{"EEPROM_SIZE exceeded"});
    // The device's size, and never more than the image holds.
    for (uint32_t size : {4u, 4096u}) {
        PrepareStatements();
        Device.EepromSize = size;
        const uint32_t room = std::min<uint32_t>(size, kEeDataSize);
        std::vector<std::string> program(room, "EDATA 9");
        program.push_back("EDATA 1, 2");
        EXPECT_EQ(CompileLines(program).errors, TextList{"EEPROM_SIZE exceeded"}) << size;
        EXPECT_EQ(Program.EeDataCount, room);
    }
}

}  // namespace jumps_toggle_eeprom_test
