// Shifts right by a constant count, unrolled: small counts rotate right
// through the carry, counts just below a multiple of 8 rotate left through
// the carry and mask, multiples of 8 move whole bytes, counts of 4 modulo 8
// swap nibbles and mask, and some middle counts loop with W as the
// counter. The count is the constant's whole value: any value that no row
// names takes the table's last row.
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "expressions/integer_conventions.h"
#include "expressions/shift_shapes.h"
#include "expressions/shift_steps.h"
#include "library/routine_flags.h"

using namespace shift_steps;

namespace {

// Into W inline; the other counts call QM_SHFT_RGHT.
const ShiftRow kBCA[] = {
    {0, 0, {MovToW(L)}},
    {1, 1, {ClrC, RrcW(L)}},
    {4, 4, {SwapW(L), Andlw(15)}},
};
const ShiftRow kWCA[] = {
    {0, 0, {MovToW(L)}},
    {1, 1, {ClrC, RrcW(LH), RrcW(L)}},  // the first rotation only moves LH's bit 0 into the carry
};

// After three (two) left rotations of the nine-bit ring of carry and byte,
// the top two bits (the top bit) sit at the bottom.
const ShiftRow kBCB[] = {
    {0, 0, {}, {Mov8(L, D)}},
    {1, 1, {ClrC, RrcF(D)}, {ClrC, RrcW(L), Movwf(D)}},
    {2, 2, {ClrC, RrcF(D), ClrC, RrcF(D)}, {ClrC, RrcW(L), Movwf(D), ClrC, RrcF(D)}},
    {3, 3, {ClrC, RrcF(D), ClrC, RrcF(D), ClrC, RrcF(D)}, {ClrC, RrcW(L), Movwf(D), ClrC, RrcF(D), ClrC, RrcF(D)}},
    {4, 4, {SwapW(D), Andlw(15), Movwf(D)}, {SwapW(L), Andlw(15), Movwf(D)}},
    {5, 5, {SwapW(D), Andlw(15), Movwf(D), ClrC, RrcF(D)}, {SwapW(L), Andlw(15), Movwf(D), ClrC, RrcF(D)}},
    {6, 6, {RlcF(D), RlcF(D), RlcF(D), Movlw(3), AndwfF(D)},
     {RlcW(L), Movwf(D), RlcF(D), RlcF(D), Movlw(3), AndwfF(D)}},
    {7, 7, {RlcF(D), RlcF(D), Movlw(1), AndwfF(D)}, {RlcW(L), RlcF(D), Movlw(1), AndwfF(D)}},
    {kAnyFrom, kAnyTo, {Clrf(D)}},
};

const ShiftRow kBCW[] = {
    {0, 0, {Mov8(L, D), Clrf(DH)}},
    {1, 1, {Clrf(DH), ClrC, RrcW(L), Movwf(D)}},
    {2, 2, {Clrf(DH), ClrC, RrcW(L), Movwf(D), ClrC, RrcF(D)}},
    {3, 3, {Mov8(L, D), Clrf(DH), SwapF(D), RlncF(D), Movlw(31), AndwfF(D)}},
    {4, 4, {SwapW(L), Andlw(15), Movwf(D), Clrf(DH)}},
    {5, 5, {SwapW(L), RrncF(W), Andlw(7), Movwf(D), Clrf(DH)}},
    {6, 6, {RlcW(L), Movwf(D), RlcF(D), RlcF(D), Movlw(3), AndwfF(D), Clrf(DH)}},
    {7, 7, {RlcW(L), RlcF(D), Movlw(1), AndwfF(D), Clrf(DH)}},
    {kAnyFrom, kAnyTo, {Clrf(D), Clrf(DH)}},
};

// Word into byte. From 1 to 7 no bcf comes first: what the carry brings in
// lands in bytes that are not stored (PRODH, the top of PRODL) or leaves
// with W.
const ShiftRow kWCB[] = {
    {0, 0, {Mov8(L, D)}},
    {1, 1, {RrcW(LH), RrcW(L), Movwf(D)}},
    {2, 2, {RrcW(LH), Movwf(PL), RrcW(L), Movwf(D), RrcF(PL), RrcF(D)}},
    {3, 3, {RrcW(LH), Movwf(PH), RrcW(L), Movwf(PL), RrcF(PH), RrcF(PL), RrcF(PH), RrcW(PL), Movwf(D)}},
    {4, 4,
     {RrcW(LH), Movwf(PH), RrcW(L), Movwf(PL), RrcF(PH), RrcF(PL), RrcF(PH), RrcF(PL), RrcF(PH), RrcW(PL),
      Movwf(D)}},
    {5, 7, {Movff(L, D), Movff(LH, PL), Loop(), RrcF(PL), RrcF(D), EndLoop}},
    {8, 8, {Mov8(LH, D)}},
    {9, 9, {Mov8(LH, D), ClrC, RrcF(D)}},
    {10, 10, {Mov8(LH, D), ClrC, RrcF(D), ClrC, RrcF(D)}},
    {11, 11, {Movff(LH, D), SwapF(D), RlncF(D), Movlw(31), AndwfF(D)}},
    {12, 12, {SwapW(LH), Andlw(15), Movwf(D)}},
    {13, 13, {SwapW(LH), Andlw(15), Movwf(D), ClrC, RrcF(D)}},
    {14, 14, {RlcW(LH), Movwf(D), RlcF(D), RlcF(D), Movlw(3), AndwfF(D)}},
    {15, 15, {RlcW(LH), RlcF(D), Movlw(1), AndwfF(D)}},
    {kAnyFrom, kAnyTo, {Clrf(D)}},
};

// Word into word. From 3 to 5 no bcf comes first: the mask on DH clears
// what the carry brought in.
ShiftRow WcwLoop(int32_t count, std::vector<Step> apart) {
    apart.insert(apart.end(), {Loop(), ClrC, RrcF(DH), RrcF(D), EndLoop, Reset});
    return {count, count, {Loop(), ClrC, RrcF(DH), RrcF(D), EndLoop, Reset}, apart};
}

const ShiftRow kWCW[] = {
    {0, 0, {}, {Mov16(L, D)}},
    {1, 1, {ClrC, RrcF(DH), RrcF(D)}, {ClrC, RrcW(LH), Movwf(DH), RrcW(L), Movwf(D)}},
    {2, 2, {ClrC, RrcF(DH), RrcF(D), ClrC, RrcF(DH), RrcF(D)},
     {ClrC, RrcW(LH), Movwf(DH), RrcW(L), Movwf(D), ClrC, RrcF(DH), RrcF(D)}},
    {3, 3, {RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), Movlw(31), AndwfF(DH)},
     {RrcW(LH), Movwf(DH), RrcW(L), Movwf(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), Movlw(31), AndwfF(DH)}},
    {4, 4, {RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), Movlw(15), AndwfF(DH)},
     {RrcW(LH), Movwf(DH), RrcW(L), Movwf(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), Movlw(15),
      AndwfF(DH)}},
    {5, 5,
     {RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), Movlw(7),
      AndwfF(DH)},
     {RrcW(LH), Movwf(DH), RrcW(L), Movwf(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH), RrcF(D), RrcF(DH),
      RrcF(D), Movlw(7), AndwfF(DH)}},
    WcwLoop(6, {Mov16(L, D)}),
    WcwLoop(7, {Mov16(L, D)}),
    {8, 8, {MovfW(DH), Movwf(D), Clrf(DH)}, {MovfW(LH), Movwf(D), Clrf(DH)}},
    {9, 9, {MovfW(DH), Movwf(D), Clrf(DH), ClrC, RrcF(D)}, {MovfW(LH), Movwf(D), Clrf(DH), ClrC, RrcF(D)}},
    {10, 10, {MovfW(DH), Movwf(D), Clrf(DH), ClrC, RrcF(D), ClrC, RrcF(D)},
     {MovfW(LH), Movwf(D), Clrf(DH), ClrC, RrcF(D), ClrC, RrcF(D)}},
    {11, 11, {Loop(), ClrC, RrcF(DH), RrcF(D), EndLoop, Reset},
     {Mov8(LH, D), Clrf(DH), ClrC, RrcF(D), ClrC, RrcF(D), ClrC, RrcF(D)}},
    {12, 12, {SwapW(DH), Andlw(15), Movwf(D), Clrf(DH)}, {SwapW(LH), Andlw(15), Movwf(D), Clrf(DH)}},
    {13, 13, {SwapW(DH), Andlw(15), Movwf(D), ClrC, RrcF(D), Clrf(DH)},
     {SwapW(LH), Andlw(15), Movwf(D), ClrC, RrcF(D), Clrf(DH)}},
    {14, 14, {RlcW(DH), Movwf(D), RlcF(D), RlcF(D), Movlw(3), AndwfF(D), Clrf(DH)},
     {RlcW(LH), Movwf(D), RlcF(D), RlcF(D), Movlw(3), AndwfF(D), Clrf(DH)}},
    {15, 15, {RlcW(DH), RlcF(D), Movlw(1), AndwfF(D), Clrf(DH)}, {RlcW(LH), RlcF(D), Movlw(1), AndwfF(D), Clrf(DH)}},
    {kAnyFrom, kAnyTo, {Clrf(D), Clrf(DH)}},
};

