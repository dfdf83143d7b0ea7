// The shift routines: their exact text with and without the watchdog, and
// their results in gpsim against C++ shifts cut to the width.
#include "driver/program_facts.h"
#include "library/shift_routines.h"
#include "support/library_fixture.h"
#include "support/routine_program.h"

#include <gtest/gtest.h>

namespace shift_routines_test {

namespace {

// The counts sit just below, on and just above 8, 16 and 32, where bits cross a byte or the whole
// value is shifted out, and run up to 255, the largest count W can hold.
const std::vector<unsigned> kCounts = {0, 1, 2, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 255};

// Masks for bits 0, 2 and 4 of the PIC18 STATUS register.
constexpr uint8_t kCarry = 1, kZero = 4, kNegative = 16;

// The mask drops what leaves the width: 0x8001 by 1 in 16 bits is 0x10002, cut to 0x0002. `bits`
// must stay below 64, and counts of 64 or more are answered apart, because C++ leaves a 64-bit
// shift by 64 or more undefined.
uint64_t ShiftLeft(uint64_t value, unsigned count, int bits) {
    const uint64_t mask = (1ull << bits) - 1;
    return count >= 64 ? 0 : (value << count) & mask;
}
// No mask is needed here, since a value that starts inside its width can't leave it by moving
// right.
uint64_t ShiftRight(uint64_t value, unsigned count) { return count >= 64 ? 0 : value >> count; }

TextList Written(void (*body)(TextList&), bool watchdog) {
    // The reset comes first so that it can't undo the watchdog choice made after it.
    ResetCompilerState();
    Program.WatchdogOn = watchdog;
    TextList out;
    body(out);
    return out;
}

}  // namespace

TEST(ShiftRoutines, SixteenBitTextsAreTheSameWithTheWatchdog) {
    // The entry label stands below the loop body, so a count of 0 shifts nothing. Adding 255 takes
    // 1 from W and sets the carry unless W was 0; `bc $ - 8` then goes back to the `bcf`, which
    // clears that carry so that a 0 enters the rotate. A count of 2 branches back twice, and the
    // third `addlw` leaves the carry clear.
    const TextList left = {"    bcf STATUS,0,0", "    rlcf PRODL,1,0", "    rlcf PRODH,1,0", "QM_SHFT_LEFT",
                           "    addlw 255",      "    bc $ - 8",         "    movf PRODL,0,0", "    return 0"};
    // The right shift rotates PRODH first, so that its lowest bit passes through the carry into
    // PRODL.
    const TextList right = {"    bcf STATUS,0,0", "    rrcf PRODH,1,0", "    rrcf PRODL,1,0", "QM_SHFT_RGHT",
                            "    addlw 255",      "    bc $ - 8",         "    movf PRODL,0,0", "    return 0"};
    for (bool watchdog : {false, true}) {
        EXPECT_EQ(Written(WriteShiftLeft, watchdog), left);
        EXPECT_EQ(Written(WriteShiftRight, watchdog), right);
    }
}

// With the watchdog on, clrwdt stands right after the label, before the
// loop, and the backward branch stays the same.
TEST(ShiftRoutines, ThirtyTwoBitTextsWithAndWithoutTheWatchdog) {
    // The `incf` and `decf` pair sets Z from the count before the first shift: 0 becomes 1, then
    // 0, and returns at once, while 255 wraps to 0 and comes back as 255. `bra $ - 16` lands on
    // the `decf`, not on the `incf`, so the count falls by 1 a pass.
    const TextList leftLoop = {"    incf WREG,1,0",     "    decf WREG,1,0",      "    btfsc STATUS,2,0",
                               "    return 0",          "    bcf STATUS,0,0",     "    rlcf QM_SV2,1,0",
                               "    rlcf QM_SV2H,1,0",  "    rlcf QM_SV2HH,1,0",  "    rlcf QM_SV2HHH,1,0",
                               "    bra $ - 16"};
    const TextList rightLoop = {"    incf WREG,1,0",      "    decf WREG,1,0",     "    btfsc STATUS,2,0",
                                "    return 0",           "    bcf STATUS,0,0",    "    rrcf QM_SV2HHH,1,0",
                                "    rrcf QM_SV2HH,1,0",  "    rrcf QM_SV2H,1,0",  "    rrcf QM_SV2,1,0",
                                "    bra $ - 16"};
    // Builds the expected text from the label, the optional `clrwdt` and the loop, which is the
    // same list in both cases.
    auto with = [](const char* label, bool watchdog, const TextList& loop) {
        TextList lines = {label};
        if (watchdog) lines.push_back("    clrwdt");
        lines.insert(lines.end(), loop.begin(), loop.end());
        return lines;
    };
    for (bool watchdog : {false, true}) {
        EXPECT_EQ(Written(WriteShiftLeft32, watchdog), with("QM_SHFT_LEFT32", watchdog, leftLoop));
        EXPECT_EQ(Written(WriteShiftRight32, watchdog), with("QM_SHFT_RGHT32", watchdog, rightLoop));
    }
}

// Logical shifts of PRODH:PRODL: zeros enter, W is the new PRODL, the carry
// is clear and Z and N describe W.
TEST(ShiftRoutines, SixteenBitShiftsInGpsim) {
    const std::vector<uint64_t> values = {0x0001, 0x8000, 0x00FF, 0x8001, 0xFFFF, 0x1234};
    // All calls go into one program, so the results come back as one stream that must be read in
    // the order in which they were kept.
    Caller caller;
    for (const char* routine : {"QM_SHFT_LEFT", "QM_SHFT_RGHT"})
        for (uint64_t value : values)
            for (unsigned count : kCounts) {
                caller.Load("PRODL", value & 0xFF);
                caller.Load("PRODH", value >> 8);
                caller.LoadW(static_cast<uint8_t>(count));
                caller.Call(routine);
                // The status is kept first, before later instructions can change the flags that
                // the routine returned.
                caller.KeepStatus();
                caller.KeepW();
                caller.Keep("PRODL");
                caller.Keep("PRODH");
            }
    Results r = RoutineProgram({QM_SHFT_LEFT, QM_SHFT_RGHT}, caller).Run();
    for (bool left : {true, false})
        for (uint64_t value : values)
            for (unsigned count : kCounts) {
                SCOPED_TRACE((left ? "left " : "right ") + std::to_string(value) + " by " + std::to_string(count));
                const uint64_t expected = left ? ShiftLeft(value, count, 16) : ShiftRight(value, count);
                const uint8_t w = expected & 0xFF;
                const uint8_t status = r.Byte();
                EXPECT_EQ(status & kCarry, 0);
                // Z and N follow the low byte alone: 0x00FF left by 8 is 0xFF00, so W is 0 and Z
                // is set although the result is not 0.
                EXPECT_EQ((status & kZero) != 0, w == 0);
                EXPECT_EQ((status & kNegative) != 0, (w & 0x80) != 0);
                EXPECT_EQ(r.Byte(), w) << "W";
                EXPECT_EQ(r.Next(2), expected);
            }
}

// Logical shifts of QM_SV2..QM_SV2HHH, with and without the watchdog line:
// W ends 0 with Z set.
TEST(ShiftRoutines, ThirtyTwoBitShiftsInGpsim) {
    const std::vector<uint64_t> values = {1, 0x80000000, 0x80000001, 0x12345678, 0xFFFFFFFF};
    for (bool watchdog : {false, true}) {
        SCOPED_TRACE(watchdog ? "watchdog on" : "watchdog off");
        Caller caller;
        for (const char* routine : {"QM_SHFT_LEFT32", "QM_SHFT_RGHT32"})
            for (uint64_t value : values)
                for (unsigned count : kCounts) {
                    caller.Load("QM_SV2", value, 4);
                    caller.LoadW(static_cast<uint8_t>(count));
                    caller.Call(routine);
                    caller.KeepStatus();
                    caller.KeepW();
                    caller.Keep("QM_SV2", 4);
                }
        // The watchdog setting shapes the routine's text, so each setting needs a program and a
        // run of its own.
        LibrarySettings settings;
        settings.watchdog = watchdog;
        Results r = RoutineProgram({QM_SHFT_LEFT32, QM_SHFT_RGHT32}, caller, settings).Run();
        for (bool left : {true, false})
            for (uint64_t value : values)
                for (unsigned count : kCounts) {
                    SCOPED_TRACE((left ? "left " : "right ") + std::to_string(value) + " by " +
                                 std::to_string(count));
                    // The routine returns only when `decf` has brought W to 0, which is also what
                    // sets Z, whatever the shifted value is.
                    EXPECT_NE(r.Byte() & kZero, 0);
                    EXPECT_EQ(r.Byte(), 0) << "W";
                    EXPECT_EQ(r.Next(4), left ? ShiftLeft(value, count, 32) : ShiftRight(value, count));
                }
    }
}

}  // namespace shift_routines_test
