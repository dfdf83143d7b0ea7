// DELAYMS and DELAYUS. A constant microsecond delay that one counted loop
// can make at the clock is compiled inline, to the cycle; every other delay
// loads its count and calls QMDLYUS, QMDLYUS16, QMDLYMS or QMDLYMS16.
#pragma once
#include <cstdint>

void CompileDelayMs();
void CompileDelayUs();

// The largest count of microseconds that one inline loop (768 cycles at
// most) makes at the clock; at most 256.
uint32_t MaxInlineDelayUs();
// The inline delay of `us` microseconds (0 to 255): a counted loop on W
// and up to two nops, the cycles rounded to the nearest.
void EmitInlineDelayUs(uint32_t us);
// movlw n, then decfsz WREG and a bra back: 3 × n cycles (n 0 means 256).
void EmitDelayLoop(uint8_t n);
