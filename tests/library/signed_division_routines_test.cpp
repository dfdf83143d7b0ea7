// The signed division routines: their exact text with the movff rule, and
// their quotients and remainders in gpsim against C++ arithmetic. The
// quotient is truncated toward zero and wraps for the minimum over -1; the
// remainder is that of the magnitudes.
#include "driver/device.h"
#include "library/signed_division_routines.h"
#include "support/library_fixture.h"
#include "support/routine_program.h"

#include <gtest/gtest.h>

namespace signed_division_routines_test {

namespace {

// 64-bit fields let even the 32-bit minimum be negated without overflow.
struct Division {
    int64_t dividend, divisor;
};

// Pairs each value with every value, itself included, so a list that holds 0 also yields zero
// divisors, which the tests must expect separately.
std::vector<Division> Pairs(const std::vector<int64_t>& values) {
    std::vector<Division> pairs;
    for (int64_t a : values)
        for (int64_t b : values) pairs.push_back({a, b});
    return pairs;
}

// A shift by 64 is undefined in C++, hence the separate answer for the full width.
uint64_t Mask(int bits) { return bits == 64 ? ~0ull : (1ull << bits) - 1; }
// The minimum of a narrow type keeps its true size here: -128 gives 128, which still fits an
// unsigned byte.
uint64_t Magnitude(int64_t v) { return static_cast<uint64_t>(v < 0 ? -v : v); }
// The two's complement pattern as loaded into the registers: -5 in 8 bits is 251.
uint64_t Bits(int64_t v, int bits) { return static_cast<uint64_t>(v) & Mask(bits); }

// Truncated toward zero, then cut to the width: the minimum over -1 wraps.
uint64_t Quotient(const Division& c, int bits) {
    // The divisor must not be 0. For -7 / 2 the magnitudes give 3, and 0 - 3 cut to 8 bits is 253,
    // the pattern of -3. For -128 / -1 the result 128 is the pattern of -128 again.
    const uint64_t q = Magnitude(c.dividend) / Magnitude(c.divisor);
    const bool negative = (c.dividend < 0) != (c.divisor < 0);
    return (negative ? 0 - q : q) & Mask(bits);
}
// Never negative, unlike the C++ remainder of signed values: -7 / 2 leaves 1. The divisor must not
// be 0 here either.
uint64_t Remainder(const Division& c) { return Magnitude(c.dividend) % Magnitude(c.divisor); }

std::string Name(const Division& c) { return std::to_string(c.dividend) + " / " + std::to_string(c.divisor); }

}  // namespace

// The dividend arrives in W and the divisor in PRODH. Bit 7 of their exclusive or is saved in
// QM_SV0H before both are made positive, because the signs are gone afterwards. If the dividend is
// then smaller than the divisor, it is copied to QM_SV1 as the remainder and the loop is skipped.
TEST(SignedDivisionRoutines, DivS8x8Text) {
    ResetCompilerState();
    TextList out;
    WriteDivS8x8(out);
    // Each of the 8 passes moves the top bit of PRODL into QM_SV1 and tries to subtract PRODH. The
    // difference is stored only if the carry says it fits, and that same carry is rotated into
    // QM_SV1H as the quotient bit, so nothing between the subtraction and the rotate may change
    // it.
    EXPECT_EQ(out, (TextList{
                       "QM_DIV_S_8X8",          "    movwf PRODL,0",          "    xorwf PRODH,0,0",
                       "    andlw 128",         "    movwf QM_SV0H,0",        "    btfss PRODL,7,0",
                       "    bra $ + 6",         "    comf PRODL,1,0",         "    incf PRODL,1,0",
                       "    btfss PRODH,7,0",   "    bra $ + 6",              "    comf PRODH,1,0",
                       "    incf PRODH,1,0",    "    movf PRODH,0,0",         "    clrf QM_SV1H,0",
                       "    subwf PRODL,0,0",   "    bc $ + 8",               "    movff PRODL,QM_SV1",
                       "    bra QM_DIVS8X8_SKIP", "    clrf QM_SV1,0",        "    movlw 8",
                       "    movwf QM_SV0,0",    "QM_DIVS8X8_LOOP",           "    rlcf PRODL,1,0",
                       "    rlcf QM_SV1,1,0",   "    movf PRODH,0,0",         "    subwf QM_SV1,0,0",
                       "    btfsc STATUS,0,0",  "    movwf QM_SV1,0",         "    rlcf QM_SV1H,1,0",
                       "    decfsz QM_SV0,1,0", "    bra QM_DIVS8X8_LOOP",    "QM_DIVS8X8_SKIP",
                       "    btfss QM_SV0H,7,0", "    bra QM_DIVS8X8_EXIT",    "    comf QM_SV1H,1,0",
                       "    incf QM_SV1H,1,0",  "QM_DIVS8X8_EXIT",           "    movf QM_SV1H,0,0",
                       "    return",
                   }));
}

// On the extended core the copy becomes movffl when PRODL or QM_SV1 lies
// above 4095, and the branch over it grows by the two extra bytes; off that
// core nothing is looked up.
TEST(SignedDivisionRoutines, DivS8x8MoveForms) {
    // The rows cover high addresses off the extended core, low addresses on it, and then one
    // operand at a time out of reach. The last row puts QM_SV1 at 0x1000, which is 4096, the first
    // address that `movff` can't reach.
    struct Case {
        uint8_t xvCore;
        uint32_t prodl, sv1;
        const char* branch;
        const char* move;
    } cases[] = {
        {0, 0x3FF3, 0x3500, "    bc $ + 8", "    movff PRODL,QM_SV1"},
        {1, 0xFF3, 0x500, "    bc $ + 8", "    movff PRODL,QM_SV1"},
        {1, 0x3FF3, 0x500, "    bc $ + 10", "    movffl PRODL,QM_SV1"},
        {1, 0xFF3, 0x1000, "    bc $ + 10", "    movffl PRODL,QM_SV1"},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        // The core flag and the addresses are set before the routine is written, since the choice
        // of move is made while writing.
        Device.Is18XvCore = c.xvCore;
        AddRegisters({{"PRODL", c.prodl}, {"PRODH", 0xFF4}, {"STATUS", 0xFD8}});
        DeclareSystemVariablesFrom(c.sv1 - 4);  // QM_SV1 is the fifth byte
        TextList out;
        WriteDivS8x8(out);
        ASSERT_EQ(out.size(), 40u);
        EXPECT_EQ(out[16], c.branch);
        EXPECT_EQ(out[17], c.move);
    }
}

// The sign of the quotient waits in bit 7 of PRODH while PRODL counts the passes. To negate a
// word, both bytes are complemented and the low one incremented, and the high one is incremented
// only if the low one became 0: for 0x8000 the bytes go to 0x7F and 0xFF, then back to 0x80 and
// 0x00.
TEST(SignedDivisionRoutines, DivS16x16Text) {
    ResetCompilerState();
    TextList out;
    WriteDivS16x16(out);
    // The high bytes are compared first, and the low bytes only if those are equal; `bnz $ + 6`
    // jumps to the `bnc` that tests the carry of whichever comparison came last. A borrow goes to
    // SKIP1 with the carry clear, a quotient bit of 0. After a subtraction `bsf` sets the carry to
    // 1, because `decf` and `subwf` have changed it.
    EXPECT_EQ(out, (TextList{
                       "QM_DIV_S_16X16",          "    movf QM_SV4H,0,0",     "    xorwf QM_SV2H,0,0",
                       "    andlw 128",           "    movwf PRODH",          "    btfss QM_SV4H,7,0",
                       "    bra $ + 12",          "    comf QM_SV4,1,0",      "    comf QM_SV4H,1,0",
                       "    incf QM_SV4,1,0",     "    btfsc STATUS,2,0",     "    incf QM_SV4H,1,0",
                       "    btfss QM_SV2H,7,0",   "    bra $ + 12",           "    comf QM_SV2,1,0",
                       "    comf QM_SV2H,1,0",    "    incf QM_SV2,1,0",      "    btfsc STATUS,2,0",
                       "    incf QM_SV2H,1,0",    "    clrf QM_SV1,0",        "    clrf QM_SV0,0",
                       "    clrf QM_SV0H,0",      "    clrf QM_SV1H,0",       "    movf QM_SV2H,0,0",
                       "    bnz $ + 6",           "    movf QM_SV2,0,0",      "    bz QM_DIV_S_16X16_SKIP2",
                       "    movlw 16",            "    movwf PRODL,0",        "QM_DIV_S_16X16_LOOP",
                       "    bcf STATUS,0,0",      "    rlcf QM_SV4,1,0",      "    rlcf QM_SV4H,1,0",
                       "    rlcf QM_SV1,1,0",     "    rlcf QM_SV1H,1,0",     "    movf QM_SV2H,0,0",
                       "    subwf QM_SV1H,0,0",   "    bnz $ + 6",            "    movf QM_SV2,0,0",
                       "    subwf QM_SV1,0,0",    "    bnc QM_DIV_S_16X16_SKIP1", "    movf QM_SV2,0,0",
                       "    subwf QM_SV1,1,0",    "    btfss STATUS,0,0",     "    decf QM_SV1H,1,0",
                       "    movf QM_SV2H,0,0",    "    subwf QM_SV1H,1,0",    "    bsf STATUS,0,0",
                       "QM_DIV_S_16X16_SKIP1",    "    rlcf QM_SV0,1,0",      "    rlcf QM_SV0H,1,0",
                       "    decfsz PRODL,1,0",    "    bra QM_DIV_S_16X16_LOOP", "QM_DIV_S_16X16_SKIP2",
                       "    btfss PRODH,7,0",     "    bra QM_DIV_S_16X16_EXIT", "    comf QM_SV0,1,0",
                       "    comf QM_SV0H,1,0",    "    incf QM_SV0,1,0",      "    btfsc STATUS,2,0",
                       "    incf QM_SV0H,1,0",    "QM_DIV_S_16X16_EXIT",     "    movf QM_SV0,0,0",
                       "    return 0",
                   }));
}

TEST(SignedDivisionRoutines, Sdvd32x32Text) {
    ResetCompilerState();
    TextList out;
    WriteSdvd32x32(out);
    // The negation of a 32-bit value: a byte is incremented only if the one before it became 0.
    // Once a byte is not 0, Z stays clear and the remaining increments are skipped too.
    const TextList negateDividend = {"    comf QM_SV0,1,0",  "    comf QM_SV0H,1,0",  "    comf QM_SV0HH,1,0",
                                     "    comf QM_SV0HHH,1,0", "    incf QM_SV0,1,0", "    btfsc STATUS,2,0",
                                     "    incf QM_SV0H,1,0", "    btfsc STATUS,2,0",  "    incf QM_SV0HH,1,0",
                                     "    btfsc STATUS,2,0", "    incf QM_SV0HHH,1,0"};
    // The sign of the quotient is saved in PRODH before either operand is negated.
    TextList expected = {"QM_SDVD32x32",     "    movf QM_SV0HHH,0,0", "    xorwf QM_SV2HHH,0,0",
                         "    andlw 128",    "    movwf PRODH,0",      "    btfss QM_SV0HHH,7,0",
                         "    bra DIV_S_32X32_SKIP1"};
    auto append = [&expected](const TextList& lines) { expected.insert(expected.end(), lines.begin(), lines.end()); };
    // The same negation of the divisor and the quotient, by byte names.
    auto negation = [&negateDividend](const std::string& name) {
        // Only the six characters of the name are replaced, so the H endings stay: QM_SV0HH
        // becomes QM_SV2HH. Lines that test STATUS hold no such name and pass unchanged.
        TextList lines;
        for (std::string line : negateDividend) {
            size_t at = line.find("QM_SV0");
            if (at != std::string::npos) line.replace(at, 6, name);
            lines.push_back(line);
        }
        return lines;
    };
    append(negateDividend);
    append({"DIV_S_32X32_SKIP1", "    btfss QM_SV2HHH,7,0", "    bra DIV_S_32X32_SKIP2"});
    append(negation("QM_SV2"));
    // The divisor bytes are ORed together so that one branch catches a zero divisor, after the
    // quotient and remainder have been cleared. In the subtraction a pending borrow is added to
    // the divisor byte by `incfsz`. If that byte was 255 it wraps to 0 and the `subwf` is skipped,
    // which is right: taking away 256 leaves the byte as it was and the borrow still pending.
    append({"DIV_S_32X32_SKIP2",        "    clrf QM_SV5,0",          "    clrf QM_SV5H,0",
            "    clrf QM_SV5HH,0",      "    clrf QM_SV5HHH,0",       "    clrf QM_SV3,0",
            "    clrf QM_SV3H,0",       "    clrf QM_SV3HH,0",        "    clrf QM_SV3HHH,0",
            "    movf QM_SV2HHH,0,0",   "    iorwf QM_SV2HH,0,0",     "    iorwf QM_SV2H,0,0",
            "    iorwf QM_SV2,0,0",     "    bz DIV_S_32X32_SKIP5",   "    movlw 32",
            "    movwf PRODL,0",        "DIV_S_32X32_LOOP",          "    bcf STATUS,0,0",
            "    rlcf QM_SV0,1,0",      "    rlcf QM_SV0H,1,0",       "    rlcf QM_SV0HH,1,0",
            "    rlcf QM_SV0HHH,1,0",   "    rlcf QM_SV3,1,0",        "    rlcf QM_SV3H,1,0",
            "    rlcf QM_SV3HH,1,0",    "    rlcf QM_SV3HHH,1,0",     "    movf QM_SV2HHH,0,0",
            "    subwf QM_SV3HHH,0,0",  "    bnz DIV_S_32X32_SKIP3", "    movf QM_SV2HH,0,0",
            "    subwf QM_SV3HH,0,0",   "    bnz DIV_S_32X32_SKIP3", "    movf QM_SV2H,0,0",
            "    subwf QM_SV3H,0,0",    "    bnz DIV_S_32X32_SKIP3", "    movf QM_SV2,0,0",
            "    subwf QM_SV3,0,0",     "DIV_S_32X32_SKIP3",         "    bnc DIV_S_32X32_SKIP4",
            "    movf QM_SV2,0,0",      "    subwf QM_SV3,1,0",       "    movf QM_SV2H,0,0",
            "    btfss STATUS,0,0",     "    incfsz QM_SV2H,0,0",     "    subwf QM_SV3H,1,0",
            "    movf QM_SV2HH,0,0",    "    btfss STATUS,0,0",       "    incfsz QM_SV2HH,0,0",
            "    subwf QM_SV3HH,1,0",   "    movf QM_SV2HHH,0,0",     "    btfss STATUS,0,0",
            "    incfsz QM_SV2HHH,0,0", "    subwf QM_SV3HHH,1,0",    "    bsf STATUS,0,0",
            "DIV_S_32X32_SKIP4",        "    rlcf QM_SV5,1,0",        "    rlcf QM_SV5H,1,0",
            "    rlcf QM_SV5HH,1,0",    "    rlcf QM_SV5HHH,1,0",     "    decfsz PRODL,1,0",
            "    bra DIV_S_32X32_LOOP", "DIV_S_32X32_SKIP5",         "    btfss PRODH,7,0",
            "    bra DIV_S_32X32_EXIT"});
    // The quotient is negated only when bit 7 of PRODH is set; the remainder has no such step and
    // stays a magnitude.
    append(negation("QM_SV5"));
    append({"DIV_S_32X32_EXIT", "    return 0"});
    // Checks the assembled list itself, so that a slip in putting the pieces together shows up
    // before the comparison.
    ASSERT_EQ(expected.size(), 109u);
    EXPECT_EQ(out, expected);
}

TEST(SignedDivisionRoutines, DivS8x8DividesInGpsim) {
    std::vector<Division> cases = Pairs({0, 1, -1, 2, -2, 5, -5, 7, -7, 127, -127, -128});
    // The added pairs include dividends smaller than the divisor, which take the path around the
    // loop, in both signs.
    cases.insert(cases.end(), {{5, 7}, {-5, 7}, {100, 3}, {-100, -3}});
    Caller caller;
    for (const Division& c : cases) {
        caller.Load("PRODH", Bits(c.divisor, 8));
        // A marker in the loop counter: it survives only if the loop is never entered.
        caller.Load("QM_SV0", 0x5A);
        // W carries the dividend, so it is loaded last, right before the call.
        caller.LoadW(static_cast<uint8_t>(Bits(c.dividend, 8)));
        caller.Call("QM_DIV_S_8X8");
        caller.KeepW();
        // Two bytes from QM_SV1 give the remainder and then the quotient in QM_SV1H; two from
        // QM_SV0 give the counter and then the sign flag.
        caller.Keep("QM_SV1", 2);
        caller.Keep("PRODH");
        caller.Keep("QM_SV0", 2);
    }
    Results r = RoutineProgram({QM_DIV_S_8X8}, caller).Run();
    for (const Division& c : cases) {
        SCOPED_TRACE(Name(c));
        const bool signsDiffer = (c.dividend < 0) != (c.divisor < 0);
        // No zero test: 255 before the sign step, the magnitude as remainder.
        const uint64_t quotient =
            c.divisor ? Quotient(c, 8) : (signsDiffer ? 1 : 255);
        // With a zero divisor each subtraction of 0 fits, so 8 one bits make 255 and the whole
        // dividend ends up in the remainder. For -5 / 0 the signs differ and 255 is negated to 1.
        const uint64_t remainder = c.divisor ? Remainder(c) : Magnitude(c.dividend);
        EXPECT_EQ(r.Byte(), quotient) << "W";
        EXPECT_EQ(r.Byte(), remainder);
        EXPECT_EQ(r.Byte(), quotient) << "QM_SV1H";
        EXPECT_EQ(r.Byte(), Magnitude(c.divisor) & 0xFF) << "PRODH";
        // The loop counter, untouched when the loop is skipped.
        EXPECT_EQ(r.Byte(), Magnitude(c.dividend) < Magnitude(c.divisor) ? 0x5A : 0);
        // Zero counts as positive, so 0 / -5 sets the flag although negating the quotient 0
        // changes nothing.
        EXPECT_EQ(r.Byte(), signsDiffer ? 128 : 0) << "sign flag";
    }
}

TEST(SignedDivisionRoutines, DivS16x16DividesInGpsim) {
    std::vector<Division> cases =
        Pairs({0, 1, -1, 2, -2, 7, -7, 1000, -1000, 255, 12345, 32767, -32767, -32768});
    cases.insert(cases.end(), {{-5, 0}, {-32768, 32767}});
    Caller caller;
    for (const Division& c : cases) {
        caller.Load("QM_SV4", Bits(c.dividend, 16), 2);
        caller.Load("QM_SV2", Bits(c.divisor, 16), 2);
        caller.Load("PRODL", 0x5A);
        caller.Call("QM_DIV_S_16X16");
        caller.KeepW();
        caller.Keep("QM_SV0", 2);
        caller.Keep("QM_SV1", 2);
    }
    // What the routine leaves besides its results.
    const std::vector<Division> after = {{-1000, -7}, {-5, 0}, {32767, 0}};
    // These calls are added to the same program after the first group, so their results are read
    // after all of that group's.
    for (const Division& c : after) {
        caller.Load("QM_SV4", Bits(c.dividend, 16), 2);
        caller.Load("QM_SV2", Bits(c.divisor, 16), 2);
        caller.Load("PRODL", 0x5A);
        caller.Call("QM_DIV_S_16X16");
        caller.Keep("QM_SV4", 2);
        caller.Keep("QM_SV2", 2);
        caller.Keep("PRODL");
    }
    Results r = RoutineProgram({QM_DIV_S_16X16}, caller).Run();
    for (const Division& c : cases) {
        SCOPED_TRACE(Name(c));
        // A zero divisor skips the loop but not the sign step. For -5 / 0 the cleared quotient is
        // negated, and 0 stays 0.
        const uint64_t quotient = c.divisor ? Quotient(c, 16) : 0;
        EXPECT_EQ(r.Byte(), quotient & 0xFF) << "W";
        EXPECT_EQ(r.Next(2), quotient);
        EXPECT_EQ(r.Next(2), c.divisor ? Remainder(c) : 0);
    }
    for (const Division& c : after) {
        SCOPED_TRACE(Name(c));
        // A division shifts the dividend out and zeros in, leaving 0. With a zero divisor it
        // stays, but as a magnitude, since the sign was removed before the zero test: -5 is left
        // as 5.
        EXPECT_EQ(r.Next(2), c.divisor ? 0 : Magnitude(c.dividend)) << "dividend register";
        EXPECT_EQ(r.Next(2), Magnitude(c.divisor)) << "divisor register";
        EXPECT_EQ(r.Byte(), c.divisor ? 0 : 0x5A) << "PRODL";
    }
}

TEST(SignedDivisionRoutines, Sdvd32x32DividesInGpsim) {
    // The minimum is written as a subtraction because 2147483648 does not fit a 32-bit int.
    std::vector<Division> cases = Pairs({0, 1, -1, 2, -2, 7, -7, -100000, 65536, 2147483647, -2147483647,
                                         -2147483647 - 1});
    cases.insert(cases.end(), {{-100000, 7}, {7, -2}, {-5, 0}, {1000000007, -65537}});
    Caller caller;
    for (const Division& c : cases) {
        caller.Load("QM_SV0", Bits(c.dividend, 32), 4);
        caller.Load("QM_SV2", Bits(c.divisor, 32), 4);
        caller.Call("QM_SDVD32x32");
        // W is not kept, because this routine returns without loading the quotient into it.
        caller.Keep("QM_SV5", 4);
        caller.Keep("QM_SV3", 4);
    }
    const std::vector<Division> after = {{-100000, -7}, {-5, 0}};
    for (const Division& c : after) {
        caller.Load("QM_SV0", Bits(c.dividend, 32), 4);
        caller.Load("QM_SV2", Bits(c.divisor, 32), 4);
        caller.Load("PRODL", 0x5A);
        caller.Call("QM_SDVD32x32");
        caller.Keep("QM_SV0", 4);
        caller.Keep("QM_SV2", 4);
        caller.Keep("PRODL");
    }
    Results r = RoutineProgram({QM_SDVD32x32}, caller).Run();
    for (const Division& c : cases) {
        SCOPED_TRACE(Name(c));
        // The quotient is read before the remainder, as they were kept. For 1000000007 / -65537
        // they are the pattern of -15258 and 36461.
        EXPECT_EQ(r.Next(4), c.divisor ? Quotient(c, 32) : 0);
        EXPECT_EQ(r.Next(4), c.divisor ? Remainder(c) : 0);
    }
    for (const Division& c : after) {
        SCOPED_TRACE(Name(c));
        EXPECT_EQ(r.Next(4), c.divisor ? 0 : Magnitude(c.dividend));
        EXPECT_EQ(r.Next(4), Magnitude(c.divisor));
        // PRODL is loaded with 32 only after the zero test, so the marker survives a zero divisor;
        // otherwise the loop counts it down to 0.
        EXPECT_EQ(r.Byte(), c.divisor ? 0 : 0x5A);
    }
}

}  // namespace signed_division_routines_test
