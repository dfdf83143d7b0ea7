// The delay routines: the millisecond loop's inner count and text, the
// band that each clock selects, exact texts where branches are relative,
// and every band's body run in gpsim against the timing figures of
// delay_reference (cycles per count, statement offset, count-0 cost),
// with the watchdog on and off.
#include "driver/device.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "library/delay_routines.h"
#include "support/delay_reference.h"
#include "support/library_fixture.h"
#include "support/routine_program.h"
#include "support/shards.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace delay_routines_test {

namespace {

TextList Written(void (*body)(TextList&), uint32_t clockHz, bool watchdog = false) {
    ResetCompilerState();
    Device.ClockHz = clockHz;
    Program.WatchdogOn = watchdog;
    TextList out;
    body(out);
    return out;
}

// The lines of `text` that are branches ("    bra ...").
TextList Branches(const TextList& text) {
    TextList branches;
    for (const std::string& line : text)
        if (line.rfind("    bra ", 0) == 0 || line.rfind("    bnc ", 0) == 0) branches.push_back(line);
    return branches;
}

}  // namespace

// The count whose pass comes closest to a millisecond by what the band's
// body costs: at 4 MHz a count of c makes c + 11 cycles, at 6 MHz 2c + 2.5,
// from 64 MHz up 16c + 10, below 4 MHz 0.9c + 4.95 (and never less than
// 27, the pass of the counts that take the count-0 time).
TEST(DelayRoutines, MsInnerCountAtTheBoundaries) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {1, 7},          {32768, 7},        {100000, 7},       {125000, 29},      {500000, 133},
        {1000000, 272},  {2000000, 550},    {3600000, 994},    {3999999, 1106},   {4000000, 989},
        {4999999, 1239}, {5000000, 932},    {6000000, 749},    {9999999, 1242},   {15000000, 937},
        {17000000, 998}, {18000000, 998},   {26000000, 998},   {48999999, 1020},  {63999999, 1015},
        {64000000, 999}, {100000000, 1562}, {256000000, 3999},
    };
    for (auto [clock, count] : cases) {
        EXPECT_EQ(MsInnerCount(clock), count) << clock;
        EXPECT_EQ(ExpectedMsInnerCount(clock), count) << clock;
    }
    // Between those, a clock every few kHz.
    for (uint32_t clock = 1; clock <= 256000000; clock += clock < 4000000 ? 997 : 99991)
        EXPECT_EQ(MsInnerCount(clock), ExpectedMsInnerCount(clock)) << clock;
}

// The high byte of the inner count is stored in two cycles in either form.
TEST(DelayRoutines, MillisecondTextLoadsTheInnerCount) {
    const TextList head = {"QMDLYMS",         "    clrf QM_SV1H,0",    "QMDLYMS16",           "    movwf QM_SV1,0",
                           "QMDLYMSLP",       "    movlw 255",         "    addwf QM_SV1,1,0", "    btfss STATUS,0,0",
                           "    addwf QM_SV1H,1,0", "    nop",         "    btfss STATUS,0,0", "    return 0"};
    const struct {
        uint32_t clock;
        TextList load;
    } cases[] = {
        {4000000, {"    movlw 3", "    movwf QM_SV0H,0", "    movlw 221"}},
        {20000000, {"    movlw 3", "    movwf QM_SV0H,0", "    movlw 230"}},
        {64000000, {"    movlw 3", "    movwf QM_SV0H,0", "    movlw 231"}},
        {256000000, {"    movlw 15", "    movwf QM_SV0H,0", "    movlw 159"}},
        {2000000, {"    movlw 2", "    movwf QM_SV0H,0", "    movlw 38"}},
        {500000, {"    clrf QM_SV0H,0", "    nop", "    movlw 133"}},
        {32768, {"    clrf QM_SV0H,0", "    nop", "    movlw 7"}},
    };
    for (const auto& c : cases) {
        TextList expected = head;
        expected.insert(expected.end(), c.load.begin(), c.load.end());
        expected.insert(expected.end(), {"    rcall QMDLYUS16", "    bra QMDLYMSLP"});
        for (bool watchdog : {false, true}) EXPECT_EQ(Written(WriteDelayMs, c.clock, watchdog), expected) << c.clock;
    }
}

TEST(DelayRoutines, ClockBandBoundaries) {
    const struct {
        uint32_t clock, band;
        int form;
    } cases[] = {
        {1, 0, 1},         {3999999, 0, 1},   {4000000, 4, 2},   {9999999, 9, 2},   {10000000, 10, 3},
        {16000000, 16, 2}, {17500000, 17, 4}, {18000000, 18, 3}, {22000000, 22, 4}, {25999999, 25, 5},
        {26000000, 26, 5}, {26999999, 26, 5}, {27000000, 27, 4}, {32000000, 32, 6}, {33000000, 33, 5},
        {47000000, 47, 6}, {48999999, 47, 6}, {49000000, 49, 4}, {56000000, 56, 7}, {60999999, 60, 7},
        {63999999, 63, 4}, {64000000, 64, 8}, {256000000, 64, 8},
    };
    for (const auto& c : cases) {
        const UsBandName band = UsDelayBandOf(c.clock);
        EXPECT_EQ(band.lowMHz, c.band) << c.clock;
        EXPECT_EQ(band.form, c.form) << c.clock;
        EXPECT_EQ(UsFiguresAt(c.clock).lowMHz, c.band) << c.clock;
    }
}

