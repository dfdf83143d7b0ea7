// Shifts left by a constant count, unrolled: small counts rotate through
// the carry, multiples of 8 move whole bytes, counts of 4 modulo 8 swap
// nibbles and mask, counts just below a multiple of 8 rotate right through
// the carry and mask, and a few middle counts loop with W as the counter.
// Where no bcf clears the carry first, the bits it brings in are masked
// off afterwards.
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "expressions/integer_conventions.h"
#include "expressions/shift_shapes.h"
#include "expressions/shift_steps.h"
#include "library/routine_flags.h"

using namespace shift_steps;

namespace {

// Byte into W.
const ShiftRow kBCA[] = {
    {0, 0, {MovToW(L)}},
    {1, 1, {ClrC, RlcW(L)}},
    {2, 2, {ClrC, RlcW(L), AddwfW(L), AddwfW(L)}},  // 2L + L + L
    {3, 3, {ClrC, RlcW(L), ClrC, RlcF(W), ClrC, RlcF(W)}},
    {4, 4, {SwapW(L), Andlw(240)}},
    {5, 5, {SwapW(L), Andlw(240), ClrC, RlcF(W)}},
    {6, 6, {RrcW(L), RrcF(W), RrcF(W), Andlw(192)}},
    {7, 7, {RrcW(L), RrcF(W), Andlw(128)}},
    {kAnyFrom, kAnyTo, {Clrf(W)}},
};

// Byte into byte.
const ShiftRow kBCB[] = {
    {0, 0, {}, {Mov8(L, D)}},
    {1, 1, {ClrC, RlcF(D)}, {ClrC, RlcW(L), Movwf(D)}},
    {2, 2, {ClrC, RlcF(D), ClrC, RlcF(D)}, {ClrC, RlcW(L), Movwf(D), ClrC, RlcF(D)}},
    {3, 3, {ClrC, RlcF(D), ClrC, RlcF(D), ClrC, RlcF(D)}, {ClrC, RlcW(L), Movwf(D), ClrC, RlcF(D), ClrC, RlcF(D)}},
    {4, 4, {SwapW(D), Andlw(240), Movwf(D)}, {SwapW(L), Andlw(240), Movwf(D)}},
    {5, 5, {SwapW(D), Andlw(240), Movwf(D), ClrC, RlcF(D)}, {SwapW(L), Andlw(240), Movwf(D), ClrC, RlcF(D)}},
    {6, 6, {RrcF(D), RrcF(D), RrcF(D), Movlw(192), AndwfF(D)},
     {RrcW(L), Movwf(D), RrcF(D), RrcF(D), Movlw(192), AndwfF(D)}},
    // Apart, rrcf L,W only moves L's bit 0 into the carry.
    {7, 7, {RrcF(D), RrcF(D), Movlw(128), AndwfF(D)}, {RrcW(L), RrcF(D), Movlw(128), AndwfF(D)}},
    {kAnyFrom, kAnyTo, {Clrf(D)}},
};

// Byte into word. After a cleared DH, rlcf DH,F passes on a carry of 0.
const ShiftRow kBCW[] = {
    {0, 0, {Mov8To16(L, D)}},
    {1, 1, {ClrC, RlcW(L), Movwf(D), Clrf(DH), RlcF(DH)}},
    {2, 2, {Mov8(L, D), Clrf(DH), ClrC, RlcF(D), RlcF(DH), RlcF(D), RlcF(DH)}},
    {3, 3, {Mov8(L, D), Clrf(DH), ClrC, RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH)}},
    {4, 4, {SwapW(L), Movwf(D), Movwf(DH), Movlw(240), AndwfF(D), Movlw(15), AndwfF(DH)}},
    {5, 5, {Mov8(L, DH), Clrf(D), ClrC, RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D)}},
    {6, 6, {Mov8(L, DH), Clrf(D), ClrC, RrcF(DH), RrcF(D), RrcF(DH), RrcF(D)}},
    {7, 7, {ClrC, RrcW(L), Movwf(DH), Clrf(D), RrcF(D)}},
    {8, 8, {MovfW(L), Movwf(DH), Clrf(D)}},
    {9, 9, {Mov8(L, DH), Clrf(D), ClrC, RlcF(DH)}},
    {10, 10, {Mov8(L, DH), Clrf(D), ClrC, RlcF(DH), ClrC, RlcF(DH)}},
    {11, 11, {Mov8(L, DH), Clrf(D), SwapF(DH), RrncF(DH), Movlw(248), AndwfF(DH)}},
    {12, 12, {SwapW(L), Andlw(240), Movwf(DH), Clrf(D)}},
    {13, 13, {SwapW(L), RlncF(W), Andlw(224), Movwf(DH), Clrf(D)}},
    {14, 14, {RrcW(L), Movwf(DH), RrcF(DH), RrcF(DH), Movlw(192), AndwfF(DH), Clrf(D)}},
    {15, 15, {RrcW(L), RrcF(DH), Movlw(128), AndwfF(DH), Clrf(D)}},
    {kAnyFrom, kAnyTo, {Clrf(D), Clrf(DH)}},
};

