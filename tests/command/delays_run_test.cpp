// DELAYUS and DELAYMS compiled by kvc and timed in gpsim between labels,
// at the lowest and the highest clock of every band of the microsecond
// routine: inline counts to the cycle, calls as the band's timing figures
// promise (delay_reference), and the millisecond pass within 1 % of a
// millisecond at every clock from 4 MHz to 64 MHz. Each measurement is
// printed against clock / 4 × time, and the worst millisecond pass of each
// range of clocks at the end of each shard of the clocks. With the watchdog on, the delays of every
// band run through several watchdog periods without a reset.
#include "support/delay_reference.h"
#include "support/shards.h"
#include "support/simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace delays_run_test {

namespace {

enum class Form { Inline, Entry8, Entry16, Float };

struct Delay {
    std::string statement;
    bool ms;
    uint32_t n;  // the count it waits
    Form form;
};

// The watchdog is off: gpsim would reset the device in the longest runs.
// The variables the delays read, with their values: VB 200, VW 1234, VM 3,
// VD $12345 (waits its low 16 bits, 9029), VF 4660.7, VN 257, VE $10101
// (257), VG 257.9.
const char* const kDeclarations =
    "DF\nVB, 0, BYTE\nVW, 1, WORD\nVM, 3, BYTE\nVD, 4, DWORD\nVF, 8, FLOAT\nVN, 12, WORD\nVE, 14, DWORD\n"
    "VG, 18, FLOAT\nEDF\n";
const char* const kValues = "VB = 200\nVW = 1234\nVM = 3\nVD = 74565\nVF = 4660.7\nVN = 257\nVE = 65793\nVG = 257.9\n";

std::vector<Delay> DelaysAt(uint32_t clock, bool everyForm) {
    const uint32_t limit = InlineLimit(clock);
    const auto us = [](uint32_t n, Form form) { return Delay{"DELAYUS " + std::to_string(n), false, n, form}; };
    std::vector<Delay> delays = {
        us(0, Form::Inline),
        us(1, Form::Inline),
        us(limit, Form::Inline),
        us(limit + 1, limit + 1 > 255 ? Form::Entry16 : Form::Entry8),
        us(1000, Form::Entry16),
        {"DELAYUS VB", false, 200, Form::Entry8},
        {"DELAYUS VW", false, 1234, Form::Entry16},
        {"DELAYMS 0", true, 0, Form::Entry8},
        {"DELAYMS 1", true, 1, Form::Entry8},
        {"DELAYMS 2", true, 2, Form::Entry8},
        {"DELAYMS VM", true, 3, Form::Entry8},
    };
    if (everyForm) {
        delays.insert(delays.end(), {
                                        {"DELAYUS VD", false, 9029, Form::Entry16},
                                        {"DELAYUS VF", false, 4660, Form::Float},
                                        {"DELAYMS 300", true, 300, Form::Entry16},
                                        {"DELAYMS VN", true, 257, Form::Entry16},
                                        {"DELAYMS VE", true, 257, Form::Entry16},
                                        {"DELAYMS VG", true, 257, Form::Float},
                                    });
    }
    return delays;
}

// A float count first goes through QM_FLOAT_SIGN_32: its own cycles, under
// this bound, come on top.
constexpr uint64_t kConversionCycles = 250;

struct Measured {
    uint32_t clock;
    const Delay* delay;
    uint64_t cycles;
    double ideal;  // clock / 4 × time, in cycles
};

std::string ErrorText(const Measured& m) {
    if (m.ideal == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%+.3f %%", 100.0 * (static_cast<double>(m.cycles) - m.ideal) / m.ideal);
    return text;
}

// Checks a clock's measurements and returns its millisecond pass in cycles.
uint64_t Check(const std::vector<Measured>& run) {
    const UsBandFigures& band = UsFiguresAt(run.front().clock);
    const uint32_t clock = run.front().clock;
    // Millisecond pass: DELAYMS 1 less DELAYMS 0.
    uint64_t ms0 = 0, pass = 0;
    for (const Measured& m : run)
        if (m.delay->ms && m.delay->n == 0) ms0 = m.cycles;
    for (const Measured& m : run)
        if (m.delay->ms && m.delay->n == 1) pass = m.cycles - ms0;
    for (const Measured& m : run) {
        const Delay& d = *m.delay;
        const std::string what = d.statement + " at " + std::to_string(clock) + " Hz: " + std::to_string(m.cycles);
        if (!d.ms) {
            switch (d.form) {
            case Form::Inline: EXPECT_EQ(m.cycles, InlineDelayCycles(clock, d.n)) << what; break;
            case Form::Entry8:
            case Form::Entry16:
                EXPECT_TRUE(UsCyclesAsPromised(band, d.n, d.form == Form::Entry16, m.cycles)) << what;
                break;
            case Form::Float: {
                const double low = d.n * band.rate + band.offsetMin - 2;
                EXPECT_GE(m.cycles, low) << what;
                EXPECT_LE(m.cycles, low + kConversionCycles) << what;
                break;
            }
            }
            continue;
        }
        // A count of 0 costs the load, the call and 10 cycles; the 16-bit
        // entry has no clrf, and its loads take 2 cycles more.
        const uint64_t base = d.form == Form::Entry8 ? 13 : 14;
        if (d.form == Form::Float) {
            EXPECT_GE(m.cycles, base + d.n * pass) << what;
            EXPECT_LE(m.cycles, base + d.n * pass + kConversionCycles) << what;
        } else {
            EXPECT_EQ(m.cycles, base + d.n * pass) << what;
        }
    }
    // The pass hands the inner count to QMDLYUS16 (loads and call 5 cycles)
    // and spends 9 cycles of its own besides.
    EXPECT_TRUE(UsCyclesAsPromised(band, ExpectedMsInnerCount(clock), true, pass - 9))
        << clock << " Hz: a millisecond pass of " << pass << " cycles";
    if (clock >= 4000000 && clock <= 64000000) {
        EXPECT_NEAR(static_cast<double>(pass), clock / 4000.0, clock / 4000.0 / 100) << clock << " Hz";
    }
    return pass;
}

// The worst millisecond pass of a range of clocks.
struct Worst {
    const char* range;
    uint32_t fromHz, toHz;
    uint32_t clock = 0;
    double error = 0;  // in %
};

}  // namespace

class DelaysRunShard : public testing::TestWithParam<int> {};

TEST_P(DelaysRunShard, EveryBandAtItsLowestAndHighestClock) {
    std::vector<uint32_t> clocks = {32768, 3600000};
    for (const UsBandFigures& band : AllUsBandFigures()) clocks.insert(clocks.end(), {BandLowHz(band), BandHighHz(band)});
    const std::vector<uint32_t> everyForm = {4000000, 20000000, 64000000};

    Worst worst[] = {{"below 4 MHz", 1, 3999999}, {"4 to 64 MHz", 4000000, 64000000}, {"above 64 MHz", 64000001, 256000000}};

    KvcWorkspace ws;
    for (size_t c = 0; c < clocks.size(); ++c) {
        if (!InShard(c, GetParam())) continue;
        const uint32_t clock = clocks[c];
        const bool every = std::find(everyForm.begin(), everyForm.end(), clock) != everyForm.end();
        const std::vector<Delay> delays = DelaysAt(clock, every);
        std::string code = "START:\n" + std::string(kValues);
        std::vector<std::string> labels;
        for (size_t i = 0; i <= delays.size(); ++i) {
            labels.push_back("L" + std::to_string(i));
            code += labels.back() + ":\n" + (i < delays.size() ? delays[i].statement + "\n" : "");
        }
        const std::string text = "DEVICE 18F4520\nCONFIG\nCONFIG WDT = OFF\nENDCONFIG\nXTAL_ACTUAL " +
                                 std::to_string(clock) + "\n" + kDeclarations + code +
                                 "DONE:\nRETURN\n";
        CompiledProgram compiled = CompileProgramIn(ws, "delays.imc", {text});
        ASSERT_TRUE(compiled.Succeeded()) << clock << " Hz:\n"
                                          << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
        const std::vector<uint64_t> at = Simulation(compiled.base).CyclesAt(labels, 40000000);
        std::vector<Measured> run;
        for (size_t i = 0; i < delays.size(); ++i) {
            const double time = delays[i].ms ? delays[i].n * 1000.0 : delays[i].n;
            run.push_back({clock, &delays[i], at[i + 1] - at[i], clock / 4e6 * time});
        }
        const uint64_t pass = Check(run);
        const double error = 100.0 * (pass - clock / 4000.0) / (clock / 4000.0);
        // Below about 108 kHz even the shortest pass, 27 cycles, is longer
        // than a millisecond: no count can do better.
        const bool shortest = ExpectedMsInnerCount(clock) == 7 && error > 0;
        for (Worst& range : worst)
            if (!shortest && clock >= range.fromHz && clock <= range.toHz && std::abs(error) >= std::abs(range.error))
                range.error = error, range.clock = clock;
        for (const Measured& m : run)
            std::printf("%10u Hz  %-12s %12.1f %10llu  %s\n", m.clock, m.delay->statement.c_str(), m.ideal,
                        static_cast<unsigned long long>(m.cycles), ErrorText(m).c_str());
    }
    for (const Worst& range : worst)
        std::printf("millisecond pass, worst %-12s %+.3f %% at %u Hz\n", range.range, range.error, range.clock);
}

INSTANTIATE_TEST_SUITE_P(EveryClock, DelaysRunShard, AllShards());

// The watchdog on: every band's delays must clear it. gpsim's watchdog
// bites a fixed number of cycles after the last clrwdt, whatever the clock
// (90,000 at WDTPS = 1, the shortest period), resets the device and stops
// the run there, so a program whose delays fail to clear it never reaches
// DONE.
namespace {

constexpr uint64_t kWatchdogPeriod = 90000;

// Where a program turns the WATCHDOG switch off: nowhere, before its
// delays (so that no delay clears the watchdog), or after them at its end
// (the delays ran with the watchdog on and must still clear it).
enum class SwitchOff { Never, BeforeDelays, AtTheEnd };

// A program at `clock` with the watchdog fuse on at its shortest period:
// `usCalls` times DELAYUS 65535, then DELAYMS `ms`.
CompiledProgram CompileWatchdogDelays(KvcWorkspace& ws, uint32_t clock, SwitchOff off, uint32_t usCalls, uint32_t ms) {
    std::string text = "DEVICE 18F4520\nCONFIG\nCONFIG WDT = ON\nCONFIG WDTPS = 1\nENDCONFIG\nXTAL_ACTUAL " +
                       std::to_string(clock) + "\n" + (off == SwitchOff::BeforeDelays ? "WATCHDOG OFF\n" : "") +
                       "START:\n";
    for (uint32_t i = 0; i < usCalls; ++i) text += "DELAYUS 65535\n";
    text += "DELAYMS " + std::to_string(ms) + "\nDONE:\nRETURN\n";
    if (off == SwitchOff::AtTheEnd) text += "WATCHDOG OFF\n";
    return CompileProgramIn(ws, "watchdog.imc", {text});
}

class DelaysWatchdogRun : public testing::TestWithParam<size_t> {};

}  // namespace

// The control: delays that do not clear the watchdog are reset within a
// period.
TEST(DelaysRun, TheWatchdogResetsDelaysThatDoNotClearIt) {
    KvcWorkspace ws;
    const CompiledProgram compiled = CompileWatchdogDelays(ws, 17000000, SwitchOff::BeforeDelays, 0, 100);
    ASSERT_TRUE(compiled.Succeeded()) << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
    const SimulationRun run = Simulation(compiled.base).RunTo("DONE");
    EXPECT_FALSE(run.reachedStop);
    EXPECT_EQ(run.pc, 0u);
    EXPECT_LE(run.cycles, kWatchdogPeriod + 1);
}

// At one clock of the band (3.6 MHz below 4 MHz, else the lowest), enough
// DELAYUS 65535 to outlast three periods, then a DELAYMS that does too. The
// bands alternate between no switch and the switch turned off at the end.
TEST_P(DelaysWatchdogRun, EveryDelayClearsTheWatchdog) {
    const UsBandFigures& band = AllUsBandFigures()[GetParam()];
    const SwitchOff off = GetParam() % 2 == 0 ? SwitchOff::Never : SwitchOff::AtTheEnd;
    const uint32_t clock = band.lowMHz == 0 ? 3600000 : BandLowHz(band);
    const double outlast = 3.0 * kWatchdogPeriod;
    const auto usCalls = static_cast<uint32_t>(std::ceil(outlast / (65535 * band.rate)));
    const auto ms = static_cast<uint32_t>(std::ceil(outlast / (clock / 4000.0)));
    KvcWorkspace ws;
    const CompiledProgram compiled = CompileWatchdogDelays(ws, clock, off, usCalls, ms);
    ASSERT_TRUE(compiled.Succeeded()) << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
    const SimulationRun run = Simulation(compiled.base).RunTo("DONE");
    EXPECT_TRUE(run.reachedStop) << clock << " Hz: stopped at pc " << run.pc << " after " << run.cycles
                                 << " cycles";
    EXPECT_GE(run.cycles, 2 * outlast) << clock << " Hz";
}

INSTANTIATE_TEST_SUITE_P(EveryBand, DelaysWatchdogRun, testing::Range<size_t>(0, AllUsBandFigures().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return "Band" + std::to_string(AllUsBandFigures()[info.param].lowMHz);
                         });

}  // namespace delays_run_test
