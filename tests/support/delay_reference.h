// What the delay routines must do at each clock, written from the timing
// figures of the microsecond bodies (cycles per count, the offset of a
// DELAYUS statement, the cost of a count of 0) and from the millisecond
// loop's arithmetic, never from the compiler's output.
//
// A DELAYUS statement whose count n reaches QMDLYUS through one movlw and
// the call costs n × rate + offset cycles, the offset within the band's
// range for counts above those that take the count-0 time.
#pragma once
#include <cstdint>
#include <vector>

struct UsBandFigures {
    uint32_t lowMHz;     // the band's lower bound in whole MHz (0: below 4 MHz)
    double rate;         // cycles per count
    double offsetMin, offsetMax;
    uint32_t count0;     // cycles from QMDLYUS to the end of its return for a count of 0
    uint32_t lastCount0; // counts up to this one may take the count-0 time
    uint32_t perHighStep;  // cycles added once every 256 counts
};

const UsBandFigures& UsFiguresAt(uint32_t clockHz);
const std::vector<UsBandFigures>& AllUsBandFigures();

// The band's lowest and highest clock in Hz.
uint32_t BandLowHz(const UsBandFigures& band);
uint32_t BandHighHz(const UsBandFigures& band);

// Whether `cycles` is what the band promises for a count n, measured over
// a statement that loads the count and calls the routine: one movlw (or
// movf) and the call of QMDLYUS, or, with `entry16`, two loads, a store
// and the call of QMDLYUS16 (which skips the clrf of QMDLYUS). Counts
// above 255 may add a few cycles at each high-byte step of the loop.
bool UsCyclesAsPromised(const UsBandFigures& band, uint32_t n, bool entry16, uint64_t cycles);

// The millisecond loop's inner count, worked out afresh by trying every
// count from 7: the one whose pass comes closest to a millisecond, the
// smaller on a tie.
uint32_t ExpectedMsInnerCount(uint32_t clockHz);

// The cycles of an inline DELAYUS: the microseconds in cycles, rounded to
// the nearest, at least 1 for a count above 0.
uint64_t InlineDelayCycles(uint32_t clockHz, uint32_t us);
// The largest inline count: 768 cycles, at most 255 under the default
// setting.
uint32_t InlineLimit(uint32_t clockHz);