// Byte into dword; also the high counts of a word into a dword.
const ShiftRow kBCD[] = {
    {0, 0, {Mov8To32(L, D)}},
    {1, 1, {ClrC, RlcW(L), Movwf(D), Clrf(DH), RlcF(DH), Clrf(DHH), Clrf(DHHH)}},
    {2, 2, {Clrf(DHH), Clrf(DHHH), Movff(L, D), Clrf(DH), ClrC, RlcF(D), RlcF(DH), RlcF(D), RlcF(DH)}},
    {3, 3,
     {Clrf(DHH), Clrf(DHHH), Movff(L, D), Clrf(DH), ClrC, RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D),
      RlcF(DH)}},
    {4, 4,
     {Clrf(DHH), Clrf(DHHH), SwapW(L), Movwf(D), Movwf(DH), Movlw(240), AndwfF(D), Movlw(15), AndwfF(DH)}},
    {5, 5,
     {Clrf(DHH), Clrf(DHHH), Movff(L, DH), Clrf(D), ClrC, RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH),
      RrcF(D)}},
    {6, 6, {Clrf(DHH), Clrf(DHHH), Movff(L, DH), Clrf(D), ClrC, RrcF(DH), RrcF(D), RrcF(DH), RrcF(D)}},
    {7, 7, {Clrf(DHHH), Clrf(DHH), Clrf(DH), Movff(L, D), Loop(), ClrC, RlcF(D), RlcF(DH), EndLoop}},
    {8, 8, {Clrf(DHHH), Clrf(DHH), Movff(L, DH), Clrf(D)}},
    {9, 9, {Clrf(DHHH), Clrf(DHH), Movff(L, DH), Clrf(D), ClrC, RlcF(DH), RlcF(DHH)}},
    {10, 10,
     {Clrf(DHHH), Clrf(DHH), Movff(L, DH), Clrf(D), ClrC, RlcF(DH), RlcF(DHH), ClrC, RlcF(DH), RlcF(DHH)}},
    {11, 15, {Clrf(DHHH), Clrf(DHH), Movff(L, DH), Clrf(D), Loop(8), ClrC, RlcF(DH), RlcF(DHH), EndLoop}},
    {16, 16, {Clrf(DHHH), Movff(L, DHH), Clrf(DH), Clrf(D)}},
    {17, 17, {Clrf(DHHH), Movff(L, DHH), Clrf(DH), Clrf(D), ClrC, RlcF(DHH), RlcF(DHHH)}},
    {18, 18,
     {Clrf(DHHH), Movff(L, DHH), Clrf(DH), Clrf(D), ClrC, RlcF(DHH), RlcF(DHHH), ClrC, RlcF(DHH), RlcF(DHHH)}},
    {19, 22, {Clrf(DHHH), Movff(L, DHH), Clrf(DH), Clrf(D), Loop(16), ClrC, RlcF(DHH), RlcF(DHHH), EndLoop}},
    {23, 23, {ClrC, RrcW(L), Movwf(DHHH), Clrf(DHH), RrcF(DHH), Clrf(DH), Clrf(D)}},
    {24, 24, {Movff(L, DHHH), Clrf(DHH), Clrf(DH), Clrf(D)}},
    {25, 25, {Movff(L, DHHH), Clrf(DHH), Clrf(DH), Clrf(D), ClrC, RlcF(DHHH)}},
    {26, 26, {Movff(L, DHHH), Clrf(DHH), Clrf(DH), Clrf(D), ClrC, RlcF(DHHH), ClrC, RlcF(DHHH)}},
    {27, 27, {Movff(L, DHHH), Clrf(DHH), Clrf(DH), Clrf(D), SwapF(DHHH), RrncF(DHHH), Movlw(248), AndwfF(DHHH)}},
    {28, 28, {SwapW(L), Andlw(240), Movwf(DHHH), Clrf(D), Clrf(DH), Clrf(DHH)}},
    {29, 29, {SwapW(L), RlncF(W), Andlw(224), Movwf(DHHH), Clrf(D), Clrf(DH), Clrf(DHH)}},
    {30, 30,
     {RrcW(L), Movwf(DHHH), RrcF(DHHH), RrcF(DHHH), Movlw(192), AndwfF(DHHH), Clrf(D), Clrf(DH), Clrf(DHH)}},
    {31, 31, {RrcW(L), RrcF(DHHH), Movlw(128), AndwfF(DHHH), Clrf(D), Clrf(DH), Clrf(DHH)}},
    {kAnyFrom, kAnyTo, {Clrf(D), Clrf(DH), Clrf(DHH), Clrf(DHHH)}},
};