// Dword into byte, through PRODL for the bits that come down from the next
// byte.
const ShiftRow kDCB[] = {
    {0, 0, {Mov8(L, D)}},
    {1, 1, {RrcW(LH), RrcW(L), Movwf(D)}},
    {2, 2, {RrcW(LH), Movwf(PL), RrcW(L), Movwf(D), RrcF(PL), RrcF(D)}},
    {3, 7, {Mov8(L, D), Mov8(LH, PL), Loop(), RrcF(PL), RrcF(D), EndLoop}},
    {8, 8, {Mov8(LH, D)}},
    {9, 9, {Mov8(LH, D), Mov8(LHH, PL), RrcF(PL), RrcF(D)}},
    {10, 10, {Mov8(LH, D), Mov8(LHH, PL), RrcF(PL), RrcF(D), RrcF(PL), RrcF(D)}},
    {11, 15, {Mov8(LH, D), Mov8(LHH, PL), Loop(8), RrcF(PL), RrcF(D), EndLoop}},
    {16, 16, {Mov8(LHH, D)}},
    {17, 17, {Mov8(LHH, D), Mov8(LHHH, PL), RrcF(PL), RrcF(D)}},
    {18, 18, {Mov8(LHH, D), Mov8(LHHH, PL), RrcF(PL), RrcF(D), RrcF(PL), RrcF(D)}},
    {19, 23, {Mov8(LHH, D), Mov8(LHHH, PL), Loop(16), RrcF(PL), RrcF(D), EndLoop}},
    {24, 24, {Mov8(LHHH, D)}},
    {25, 25, {Mov8(LHHH, D), ClrC, RrcF(D)}},
    {26, 26, {Mov8(LHHH, D), ClrC, RrcF(D), ClrC, RrcF(D)}},
    {27, 27, {Mov8(LHHH, D), SwapF(D), RlncF(D), Movlw(31), AndwfF(D)}},
    {28, 28, {SwapW(LHHH), Andlw(15), Movwf(D)}},
    {29, 29, {SwapW(LHHH), RrncF(W), Andlw(7), Movwf(D)}},
    {30, 30, {RlncW(LHHH), RlncF(W), Andlw(3), Movwf(D)}},
    {31, 31, {RlncW(LHHH), Andlw(1), Movwf(D)}},
    {kAnyFrom, kAnyTo, {Clrf(D)}},
};

