// The delay routines: QMDLYMS waits a count of milliseconds, QMDLYUS a
// count of microseconds. They are the only routines whose text depends on
// the clock: the microsecond body is chosen from a table of clock bands,
// and the millisecond loop hands the microsecond routine a count worked
// out from what that body costs at the clock.
#pragma once
#include "platform/text_list.h"

#include <cstdint>

// The count that one millisecond pass hands to QMDLYUS16 (7 to 65535):
// the one whose pass, by what the clock's microsecond body costs, comes
// closest to a millisecond.
uint32_t MsInnerCount(uint32_t clockHz);

// QMDLYMS (count in W) and QMDLYMS16 (count in QM_SV1H:W); one pass per
// millisecond, each an rcall of QMDLYUS16, which must follow.
void WriteDelayMs(TextList& out);
// QMDLYUS (count in W) and QMDLYUS16 (count in QM_SV0H:W), the body of the
// band that holds the clock. Keeps QM_SV1/QM_SV1H.
void WriteDelayUs(TextList& out);

// The band that holds a clock, named by its lower bound in whole MHz
// (0 for the band below 4 MHz), and its body's form (1 to 8).
struct UsBandName {
    uint32_t lowMHz;
    int form;
};
UsBandName UsDelayBandOf(uint32_t clockHz);