// Word into word. From 3 to 6 apart no bcf comes first: the final mask
// clears what the carry brought in.
const ShiftRow kWCW[] = {
    {0, 0, {}, {Mov16(L, D)}},
    {1, 1, {ClrC, RlcF(D), RlcF(DH)}, {ClrC, RlcW(L), Movwf(D), RlcW(LH), Movwf(DH)}},
    {2, 2, {ClrC, RlcF(D), RlcF(DH), ClrC, RlcF(D), RlcF(DH)},
     {ClrC, RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), ClrC, RlcF(D), RlcF(DH)}},
    {3, 3, {RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), Movlw(248), AndwfF(D)},
     {RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), Movlw(248), AndwfF(D)}},
    {4, 4, {RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), Movlw(240), AndwfF(D)},
     {RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), Movlw(240),
      AndwfF(D)}},
    {5, 5, {Loop(), ClrC, RlcF(D), RlcF(DH), EndLoop},
     {RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D),
      RlcF(DH), Movlw(224), AndwfF(D)}},
    {6, 6, {Loop(), ClrC, RlcF(D), RlcF(DH), EndLoop},
     {RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D), RlcF(DH), RlcF(D),
      RlcF(DH), RlcF(D), RlcF(DH), Movlw(192), AndwfF(D)}},
    {7, 7, {RrcW(DH), RrcW(D), Movwf(DH), Clrf(D), RrcF(D)}, {RrcW(LH), RrcW(L), Movwf(DH), Clrf(D), RrcF(D)}},
    {8, 8, {MovfW(D), Movwf(DH), Clrf(D)}, {MovfW(L), Movwf(DH), Clrf(D)}},
    {9, 9, {MovfW(D), Movwf(DH), Clrf(D), ClrC, RlcF(DH)}, {MovfW(L), Movwf(DH), Clrf(D), ClrC, RlcF(DH)}},
    {10, 10, {MovfW(D), Movwf(DH), Clrf(D), ClrC, RlcF(DH), ClrC, RlcF(DH)},
     {MovfW(L), Movwf(DH), Clrf(D), ClrC, RlcF(DH), ClrC, RlcF(DH)}},
    {11, 11, {MovfW(D), Movwf(DH), Clrf(D), RlcF(DH), RlcF(DH), RlcF(DH), Movlw(248), AndwfF(DH)},
     {Clrf(D), RlcW(L), Movwf(DH), RlcF(DH), RlcF(DH), Movlw(248), AndwfF(DH)}},
    {12, 12, {SwapW(D), Andlw(240), Movwf(DH), Clrf(D)}, {SwapW(L), Andlw(240), Movwf(DH), Clrf(D)}},
    {13, 13, {SwapW(D), Andlw(240), Movwf(DH), ClrC, RlcF(DH), Clrf(D)},
     {SwapW(L), Andlw(240), Movwf(DH), ClrC, RlcF(DH), Clrf(D)}},
    {14, 14, {RrcW(D), Movwf(DH), RrcF(DH), RrcF(DH), Movlw(192), AndwfF(DH), Clrf(D)},
     {RrcW(L), Movwf(DH), RrcF(DH), RrcF(DH), Movlw(192), AndwfF(DH), Clrf(D)}},
    {15, 15, {RrcW(D), RrcF(DH), Movlw(128), AndwfF(DH), Clrf(D)},
     {RrcW(L), RrcF(DH), Movlw(128), AndwfF(DH), Clrf(D)}},
    {kAnyFrom, kAnyTo, {Clrf(D), Clrf(DH)}},
};