// Dword into word: whole bytes, else a loop over QM_SV2 that runs the count
// (written as it is) times.
const ShiftRow kDCW[] = {
    {0, 0, {Mov16(L, D)}},
    {8, 8, {Mov8(LH, D), Mov8(LHH, DH)}},
    {16, 16, {Mov8(LHH, D), Mov8(LHHH, DH)}},
    {24, 24, {Mov8(LHHH, D), Clrf(DH)}},
    {32, 32, {Clr16(D)}},
    {kAnyFrom, kAnyTo,
     {Mov32(L, SV2), Loop(), ClrC, RrcF(SV2HHH), RrcF(SV2HH), RrcF(SV2H), RrcF(SV2), EndLoop, Mov32To16(SV2, D)}},
};

// Dword into dword. Byte moves run from the lowest byte up, so in place no
// byte is overwritten before it is read; in place only the looping rows
// make a label.
const std::vector<Step> kWholeLoop = {Loop(), ClrC, RrcF(DHHH), RrcF(DHH), RrcF(DH), RrcF(D), EndLoop};
const std::vector<Step> kDownOneByte = {Mov8(LH, D), Mov8(LHH, DH), Mov8(LHHH, DHH), Clrf(DHHH)};
const std::vector<Step> kDownTwoBytes = {Mov8(LHH, D), Mov8(LHHH, DH), Clrf(DHH), Clrf(DHHH)};
const std::vector<Step> kDownThreeBytes = {Mov8(LHHH, D), Clrf(DH), Clrf(DHH), Clrf(DHHH)};