TEST(DelayRoutines, Band4AndForm8Texts) {
    EXPECT_EQ(Written(WriteDelayUs, 4000000),
              (TextList{"QMDLYUS",          "    clrf QM_SV0H,0",    "QMDLYUS16",          "    addlw 232",
                        "    movwf QM_SV0,0", "    comf QM_SV0H,1,0", "    movlw 252",       "    btfss STATUS,0,0",
                        "    bra $ + 8",     "    addwf QM_SV0,1,0",  "    btfsc STATUS,0,0", "    bra $ - 4",
                        "    addwf QM_SV0,1,0", "    nop",           "    incfsz QM_SV0H,1,0", "    bra $ - 12",
                        "    btfsc QM_SV0,0,0", "    bra $ + 2",     "    btfss QM_SV0,1,0", "    bra $ + 6",
                        "    nop",           "    bra $ + 2",         "    return 0"}));
    EXPECT_EQ(Written(WriteDelayUs, 100000000, true),
              (TextList{"QMDLYUS",         "    clrf QM_SV0H,0", "QMDLYUS16",        "    addlw 254",
                        "    movwf QM_SV0,0", "    clrwdt",       "    bra $ + 2",      "    bra $ + 2",
                        "    clrf WREG,0",  "    subwfb QM_SV0H,1", "    btfss STATUS,0,0", "    return 0",
                        "    decf QM_SV0,1", "    bra $ + 2",     "    bra $ + 2",      "    bra $ - 20"}));
}

// Bands 20, 40 and 47 count their relative targets over their pads.
TEST(DelayRoutines, RelativeTargetsOfTheLabelFreeBands) {
    EXPECT_EQ(Branches(Written(WriteDelayUs, 20000000)), (TextList{"    bra $ + 14", "    bra $ - 6", "    bra $ - 16"}));
    EXPECT_EQ(Branches(Written(WriteDelayUs, 40000000)), (TextList{"    bra $ + 2", "    bra $ + 4", "    bra $ + 2", "    bra $ - 14"}));
    EXPECT_EQ(Branches(Written(WriteDelayUs, 47000000)),
              (TextList{"    bra $ + 2", "    bra $ + 4", "    bra $ + 2", "    bra $ + 2", "    bra $ - 16"}));
    // Band 22 re-enters its passes at QMDLYUSLP0.
    EXPECT_EQ(Branches(Written(WriteDelayUs, 22000000)),
              (TextList{"    bra QMDLYUSLP", "    bra $ + 2", "    bra QMDLYUSLP0"}));
}

// One watchdog pad of each kind: a one-cycle N, a two-cycle W (2 bytes
// longer with the watchdog, spanned by no relative branch).
TEST(DelayRoutines, WatchdogPads) {
    const TextList off = Written(WriteDelayUs, 13000000), on = Written(WriteDelayUs, 13000000, true);
    EXPECT_EQ(std::count(off.begin(), off.end(), "    clrwdt"), 0);
    EXPECT_EQ(std::count(on.begin(), on.end(), "    clrwdt"), 1);
    EXPECT_EQ(on.size(), off.size() + 1);
    const TextList band56 = Written(WriteDelayUs, 56000000, true);
    EXPECT_EQ(std::count(band56.begin(), band56.end(), "    clrwdt"), 2);
    // Every band's body clears the watchdog when it is on (gpsim shows that
    // it does so often enough in the delays' run tests).
    for (const UsBandFigures& band : AllUsBandFigures()) {
        const TextList body = Written(WriteDelayUs, BandLowHz(band), true);
        EXPECT_GE(std::count(body.begin(), body.end(), "    clrwdt"), 1) << "band " << band.lowMHz;
    }
}

// With show_lib_var 0 the register operands are addresses, in the W loops
// and in form 8 too.
TEST(DelayRoutines, RegisterOperandsAsAddresses) {
    ResetCompilerState();
    AddRegisters(kClassicRegisters);
    DeclareSystemVariablesFrom(0);
    Config.ShowLibVar = 0;
    Device.ClockHz = 64000000;
    TextList out;
    WriteDelayUs(out);
    EXPECT_EQ(out[1], "    clrf 1,0");       // QM_SV0H, the second work variable byte
    EXPECT_EQ(out[8], "    clrf 4072,0");    // WREG
    EXPECT_EQ(out[10], "    btfss 4056,0,0"); // STATUS
}