// Word into dword; the counts it lacks take kBCD's rows, as from 28 on only
// L's low byte matters.
const ShiftRow kWCD[] = {
    {0, 0, {Mov16To32(L, D)}},
    {1, 1, {ClrC, RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), Clrf(DHH), RlcF(DHH), Clrf(DHHH)}},
    {2, 2,
     {ClrC, RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), Clrf(DHH), RlcF(DHH), Clrf(DHHH), ClrC, RlcF(D), RlcF(DH),
      RlcF(DHH)}},
    {3, 7, {Clrf(DHHH), Clrf(DHH), Mov8(LH, DH), Mov8(L, D), Loop(), ClrC, RlcF(D), RlcF(DH), RlcF(DHH), EndLoop}},
    {8, 8, {Clrf(DHHH), MovfW(LH), Movwf(DHH), MovfW(L), Movwf(DH), Clrf(D)}},
    {9, 9, {Clrf(DHHH), Mov8(LH, DHH), Mov8(L, DH), Clrf(D), ClrC, RlcF(DH), RlcF(DHH), RlcF(DHHH)}},
    {10, 10,
     {Clrf(DHHH), Mov8(LH, DHH), Mov8(L, DH), Clrf(D), ClrC, RlcF(DH), RlcF(DHH), RlcF(DHHH), ClrC, RlcF(DH),
      RlcF(DHH), RlcF(DHHH)}},
    {11, 15,
     {Clrf(DHHH), Mov8(LH, DHH), Mov8(L, DH), Clrf(D), Loop(8), ClrC, RlcF(DH), RlcF(DHH), RlcF(DHHH), EndLoop}},
    {16, 16, {Mov8(LH, DHHH), Mov8(L, DHH), Clrf(DH), Clrf(D)}},
    {17, 17, {Mov8(LH, DHHH), Mov8(L, DHH), Clrf(DH), Clrf(D), ClrC, RlcF(DHH), RlcF(DHHH)}},
    {18, 18,
     {Mov8(LH, DHHH), Mov8(L, DHH), Clrf(DH), Clrf(D), ClrC, RlcF(DHH), RlcF(DHHH), ClrC, RlcF(DHH), RlcF(DHHH)}},
    {19, 22, {Mov8(LH, DHHH), Mov8(L, DHH), Clrf(DH), Clrf(D), Loop(16), ClrC, RlcF(DHH), RlcF(DHHH), EndLoop}},
    {23, 23, {RrcW(LH), RrcW(L), Movwf(DHHH), Clrf(DHH), RrcF(DHH), Clrf(DH), Clrf(D)}},
    {24, 24, {Mov8(L, DHHH), Clrf(DHH), Clrf(DH), Clrf(D)}},
    {25, 25, {Mov8(L, DHHH), Clrf(DHH), Clrf(DH), Clrf(D), ClrC, RlcF(DHHH)}},
    {26, 26, {Mov8(L, DHHH), Clrf(DHH), Clrf(DH), Clrf(D), ClrC, RlcF(DHHH), ClrC, RlcF(DHHH)}},
    {27, 27, {Mov8(L, DHHH), Clrf(DHH), Clrf(DH), Clrf(D), SwapF(DHHH), RrncF(DHHH), Movlw(248), AndwfF(DHHH)}},
};