std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

const ShiftRow kDCD[] = {
    {0, 0, {}, {Mov32(L, D)}},
    {1, 1, {ClrC, RrcF(DHHH), RrcF(DHH), RrcF(DH), RrcF(D)},
     {ClrC, RrcW(LHHH), Movwf(DHHH), RrcW(LHH), Movwf(DHH), RrcW(LH), Movwf(DH), RrcW(L), Movwf(D)}},
    {2, 2, {ClrC, RrcF(DHHH), RrcF(DHH), RrcF(DH), RrcF(D), ClrC, RrcF(DHHH), RrcF(DHH), RrcF(DH), RrcF(D)},
     {ClrC, RrcW(LHHH), Movwf(DHHH), RrcW(LHH), Movwf(DHH), RrcW(LH), Movwf(DH), RrcW(L), Movwf(D), ClrC,
      RrcF(DHHH), RrcF(DHH), RrcF(DH), RrcF(D)}},
    {3, 7, kWholeLoop, Then({Mov32(L, D)}, kWholeLoop)},
    {8, 8, kDownOneByte},
    {9, 9, kWholeLoop, Then(kDownOneByte, {ClrC, RrcF(DHH), RrcF(DH), RrcF(D)})},
    {10, 10, kWholeLoop, Then(kDownOneByte, {ClrC, RrcF(DHH), RrcF(DH), RrcF(D), ClrC, RrcF(DHH), RrcF(DH), RrcF(D)})},
    {11, 15, kWholeLoop, Then(kDownOneByte, {Loop(8), ClrC, RrcF(DHH), RrcF(DH), RrcF(D), EndLoop})},
    {16, 16, kDownTwoBytes},
    {17, 17, Then(kDownTwoBytes, {ClrC, RrcF(DH), RrcF(D)})},
    {18, 18, kWholeLoop, Then(kDownTwoBytes, {ClrC, RrcF(DH), RrcF(D), ClrC, RrcF(DH), RrcF(D)})},
    {19, 23, kWholeLoop, Then(kDownTwoBytes, {Loop(16), ClrC, RrcF(DH), RrcF(D), EndLoop})},
    {24, 24, kDownThreeBytes},
    {25, 25, Then(kDownThreeBytes, {ClrC, RrcF(D)})},
    {26, 26, Then(kDownThreeBytes, {ClrC, RrcF(D), ClrC, RrcF(D)})},
    {27, 27, kWholeLoop, Then(kDownThreeBytes, {SwapF(D), RlncF(D), Movlw(31), AndwfF(D)})},
    {28, 28, {SwapW(LHHH), Andlw(15), Movwf(D), Clrf(DH), Clrf(DHH), Clrf(DHHH)}},
    {29, 29, {SwapW(LHHH), RrncF(W), Andlw(7), Movwf(D), Clrf(DH), Clrf(DHH), Clrf(DHHH)}},
    {30, 30, {RlcW(LHHH), Movwf(D), RlcF(D), RlcF(D), Movlw(3), AndwfF(D), Clrf(DH), Clrf(DHH), Clrf(DHHH)}},
    {31, 31, {RlcW(LHHH), RlcF(D), Movlw(1), AndwfF(D), Clrf(DH), Clrf(DHH), Clrf(DHHH)}},
    {kAnyFrom, kAnyTo, {Clr32(D)}},
};

