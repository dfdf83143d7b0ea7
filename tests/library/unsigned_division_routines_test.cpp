// The unsigned division routines: their exact text, and their quotients and
// remainders in gpsim against C++ division over edge values.
#include "driver/settings.h"
#include "library/unsigned_division_routines.h"
#include "support/library_fixture.h"
#include "support/routine_program.h"

#include <gtest/gtest.h>

namespace unsigned_division_routines_test {

namespace {

// 64-bit fields hold the largest 32-bit operands without a sign or a wrap.
struct Division {
    uint64_t dividend, divisor;
};

// Every pair of `values`, zero divisors included.
std::vector<Division> Pairs(const std::vector<uint64_t>& values) {
    std::vector<Division> pairs;
    for (uint64_t a : values)
        for (uint64_t b : values) pairs.push_back({a, b});
    return pairs;
}

}  // namespace

// The dividend and quotient share QM_SV0: the first `rlcf` only copies the top dividend bit to the
// carry, and the pair at LP2 later shifts the dividend up and puts the quotient bit in at the
// bottom. After 16 passes the dividend is gone and the quotient stands in its place.
TEST(UnsignedDivisionRoutines, Dvd16x16Text) {
    ResetCompilerState();
    TextList out;
    WriteDvd16x16(out);
    // The divisor is subtracted first and added back if it did not fit. The add leaves the carry
    // in an unwanted state, so `bcf` clears it to make the quotient bit 0; when the subtraction
    // fits, `bc` jumps past this with the carry already 1. The second label lies below the two
    // `clrf` lines, so entering there keeps the remainder already in QM_SV2.
    EXPECT_EQ(out, (TextList{
                       "QM_DVD16x16",           "    clrf QM_SV2H,0",    "    clrf QM_SV2,0",
                       "QM_DVD16x162",          "    movlw 16",          "    movwf QM_SV5,0",
                       "QM_DVD16x16LP",         "    rlcf QM_SV0H,0,0",  "    rlcf QM_SV2,1,0",
                       "    rlcf QM_SV2H,1,0",  "    movf QM_SV1,0,0",   "    subwf QM_SV2,1,0",
                       "    movf QM_SV1H,0,0",  "    btfss STATUS,0,0",  "    incfsz QM_SV1H,0,0",
                       "    subwf QM_SV2H,1,0", "    bc QM_DVD16x16LP2", "    movf QM_SV1,0,0",
                       "    addwf QM_SV2,1,0",  "    movf QM_SV1H,0,0",  "    btfsc STATUS,0,0",
                       "    incfsz QM_SV1H,0,0", "    addwf QM_SV2H,1,0", "    bcf STATUS,0,0",
                       "QM_DVD16x16LP2",        "    rlcf QM_SV0,1,0",   "    rlcf QM_SV0H,1,0",
                       "    decfsz QM_SV5,1,0", "    bra QM_DVD16x16LP", "    movf QM_SV0,0,0",
                       "    return 0",
                   }));
}

// The divisor is compared before anything is subtracted, so nothing has to be added back. The byte
// comparisons run from the top down, and the first unequal one decides.
TEST(UnsignedDivisionRoutines, DivU32x32Text) {
    ResetCompilerState();
    TextList out;
    WriteDivU32x32(out);
    // The branches of 18, 12 and 6 bytes all land on the same `bnc`, so adding or removing an
    // instruction between them means changing these distances. The closing `bsf` makes the
    // quotient bit 1 whatever carry the subtraction left.
    EXPECT_EQ(out, (TextList{
                       "QM_DIV_U_32X32",         "    clrf QM_SV5,0",         "    clrf QM_SV5H,0",
                       "    clrf QM_SV5HH,0",    "    clrf QM_SV5HHH,0",      "    clrf QM_SV3,0",
                       "    clrf QM_SV3H,0",     "    clrf QM_SV3HH,0",       "    clrf QM_SV3HHH,0",
                       "    movf QM_SV2HHH,0,0", "    iorwf QM_SV2HH,0,0",    "    iorwf QM_SV2H,0,0",
                       "    iorwf QM_SV2,0,0",   "    bz DIV_U_32X32_EXIT",   "    movlw 32",
                       "    movwf PRODL",        "DIV_U_32X32_LOOP",         "    bcf STATUS,0,0",
                       "    rlcf QM_SV0,1,0",    "    rlcf QM_SV0H,1,0",      "    rlcf QM_SV0HH,1,0",
                       "    rlcf QM_SV0HHH,1,0", "    rlcf QM_SV3,1,0",       "    rlcf QM_SV3H,1,0",
                       "    rlcf QM_SV3HH,1,0",  "    rlcf QM_SV3HHH,1,0",    "    movf QM_SV2HHH,0,0",
                       "    subwf QM_SV3HHH,0,0", "    bnz $ + 18",           "    movf QM_SV2HH,0,0",
                       "    subwf QM_SV3HH,0,0", "    bnz $ + 12",            "    movf QM_SV2H,0,0",
                       "    subwf QM_SV3H,0,0",  "    bnz $ + 6",             "    movf QM_SV2,0,0",
                       "    subwf QM_SV3,0,0",   "    bnc DIV_U_32X32_SKIP",  "    movf QM_SV2,0,0",
                       "    subwf QM_SV3,1,0",   "    movf QM_SV2H,0,0",      "    btfss STATUS,0,0",
                       "    incfsz QM_SV2H,0,0", "    subwf QM_SV3H,1,0",     "    movf QM_SV2HH,0,0",
                       "    btfss STATUS,0,0",   "    incfsz QM_SV2HH,0,0",   "    subwf QM_SV3HH,1,0",
                       "    movf QM_SV2HHH,0,0", "    btfss STATUS,0,0",      "    incfsz QM_SV2HHH,0,0",
                       "    subwf QM_SV3HHH,1,0", "    bsf STATUS,0,0",       "DIV_U_32X32_SKIP",
                       "    rlcf QM_SV5,1,0",    "    rlcf QM_SV5H,1,0",      "    rlcf QM_SV5HH,1,0",
                       "    rlcf QM_SV5HHH,1,0", "    decfsz PRODL,1,0",      "    bra DIV_U_32X32_LOOP",
                       "DIV_U_32X32_EXIT",       "    return 0",
                   }));
}

// Quotient and remainder of 16-bit pairs. A zero divisor gives 65535 with
// the dividend as remainder; the divisor survives and the counter ends at 0.
TEST(UnsignedDivisionRoutines, Dvd16x16DividesInGpsim) {
    std::vector<Division> cases =
        Pairs({0, 1, 2, 7, 255, 256, 1000, 32767, 32768, 65534, 65535});
    // 4660 is 0x1234, so its two bytes differ and a swap in the returned remainder would show.
    cases.push_back({4660, 0});
    Caller caller;
    for (const Division& c : cases) {
        caller.Load("QM_SV0", c.dividend, 2);
        caller.Load("QM_SV1", c.divisor, 2);
        // A value other than 0, so that the final 0 must come from the routine's own counting.
        caller.Load("QM_SV5", 0x55);
        caller.Call("QM_DVD16x16");
        caller.KeepW();
        caller.Keep("QM_SV0", 2);
        caller.Keep("QM_SV2", 2);
        caller.Keep("QM_SV1", 2);
        caller.Keep("QM_SV5");
    }
    // The second entry continues from a partial remainder: 65536 / 3.
    caller.Load("QM_SV0", 0, 2);
    // QM_SV2 holds 1 as the upper word over a lower word of 0, which makes 65536. The upper word
    // must be smaller than the divisor, as 1 is smaller than 3, or the quotient would not fit 16
    // bits.
    caller.Load("QM_SV1", 3, 2);
    caller.Load("QM_SV2", 1, 2);
    caller.Call("QM_DVD16x162");
    caller.Keep("QM_SV0", 2);
    caller.Keep("QM_SV2", 2);

    Results r = RoutineProgram({QM_DVD16x16}, caller).Run();
    for (const Division& c : cases) {
        SCOPED_TRACE(std::to_string(c.dividend) + " / " + std::to_string(c.divisor));
        // Subtracting 0 fits in all 16 passes, which gives 16 one bits, and no dividend bit is
        // ever taken out of the remainder.
        const uint64_t quotient = c.divisor ? c.dividend / c.divisor : 65535;
        const uint64_t remainder = c.divisor ? c.dividend % c.divisor : c.dividend;
        EXPECT_EQ(r.Byte(), quotient & 0xFF) << "W";
        EXPECT_EQ(r.Next(2), quotient);
        EXPECT_EQ(r.Next(2), remainder);
        EXPECT_EQ(r.Next(2), c.divisor);
        EXPECT_EQ(r.Byte(), 0u) << "counter";
    }
    // The results of the second entry come last, as its call did: 3 times 21845 is 65535, which
    // leaves 1.
    EXPECT_EQ(r.Next(2), 21845u);
    EXPECT_EQ(r.Next(2), 1u);
}

// Quotient and remainder of 32-bit pairs; a zero divisor returns at once
// with both 0 and leaves the dividend and PRODL as they were.
TEST(UnsignedDivisionRoutines, DivU32x32DividesInGpsim) {
    // The edge values include divisors with the top bit set, where the comparison must treat the
    // bytes as unsigned.
    std::vector<Division> cases =
        Pairs({0, 1, 2, 7, 255, 65535, 65536, 100000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF});
    cases.insert(cases.end(), {{0xFFFFFFFF, 0x80000001}, {0xFFFFFFFE, 0xFFFFFFFF}, {5, 0}, {0, 65536}});
    Caller caller;
    for (const Division& c : cases) {
        caller.Load("QM_SV0", c.dividend, 4);
        caller.Load("QM_SV2", c.divisor, 4);
        // A marker that is overwritten with the pass count 32 only if the divisor is not 0.
        caller.Load("PRODL", 0x5A);
        caller.Call("QM_DIV_U_32X32");
        caller.Keep("QM_SV5", 4);
        caller.Keep("QM_SV3", 4);
        // What is left of the dividend, and the counter: both 0 after a
        // division, untouched after a zero divisor.
        caller.Line("    movf QM_SV0,0,0");
        // The OR collects in W without changing the dividend bytes, so one kept byte is 0 only if
        // all four are 0.
        caller.Line("    iorwf QM_SV0H,0,0");
        caller.Line("    iorwf QM_SV0HH,0,0");
        caller.Line("    iorwf QM_SV0HHH,0,0");
        caller.KeepW();
        caller.Keep("PRODL");
    }
    Results r = RoutineProgram({QM_DIV_U_32X32}, caller).Run();
    for (const Division& c : cases) {
        SCOPED_TRACE(std::to_string(c.dividend) + " / " + std::to_string(c.divisor));
        EXPECT_EQ(r.Next(4), c.divisor ? c.dividend / c.divisor : 0);
        EXPECT_EQ(r.Next(4), c.divisor ? c.dividend % c.divisor : 0);
        // The same OR in C++ for the untouched dividend: 100000 is 0x0186A0, and 0xA0, 0x86 and
        // 0x01 combine to 0xA7.
        uint8_t dividendOr = 0;
        for (int i = 0; i < 4; ++i) dividendOr |= static_cast<uint8_t>(c.dividend >> (8 * i));
        EXPECT_EQ(r.Byte(), c.divisor ? 0 : dividendOr);
        EXPECT_EQ(r.Byte(), c.divisor ? 0 : 0x5A);
    }
}

}  // namespace unsigned_division_routines_test