// Dword into dword. In place the bytes move from the highest down, so none
// is overwritten before it is read; typed moves leave the carry alone.
ShiftRow Looping(int32_t from, int32_t to) {
    // Builds a row for a range of counts, with an in-place form and one that copies first. The
    // copy stays outside the loop, since repeating it would restore the unshifted value on each
    // pass. The carry is cleared inside the loop because rotating DHHH leaves its old top bit
    // there, and the next pass would bring it into D. The loop runs the whole count, so a count of
    // 12 takes 12 passes; kBCD's Loop(8) rows instead move a byte first and rotate by the rest.
    return {from, to, {Loop(), ClrC, RlcF(D), RlcF(DH), RlcF(DHH), RlcF(DHHH), EndLoop},
            {Mov32(L, D), Loop(), ClrC, RlcF(D), RlcF(DH), RlcF(DHH), RlcF(DHHH), EndLoop}};
}

// Two lists in a row are the in-place form and the form for separate operands; a single list has
// to work for both, so it reads each source byte before overwriting it. Count 2 starts with an
// unknown carry: for 0x80000001 the first pass sends the top bit to the carry, the second brings
// it into bit 0 of D, and the mask 252 clears both low bits, leaving 4. Count 31 rotates L's bit 0
// into the carry, then into bit 7 of DHHH, and must do so before D is cleared, as D may be L.
const ShiftRow kDCD[] = {
    {0, 0, {}, {Mov32(L, D)}},
    {1, 1, {ClrC, RlcF(D), RlcF(DH), RlcF(DHH), RlcF(DHHH)},
     {ClrC, RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), RlcW(LHH), Movwf(DHH), RlcW(LHHH), Movwf(DHHH)}},
    {2, 2,
     {RlcF(D), RlcF(DH), RlcF(DHH), RlcF(DHHH), RlcF(D), RlcF(DH), RlcF(DHH), RlcF(DHHH), Movlw(252), AndwfF(D)},
     {RlcW(L), Movwf(D), RlcW(LH), Movwf(DH), RlcW(LHH), Movwf(DHH), RlcW(LHHH), Movwf(DHHH), RlcF(D), RlcF(DH),
      RlcF(DHH), RlcF(DHHH), Movlw(252), AndwfF(D)}},
    Looping(3, 7),
    {8, 8, {Mov8(LHH, DHHH), Mov8(LH, DHH), Mov8(L, DH), Clrf(D)}},
    {9, 9,
     {ClrC, Mov8(DHH, DHHH), Mov8(DH, DHH), Mov8(D, DH), Clrf(D), RlcF(DH), RlcF(DHH), RlcF(DHHH)},
     {ClrC, Clrf(D), RlcW(L), Movwf(DH), RlcW(LH), Movwf(DHH), RlcW(LHH), Movwf(DHHH)}},
    {10, 10,
     {Mov8(DHH, DHHH), Mov8(DH, DHH), Mov8(D, DH), Clrf(D), RlcF(DH), RlcF(DHH), RlcF(DHHH), RlcF(DH), RlcF(DHH),
      RlcF(DHHH), Movlw(252), AndwfF(DH)},
     {Clrf(D), RlcW(L), Movwf(DH), RlcW(LH), Movwf(DHH), RlcW(LHH), Movwf(DHHH), RlcF(DH), RlcF(DHH), RlcF(DHHH),
      Movlw(252), AndwfF(DH)}},
    Looping(11, 15),
    {16, 16, {Mov8(LH, DHHH), Mov8(L, DHH), Clrf(DH), Clrf(D)}},
    Looping(17, 23),
    {24, 24, {Mov8(L, DHHH), Clrf(D), Clrf(DH), Clrf(DHH)}},
    {25, 25, {ClrC, Mov8(D, DHHH), Clrf(D), Clrf(DH), Clrf(DHH), RlcF(DHHH)},
     {ClrC, Clrf(D), Clrf(DH), Clrf(DHH), RlcW(L), Movwf(DHHH)}},
    {26, 26, {Mov8(D, DHHH), Clrf(D), Clrf(DH), Clrf(DHH), RlcF(DHHH), RlcF(DHHH), Movlw(252), AndwfF(DHHH)},
     {Clrf(D), Clrf(DH), Clrf(DHH), RlcW(L), Movwf(DHHH), RlcF(DHHH), Movlw(252), AndwfF(DHHH)}},
    {27, 27,
     {Mov8(D, DHHH), Clrf(D), Clrf(DH), Clrf(DHH), RlcF(DHHH), RlcF(DHHH), RlcF(DHHH), Movlw(248), AndwfF(DHHH)},
     {Clrf(D), Clrf(DH), Clrf(DHH), RlcW(L), Movwf(DHHH), RlcF(DHHH), RlcF(DHHH), Movlw(248), AndwfF(DHHH)}},
    {28, 28, {SwapW(L), Movwf(DHHH), Clrf(D), Clrf(DH), Clrf(DHH), Movlw(240), AndwfF(DHHH)}},
    {29, 29, {SwapW(L), Movwf(DHHH), Clrf(D), Clrf(DH), Clrf(DHH), RlcF(DHHH), Movlw(224), AndwfF(DHHH)}},
    {30, 30,
     {SwapW(L), Movwf(DHHH), Clrf(D), Clrf(DH), Clrf(DHH), RlcF(DHHH), RlcF(DHHH), Movlw(192), AndwfF(DHHH)}},
    {31, 31, {RrcW(L), RrcF(DHHH), Movlw(128), AndwfF(DHHH), Clrf(D), Clrf(DH), Clrf(DHH)}},
    {kAnyFrom, kAnyTo, {Clrf(D), Clrf(DH), Clrf(DHH), Clrf(DHHH)}},
};