bool RunRight(std::span<const ShiftRow> table, const Operation& op, int32_t count) {
    return RunShiftTable(table, op, count, ShiftWay::Right);
}

// QM_SHFT_RGHT shifts PRODH:PRODL by W and returns the low byte in W.
void CallShiftRight16(const Operation& op, void (*load)(const std::string&, const std::string&)) {
    LibraryNeeded[QM_SHFT_RGHT] = 1;
    load(op.left.text, "PRODL");
    MovlwValue(static_cast<uint32_t>(ConstantCount(op)));
    CallRoutine("QM_SHFT_RGHT");
}

}  // namespace

void ShrBCA(const Operation& op) {
    if (!RunRight(kBCA, op, ConstantCount(op))) CallShiftRight16(op, Move8To16);
}

void ShrWCA(const Operation& op) {
    if (!RunRight(kWCA, op, ConstantCount(op))) CallShiftRight16(op, Move16);
}

void ShrBCB(const Operation& op) { RunRight(kBCB, op, ConstantCount(op)); }
void ShrBCW(const Operation& op) { RunRight(kBCW, op, ConstantCount(op)); }
void ShrWCB(const Operation& op) { RunRight(kWCB, op, ConstantCount(op)); }
void ShrWCW(const Operation& op) { RunRight(kWCW, op, ConstantCount(op)); }
void ShrDCB(const Operation& op) { RunRight(kDCB, op, ConstantCount(op)); }
void ShrDCW(const Operation& op) { RunRight(kDCW, op, ConstantCount(op)); }
void ShrDCD(const Operation& op) { RunRight(kDCD, op, ConstantCount(op)); }

void ShrBCD(const Operation& op) {
    ClearUpperWord(op);
    ShrBCW(op);
}

void ShrWCD(const Operation& op) {
    ShrWCW(op);
    ClearUpperWord(op);
}

// The low byte of the dword shifted: the byte form into PRODH, then W.
void ShrDCA(const Operation& op) {
    Operation intoProdh = WithCode(op, "DCB");
    intoProdh.dest = {"PRODH", 0};
    ShrDCB(intoProdh);
    MoveToW("PRODH");
}

void ShrConstantBit(const Operation& op) {
    const int32_t n = ConstantCount(op), bits = 8 * WidthOf(op.LeftLetter());
    if (n >= 0 && n < bits) MoveBitToBit(ByteName(op.left.text, n / 8), n % 8, op.dest.text, op.dest.bit);
    else AsmBcfBanked(op.dest.text, op.dest.bit);
}

// A count of 32 or more shifts every bit out, as the loops and the unrolled
// forms do; the count is never taken modulo 32.
void ShrConstants(const Operation& op) {
    FoldConstants(op, [](uint32_t value, uint32_t count) { return count >= 32 ? 0 : value >> count; });
}
