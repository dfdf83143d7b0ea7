// DELAYUS and DELAYMS: the exact lines of the inline loops and of every
// call form, the inline limit at each clock and under INLINE_DELAYUS, the
// routine flags, and the errors. Their timing runs in gpsim in
// tests/command/delays_run_test.cpp.
#include "driver/device.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "library/routine_flags.h"
#include "statements/delays.h"
#include "support/codegen_fixture.h"
#include "support/statement_fixture.h"

#include <gtest/gtest.h>

namespace delays_test {

namespace {

struct Case {
    uint32_t clock;
    std::vector<std::string> program;
    TextList code;
    TextList errors = {};
};

const TextList kLoop3 = {"    movlw 3", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 2"};

// B a byte in bank 1, W a word, D a 32-bit value, F a float, BT a bit.
CompiledLines Compile(uint32_t clock, const std::vector<std::string>& program) {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "B", 300);
    DeclareAt(TypeWord, "W", 0x40);
    DeclareAt(TypeDword, "D", 0x44);
    DeclareAt(TypeFloat, "F", 0x48);
    DeclareSymbol("BT", TypeBit, "B", 3);
    Device.ClockHz = clock;
    return CompileLines(program);
}

TextList Join(std::initializer_list<TextList> parts) {
    TextList all;
    for (const TextList& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

TEST(Delays, InlineLimitAtEachClock) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 256},         {4000000, 256},   {8000000, 256},  {12000000, 256}, {13000000, 236},
        {20000000, 153},  {32000000, 96},   {40000000, 76},  {48000000, 64},  {64000000, 48},
    };
    for (auto [clock, limit] : cases) {
        Device.ClockHz = clock;
        EXPECT_EQ(MaxInlineDelayUs(), limit) << clock;
    }
}

TEST(Delays, LinesOfEachForm) {
    const TextList nop = {"    nop"};
    const Case cases[] = {
        // Inline: loops of 3 cycles and up to two nops.
        {4000000, {"DELAYUS 10"}, Join({kLoop3, nop})},
        {4000000, {"DELAYUS 1"}, nop},
        {4000000, {"DELAYUS 2"}, Join({nop, nop})},
        {4000000, {"DELAYUS 3"}, {"    movlw 1", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 2"}},
        {4000000, {"DELAYUS 2.7"}, Join({nop, nop})},
        {4000000, {"DELAYUS 0"}, {}},
        {4000000, {"DELAYUS 255"}, {"    movlw 85", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 2"}},
        {20000000, {"DELAYUS 153"}, {"    movlw 255", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 2"}},
        {64000000, {"DELAYUS 48"}, {"    movlw 0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 2"}},
        {1, {"DELAYUS 200"}, nop},  // well under a cycle: one cycle all the same
        // 2.75 cycles to the nearest: 3, one loop (truncated, two nops).
        {11000000, {"DELAYUS 1"}, {"    movlw 1", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 2"}},
        // Calls.
        {20000000, {"DELAYUS 154"}, {"    movlw 154", "NOP;#REQ#_CALL QMDLYUS"}},
        {4000000, {"DELAYUS 1000"}, {"    movlw 3", "    movwf QM_SV0H,0", "    movlw 232", "NOP;#REQ#_CALL QMDLYUS16"}},
        {4000000, {"DELAYUS B"}, {"    movlb 1", "    movf B,0", "NOP;#REQ#_CALL QMDLYUS"}},
        {4000000, {"DELAYUS W"}, {"    movff WH,QM_SV0H", "    movf W,0,0", "NOP;#REQ#_CALL QMDLYUS16"}},
        {4000000, {"DELAYUS D"}, {"    movff DH,QM_SV0H", "    movf D,0,0", "NOP;#REQ#_CALL QMDLYUS16"}},
        {4000000, {"DELAYUS W.HIGHBYTE"}, {"    movf WH,0,0", "NOP;#REQ#_CALL QMDLYUS"}},
        {4000000, {"INLINE_DELAYUS 0", "DELAYUS 1"}, {"    movlw 1", "NOP;#REQ#_CALL QMDLYUS"}},
        {4000000, {"DECLARE INLINE_DELAYUS = 9", "DELAYUS 9", "DELAYUS 10"},
         {"    movlw 3", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 2", "    movlw 10", "NOP;#REQ#_CALL QMDLYUS"}},
        {4000000, {"DELAYMS 0"}, {"    movlw 0", "NOP;#REQ#_CALL QMDLYMS"}},
        {4000000, {"DELAYMS 255"}, {"    movlw 255", "NOP;#REQ#_CALL QMDLYMS"}},
        {4000000, {"DELAYMS 1000"}, {"    movlw 3", "    movwf QM_SV1H,0", "    movlw 232", "NOP;#REQ#_CALL QMDLYMS16"}},
        {4000000, {"DELAYMS 2.7"}, {"    movlw 2", "NOP;#REQ#_CALL QMDLYMS"}},
        {4000000, {"DELAYMS B"}, {"    movlb 1", "    movf B,0", "NOP;#REQ#_CALL QMDLYMS"}},
        {4000000, {"DELAYMS D"}, {"    movff DH,QM_SV1H", "    movf D,0,0", "NOP;#REQ#_CALL QMDLYMS16"}},
        // A bit counts nothing: refused, as is text after the count.
        {4000000, {"DELAYUS BT"}, {}, {"DELAYUS takes a number or a BYTE, WORD, DWORD or FLOAT variable, not the bit BT"}},
        {4000000, {"DELAYMS BT"}, {}, {"DELAYMS takes a number or a BYTE, WORD, DWORD or FLOAT variable, not the bit BT"}},
        {4000000, {"DELAYMS"}, {}, {"DELAYMS takes a number or a BYTE, WORD, DWORD or FLOAT variable"}},
        {4000000, {"DELAYUS 5, 6"}, {}, {"Unexpected text after DELAYUS 5: , 6"}},
        // Too large: reported (the compile stops before pass 4 writes).
        {4000000, {"DELAYUS 65536"}, {}, {"delayus value must be < 65536"}},
        {4000000, {"DELAYMS 70000"}, {}, {"delayms value must be < 65536"}},
    };
    for (const Case& c : cases) {
        CompiledLines out = Compile(c.clock, c.program);
        EXPECT_EQ(out.errors, c.errors) << c.program.back() << " at " << c.clock;
        EXPECT_EQ(out.code, c.code) << c.program.back() << " at " << c.clock;
    }
}

// A float delay converts through QM_FLOAT_SIGN_32 and enters at the 16-bit
// entry, whose routine the library writes (there is no other name for it).
TEST(Delays, FloatCountsEnterTheSixteenBitEntries) {
    for (const auto& [statement, entry, high] : {std::tuple{"DELAYUS F", "QMDLYUS16", "QM_SV0H"},
                                                 std::tuple{"DELAYMS F", "QMDLYMS16", "QM_SV1H"}}) {
        CompiledLines out = Compile(4000000, {statement});
        ASSERT_GE(out.code.size(), 3u);
        EXPECT_EQ(out.code[out.code.size() - 3], std::string("    movff QM_SV5HH,") + high) << statement;
        EXPECT_EQ(out.code.back(), std::string("NOP;#REQ#_CALL ") + entry) << statement;
        EXPECT_EQ(LibraryNeeded[QM_FLOAT_SIGN_32], 1) << statement;
    }
}

// DELAYMS asks for its routine whatever the operand; an inline DELAYUS,
// or one of a bit, asks for none.
TEST(Delays, RoutineFlags) {
    const struct {
        std::vector<std::string> program;
        uint8_t ms, us;
    } cases[] = {
        {{"DELAYUS 5"}, 0, 0},  {{"DELAYUS BT"}, 0, 0}, {{"DELAYUS 1000"}, 0, 1},
        {{"DELAYUS B"}, 0, 1},  {{"DELAYMS BT"}, 1, 0}, {{"DELAYMS 1"}, 1, 0},
    };
    for (const auto& c : cases) {
        Compile(4000000, c.program);
        EXPECT_EQ(LibraryNeeded[QMDLYMS], c.ms) << c.program.back();
        EXPECT_EQ(LibraryNeeded[QMDLYUS], c.us) << c.program.back();
    }
}

}  // namespace delays_test