// Runs a table with the direction fixed to the left. The result is false when the table has no row
// for the count, which ShlWCD uses to turn to a second table. The other callers ignore it because
// their tables end in a kAnyFrom to kAnyTo row that clears the destination; a table without that
// row needs its result checked.
bool RunLeft(std::span<const ShiftRow> table, const Operation& op, int32_t count) {
    return RunShiftTable(table, op, count, ShiftWay::Left);
}

}  // namespace

// Count 6 goes the short way round: three right rotations through the carry bring L's bits 1 and 0
// to bits 7 and 6, and the mask 192 drops the rest, so 0x03 becomes 0xC0. Count 2 adds instead:
// 0x05 is doubled to 0x0A, then L is added twice, giving 0x0F and 0x14.
void ShlBCA(const Operation& op) { RunLeft(kBCA, op, ConstantCount(op)); }
// Counts 1 to 3 clear the carry before every rotation, because the one before may have left a bit
// in it. For 0x21 by 3 the value goes 0x42, 0x84, 0x08; the last step drops a 1 into the carry.
// Count 0 in place needs no instruction at all.
void ShlBCB(const Operation& op) { RunLeft(kBCB, op, ConstantCount(op)); }
// Counts 5 to 7 place the byte in DH, as if shifted by 8, and rotate the pair back to the right.
// For 0x21 by 5, 0x2100 moved right by 3 is 0x0420. One cleared carry serves all the rotations,
// since D starts at zero and passes only zeros out. Count 7 relies on clrf leaving the carry
// alone: L's bit 0 waits there until rrcf puts it into bit 7 of D.
void ShlBCW(const Operation& op) { RunLeft(kBCW, op, ConstantCount(op)); }
// Loop(8) and Loop(16) follow a move by one or two whole bytes and rotate by what is left of the
// count. For 0x21 by 13 the byte goes to DH and five passes give 0x00042000. Those passes rotate
// just two bytes, which is enough because a byte shifted by at most 7 fits 16 bits. ShlWCD also
// uses this table from count 28 on, so a change to those rows affects words too.
void ShlBCD(const Operation& op) { RunLeft(kBCD, op, ConstantCount(op)); }
// Count 7 rotates right once across both bytes. The first rrcf only fetches the high byte's bit 0
// into the carry; the next makes the new high byte and leaves the low byte's bit 0 for D. Thus
// 0x0103 becomes 0x8180. The low byte must be read before clrf D, which destroys it when the
// operands are the same.
void ShlWCW(const Operation& op) { RunLeft(kWCW, op, ConstantCount(op)); }
// Count 9 clears the carry before moving the bytes, and the moves and clears keep it at 0 until
// the first rotation. In place, 0x00000181 becomes 0x00018100 by the moves and 0x00030200 by the
// rotations.
void ShlDCD(const Operation& op) { RunLeft(kDCD, op, ConstantCount(op)); }

