// The multiplication routines: their exact text with the movff rule, and
// their products in gpsim against C++ multiplication.
#include "driver/device.h"
#include "library/multiplication_routines.h"
#include "support/library_fixture.h"
#include "support/routine_program.h"

#include <gtest/gtest.h>

namespace multiplication_routines_test {

namespace {

// Compares the generated text of the multiplication routines with literal line lists, then runs
// the routines in gpsim and checks their results against C++ arithmetic. The simulator tests work
// in two passes: a Caller collects the loads, calls and kept registers of all cases, and
// RoutineProgram runs them as one program whose kept bytes come back through Results. The reads
// name no register, so the checking loops must visit the cases in the order and with the byte
// widths used when keeping.
struct Product {
    uint64_t a, b;
};

// Builds ordered pairs, so unequal factors are tried both ways round. That matters because the
// routines treat the two factors differently: 12 values give 144 pairs.
std::vector<Product> Pairs(const std::vector<uint64_t>& values) {
    std::vector<Product> pairs;
    for (uint64_t a : values)
        for (uint64_t b : values) pairs.push_back({a, b});
    return pairs;
}

std::string Name(const Product& c) { return std::to_string(c.a) + " x " + std::to_string(c.b); }

// Converting to unsigned before masking gives the two's complement pattern: -300 becomes 0xFED4.
uint64_t Bits16(int64_t v) { return static_cast<uint64_t>(v) & 0xFFFF; }
uint64_t Bits32(int64_t v) { return static_cast<uint64_t>(v) & 0xFFFFFFFF; }

}  // namespace

TEST(MultiplicationRoutines, Mult32x32AndSignedFrontText) {
    ResetCompilerState();
    TextList front, mult;
    WriteSignMult16x16(front);
    WriteMult32x32(mult);
    // W starts at 0 and becomes 255 only if the sign bit is set; both upper bytes are then filled
    // from it. The second label skips the extension of QM_SV0. There is no return, because
    // execution runs on into QM_MULT32x32.
    EXPECT_EQ(front, (TextList{
                         "QM_SIGN_MULT16x16", "    movlw 0", "    btfsc QM_SV0H,7,0", "    movlw 255",
                         "    movwf QM_SV0HH,0", "    movwf QM_SV0HHH,0", "QM_SIGN_MULT_NUM_16x16", "    movlw 0",
                         "    btfsc QM_SV2H,7,0", "    movlw 255", "    movwf QM_SV2HH,0", "    movwf QM_SV2HHH,0",
                     }));
    // Shift and add: each of 32 rounds tests bit 0 of QM_SV0, adds QM_SV2 into QM_SV3 if it is
    // set, then rotates QM_SV3:QM_SV0 right. Carry is cleared first so that a skipped add rotates
    // in 0, while a carry out of an add becomes the new top bit. If a byte is 255 with carry set,
    // incfsz wraps to 0 and skips the addwf, leaving both the sum byte and the carry correct.
    EXPECT_EQ(mult, (TextList{
                        "QM_MULT32x32",           "    movlw 32",             "    movwf QM_SV5,0",
                        "    clrf QM_SV3,0",      "    clrf QM_SV3H,0",       "    clrf QM_SV3HH,0",
                        "    clrf QM_SV3HHH,0",   "QM_MULT32x32LP",          "    bcf STATUS,0,0",
                        "    btfss QM_SV0,0,0",   "    bra QM_MULT32x32SK",   "    movf QM_SV2,0,0",
                        "    addwf QM_SV3,1,0",   "    movf QM_SV2H,0,0",     "    btfsc STATUS,0,0",
                        "    incfsz QM_SV2H,0,0", "    addwf QM_SV3H,1,0",    "    movf QM_SV2HH,0,0",
                        "    btfsc STATUS,0,0",   "    incfsz QM_SV2HH,0,0",  "    addwf QM_SV3HH,1,0",
                        "    movf QM_SV2HHH,0,0", "    btfsc STATUS,0,0",     "    incfsz QM_SV2HHH,0,0",
                        "    addwf QM_SV3HHH,1,0", "QM_MULT32x32SK",          "    rrcf QM_SV3HHH,1,0",
                        "    rrcf QM_SV3HH,1,0",  "    rrcf QM_SV3H,1,0",     "    rrcf QM_SV3,1,0",
                        "    rrcf QM_SV0HHH,1,0", "    rrcf QM_SV0HH,1,0",    "    rrcf QM_SV0H,1,0",
                        "    rrcf QM_SV0,1,0",    "    decfsz QM_SV5,1,0",    "    bra QM_MULT32x32LP",
                        "    return 0",
                    }));
}

// The four copies out of PRODH and PRODL take one form, chosen on PRODH
// and PRODL alone.
TEST(MultiplicationRoutines, Mult16x16TextAndMoveForms) {
    // With xvCore 0 the addresses do not matter. With 1, a single address above 4095 is enough to
    // turn all four copies into movffl: 0xFF3 is 4083 and keeps movff, 0x3FF3 is 16371 and does
    // not.
    struct Case {
        uint8_t xvCore;
        uint32_t prodl, prodh;
        const char* move;
    } cases[] = {
        {0, 0x3FF3, 0x3FF4, "movff"},
        {1, 0xFF3, 0xFF4, "movff"},
        {1, 0x3FF3, 0xFF4, "movffl"},
        {1, 0xFF3, 0x3FF4, "movffl"},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        Device.Is18XvCore = c.xvCore;
        AddRegisters({{"PRODL", c.prodl}, {"PRODH", c.prodh}, {"WREG", 0xFE8}});
        DeclareSystemVariablesFrom(0x2000);  // far above 4095: not tested
        TextList out;
        WriteMult16x16(out);
        const std::string m = std::string("    ") + c.move + " ";
        // Low by low goes to QM_SV2 and high by high to QM_SV0; the two cross products are added
        // one byte up. Clearing W leaves carry intact, so the last addwfc adds only the carry. For
        // 0x0102 x 0x0304 the parts are 8, 3, 6 and 4, giving 0x00030A08.
        EXPECT_EQ(out, (TextList{
                           "QM_MULT16x16",          "    movf QM_SV1,0,0",      "    mulwf QM_SV5,0",
                           m + "PRODH,QM_SV2H",     m + "PRODL,QM_SV2",        "    movf QM_SV1H,0,0",
                           "    mulwf QM_SV5H,0",   m + "PRODH,QM_SV0H",       m + "PRODL,QM_SV0",
                           "    movf QM_SV1,0,0",   "    mulwf QM_SV5H,0",      "    movf PRODL,0",
                           "    addwf QM_SV2H,1,0", "    movf PRODH,0",         "    addwfc QM_SV0,1,0",
                           "    clrf WREG",         "    addwfc QM_SV0H,1,0",   "    movf QM_SV1H,0,0",
                           "    mulwf QM_SV5",      "    movf PRODL,0",         "    addwf QM_SV2H,1,0",
                           "    movf PRODH,0",      "    addwfc QM_SV0,1,0",    "    clrf WREG,0",
                           "    addwfc QM_SV0H,1,0", "    movf QM_SV2,0,0",     "    return 0",
                       }))
            << c.move;
    }
}

// The full 64-bit product; the multiplicand and the upper counter bytes
// survive, and the counter ends at 0.
TEST(MultiplicationRoutines, Mult32x32MultipliesInGpsim) {
    std::vector<Product> cases =
        Pairs({0, 1, 2, 3, 255, 256, 65535, 65536, 0x12345678, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF});
    Caller caller;
    for (const Product& c : cases) {
        caller.Load("QM_SV0", c.a, 4);
        caller.Load("QM_SV2", c.b, 4);
        caller.Call("QM_MULT32x32");
        caller.Keep("QM_SV0", 4);
        caller.Keep("QM_SV3", 4);
    }
    // An all-ones multiplier adds in every round and a zero one never does, so the multiplicand is
    // checked on both paths.
    const std::vector<Product> after = {{0xFFFFFFFF, 0xFFFFFFFF}, {0, 0x89ABCDEF}};
    for (const Product& c : after) {
        caller.Load("QM_SV0", c.a, 4);
        caller.Load("QM_SV2", c.b, 4);
        // Only the low byte, 0x11, serves as the counter; it is set to 32 and runs down to 0,
        // hence 0x44332200 below.
        caller.Load("QM_SV5", 0x44332211, 4);
        caller.Call("QM_MULT32x32");
        caller.Keep("QM_SV2", 4);
        caller.Keep("QM_SV5", 4);
    }
    Results r = RoutineProgram({QM_MULT32x32}, caller).Run();
    for (const Product& c : cases) {
        SCOPED_TRACE(Name(c));
        // The low half replaces the multiplier in QM_SV0 and the high half is left in QM_SV3, so
        // the two are read in that order.
        const unsigned __int128 product = static_cast<unsigned __int128>(c.a) * c.b;
        EXPECT_EQ(r.Next(4), static_cast<uint64_t>(product) & 0xFFFFFFFF);
        EXPECT_EQ(r.Next(4), static_cast<uint64_t>(product >> 32));
    }
    for (const Product& c : after) {
        SCOPED_TRACE(Name(c));
        EXPECT_EQ(r.Next(4), c.b);
        EXPECT_EQ(r.Next(4), 0x44332200u);
    }
}

// Signed 16 x 16 -> 32 through the front that falls into QM_MULT32x32:
// whatever the upper bytes held, they become the sign extensions. The
// second entry takes a whole 32-bit first factor.
TEST(MultiplicationRoutines, SignedEntriesMultiplyInGpsim) {
    const std::vector<int64_t> words = {0, 1, -1, 2, -2, 3, 127, -128, 255, 256, -300, 32767, -32768};
    Caller caller;
    for (int64_t a : words)
        for (int64_t b : words) {
            // This junk has its top bit set and the one for QM_SV2 has it clear, so either would
            // give a wrong sign for some factors if it were not overwritten.
            caller.Load("QM_SV0", 0xA5C3'0000 | Bits16(a), 4);  // junk above the factors
            caller.Load("QM_SV2", 0x3C5A'0000 | Bits16(b), 4);
            caller.Call("QM_SIGN_MULT16x16");
            // Only the low 32 bits hold the signed result: -1 x 2 runs as 0xFFFFFFFF x 2 =
            // 0x1FFFFFFFE, whose low word is -2.
            caller.Keep("QM_SV0", 4);
        }
    // Values such as 65535 show that this entry does not extend the first factor from bit 15,
    // which would turn it into -1.
    const std::vector<int64_t> constants = {-300, 258, 65535, 100000, 0x12345678, -1, -2147483647 - 1};
    const std::vector<int64_t> factors = {0, 1, -1, 2, -2, 32767, -32768};
    for (int64_t k : constants)
        for (int64_t b : factors) {
            caller.Load("QM_SV0", Bits32(k), 4);
            caller.Load("QM_SV2", 0x3C5A'0000 | Bits16(b), 4);
            caller.Call("QM_SIGN_MULT_NUM_16x16");
            caller.Keep("QM_SV0", 4);
        }
    Results r = RoutineProgram({QM_SIGN_MULT16x16, QM_MULT32x32}, caller).Run();
    for (int64_t a : words)
        for (int64_t b : words) EXPECT_EQ(r.Next(4), Bits32(a * b)) << a << " x " << b;
    // The C++ product is exact in 64 bits and is then cut to 32, since 100000 x 32767 already
    // exceeds the signed 32-bit range.
    for (int64_t k : constants)
        for (int64_t b : factors) EXPECT_EQ(r.Next(4), Bits32(k * b)) << k << " x " << b;
}

// The 32-bit product from the hardware multiplier, spread over QM_SV2 (low
// word) and QM_SV0 (high word), with byte 0 in W; the factors and the upper
// bytes of QM_SV0 and QM_SV2 survive.
TEST(MultiplicationRoutines, Mult16x16MultipliesInGpsim) {
    std::vector<Product> cases =
        Pairs({0, 1, 2, 255, 256, 0x00FF, 0x1234, 0x8000, 0xFF00, 0xFFFE, 0xFFFF});
    Caller caller;
    for (const Product& c : cases) {
        caller.Load("QM_SV1", c.a, 2);
        caller.Load("QM_SV5", c.b, 2);
        caller.Call("QM_MULT16x16");
        caller.KeepW();
        caller.Keep("QM_SV2", 2);
        caller.Keep("QM_SV0", 2);
    }
    const Product after = {0xFFFF, 0xFFFF};
    // The upper halves are markers. 0xFFFF squared is 0xFFFE0001, so QM_SV0 must end as 0x8765FFFE
    // and QM_SV2 as 0x43210001.
    caller.Load("QM_SV0", 0x87650000, 4);
    caller.Load("QM_SV2", 0x43210000, 4);
    caller.Load("QM_SV1", after.a, 2);
    caller.Load("QM_SV5", after.b, 2);
    caller.Call("QM_MULT16x16");
    caller.Keep("QM_SV0", 4);
    caller.Keep("QM_SV2", 4);
    caller.Keep("QM_SV1", 2);
    caller.Keep("QM_SV5", 2);

    Results r = RoutineProgram({QM_MULT16x16}, caller).Run();
    for (const Product& c : cases) {
        SCOPED_TRACE(Name(c));
        const uint64_t product = c.a * c.b;
        EXPECT_EQ(r.Byte(), product & 0xFF) << "W";
        EXPECT_EQ(r.Next(2), product & 0xFFFF);
        EXPECT_EQ(r.Next(2), product >> 16);
    }
    EXPECT_EQ(r.Next(4), 0x8765FFFEu);
    EXPECT_EQ(r.Next(4), 0x43210001u);
    EXPECT_EQ(r.Next(2), after.a);
    EXPECT_EQ(r.Next(2), after.b);
}

}  // namespace multiplication_routines_test