// Every band at its lower bound: counts at QMDLYUS and QMDLYUS16, and the
// millisecond pass, which hands MsInnerCount to QMDLYUS16 and must keep
// its own count in QM_SV1/QM_SV1H.
class DelayRoutinesShard : public testing::TestWithParam<int> {};

TEST_P(DelayRoutinesShard, EveryBandKeepsItsTimingInGpsim) {
    const std::vector<uint32_t> counts8 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 30, 31, 37, 100, 101, 102, 103, 200, 254, 255};
    const std::vector<uint32_t> counts16 = {256, 257, 300, 511, 512, 513, 1000, 4660};
    for (size_t b = 0; b < AllUsBandFigures().size(); ++b) {
        if (!InShard(b, GetParam())) continue;
        const UsBandFigures& band = AllUsBandFigures()[b];
        const uint32_t clock = band.lowMHz == 0 ? 3600000 : BandLowHz(band);
        Caller caller;
        std::vector<std::string> labels;
        auto mark = [&] {
            labels.push_back("KVC_AT" + std::to_string(labels.size()));
            caller.Line(labels.back());
        };
        for (uint32_t n : counts8) {
            mark();
            caller.LoadW(static_cast<uint8_t>(n));
            caller.Call("QMDLYUS");
        }
        for (uint32_t n : counts16) {
            mark();
            caller.Load("QM_SV0H", n >> 8);
            caller.LoadW(static_cast<uint8_t>(n));
            caller.Call("QMDLYUS16");
        }
        mark();
        caller.LoadW(0);
        caller.Call("QMDLYMS");
        for (uint8_t ms : {1, 2}) {
            mark();
            caller.LoadW(ms);
            caller.Call("QMDLYMS");
        }
        mark();
        caller.Load("QM_SV1", 0xA55A, 2);
        caller.Load("QM_SV0H", 0xFF);
        caller.LoadW(7);
        caller.Call("QMDLYUS");
        caller.Keep("QM_SV1", 2);
        for (bool watchdog : {false, true}) {
            if (watchdog && band.lowMHz != 13 && band.lowMHz != 17 && band.lowMHz != 56 && band.lowMHz != 64) continue;
            LibrarySettings settings;
            settings.watchdog = watchdog;
            settings.adjust = [clock] { Device.ClockHz = clock; };
            RoutineProgram program({QMDLYMS}, caller, settings);
            const std::vector<uint64_t> at = program.Sim().CyclesAt(labels);
            const std::string where = "band " + std::to_string(band.lowMHz) + (watchdog ? " watchdog" : "");
            size_t i = 0;
            for (uint32_t n : counts8) {
                EXPECT_TRUE(UsCyclesAsPromised(band, n, false, at[i + 1] - at[i]))
                    << where << ", QMDLYUS " << n << ": " << at[i + 1] - at[i] << " cycles";
                ++i;
            }
            for (uint32_t n : counts16) {
                EXPECT_TRUE(UsCyclesAsPromised(band, n, true, at[i + 1] - at[i]))
                    << where << ", QMDLYUS16 " << n << ": " << at[i + 1] - at[i] << " cycles";
                ++i;
            }
            // A count of 0 costs 10 cycles; a pass is 14 cycles and the
            // inner count (entered at QMDLYUS16, loads included).
            const uint64_t ms0 = at[i + 1] - at[i], ms1 = at[i + 2] - at[i + 1], ms2 = at[i + 3] - at[i + 2];
            EXPECT_EQ(ms0, 3u + 10) << where;
            EXPECT_EQ(ms2 - ms1, ms1 - ms0) << where;
            EXPECT_TRUE(UsCyclesAsPromised(band, ExpectedMsInnerCount(clock), true, ms1 - ms0 - 9))
                << where << ": a millisecond pass of " << ms1 - ms0 << " cycles";
            EXPECT_EQ(program.Run().Next(2), 0xA55Au) << where << ": QMDLYUS changed QM_SV1";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBand, DelayRoutinesShard, AllShards());

// The largest count at QMDLYUS16: 65,535 microseconds, with the cycles
// from the entry to the end of the return.
TEST(DelayRoutines, LargestCount) {
    for (auto [clock, cycles] : {std::pair<uint32_t, uint64_t>{4000000, 65531}, {20000000, 327671},
                                 {64000000, 1048556}}) {
        Caller caller;
        caller.Load("QM_SV0H", 255);
        caller.LoadW(255);
        caller.Line("KVC_FROM");
        caller.Call("QMDLYUS16");
        caller.Line("KVC_TO");
        LibrarySettings settings;
        settings.adjust = [clock] { Device.ClockHz = clock; };
        RoutineProgram program({QMDLYUS}, caller, settings);
        EXPECT_EQ(program.Sim().CyclesBetween("KVC_FROM", "KVC_TO"), 2 + cycles) << clock;  // the call
    }
}

}  // namespace delay_routines_test