void ShlWCD(const Operation& op) {
    const int32_t n = ConstantCount(op);
    // Counts 0 to 27 are found in kWCD, so the second run happens only for the others. At 28 the
    // word's high byte would start at bit 36, past the dword, so a table that reads L alone gives
    // the full result; from 32 on its last row clears all four bytes.
    if (!RunLeft(kWCD, op, n)) RunLeft(kBCD, op, n);
}

// By 0 or 1 inline; any other count through QM_SHFT_LEFT, which shifts
// PRODH:PRODL and returns the low byte in W.
void ShlWCA(const Operation& op) {
    const int32_t n = ConstantCount(op);
    // The byte table serves a word here because the low byte of the result depends only on the
    // operand's low byte: 0x0180 by 1 is 0x0300, and 0x80 by 1 also gives 0x00.
    if (n <= 1) {
        RunLeft(kBCA, op, n);
        return;
    }
    LibraryNeeded[QM_SHFT_LEFT] = 1;
    Move16(op.left.text, "PRODL");
    // The count is loaded into W after the value has been moved, directly before the call, so that
    // no move through W can destroy it.
    MovlwValue(static_cast<uint32_t>(n));
    CallRoutine("QM_SHFT_LEFT");
}

// Bit 0 of the shifted value: the value's bit 0 when the count is 0, else 0.
void ShlConstantBit(const Operation& op) {
    // Bit 0 lies in the low byte, so an 8-bit read is enough whatever the operand's width. With a
    // count of 3, a value of 1 becomes 8, whose bit 0 is 0, hence the bcf for every count but 0.
    if (ConstantCount(op) == 0) Move8ToBit(op.left.text, op.dest.text, op.dest.bit);
    else AsmBcfBanked(op.dest.text, op.dest.bit);
}

// A count of 32 or more shifts every bit out, as the loops and the unrolled
// forms do; the count is never taken modulo 32.
void ShlConstants(const Operation& op) {
    // The test comes before the shift because C++ leaves a 32-bit shift by 32 or more undefined.
    // Thus 1 by 31 folds to 0x80000000 and 1 by 32 to 0. Unsigned arithmetic drops bits past the
    // top: 0x80000001 by 1 gives 2.
    FoldConstants(op, [](uint32_t value, uint32_t count) { return count >= 32 ? 0 : value << count; });
}
