// Shifts by a constant count are unrolled: every count has its own fixed
// sequence of instructions. The sequences are data, one row per count (or
// range of counts) in a table per type code, written in the steps below,
// and RunShiftTable writes the row of a count.
//
//   {5, 5, {SwapW(L), Andlw(240), Movwf(D), ClrC, RlcF(D)}}
//
// is "swapf L,W; andlw 240; movwf D; bcf STATUS,C; rlcf D,F" for count 5.
// A row has the lines for a destination at the value's address (in place)
// and, when they differ, the lines otherwise. The last row of a table takes
// every count the others do not (a table without one may leave counts to
// another table).
#pragma once
#include "expressions/generators.h"
#include "expressions/shift_support.h"

#include <climits>
#include <cstdint>
#include <span>
#include <vector>

namespace shift_steps {

// The registers a step names: the value's bytes, the destination's bytes,
// W, the product pair and the 32-bit work value QM_SV2.
enum Reg : uint8_t { L, LH, LHH, LHHH, D, DH, DHH, DHHH, W, PL, PH, SV2, SV2H, SV2HH, SV2HHH };

enum class Op : uint8_t {
    ClrC,                                        // bcf STATUS,C
    RlcF, RlcW, RrcF, RrcW, RlncF, RlncW, RrncF, // rotations, d = F or W
    SwapF, SwapW,
    MovfW,    // movf r,W
    MovToW,   // MoveToW: movf r,W, nothing for WREG itself
    AddwfW,   // addwf r,W
    Movwf, Clrf, AndwfF,
    Andlw, Movlw,  // the literal k
    Mov8, Movff, Mov16, Mov32, Mov8To16, Mov8To32, Mov16To32, Mov32To16,  // typed moves a -> b
    Clr16, Clr32,  // MoveConst16 / MoveConst32 of 0 into r
    Loop,     // movlw (count - k); the loop label, made here
    EndLoop,  // decfsz WREG,F; bra to the loop label
    Reset,    // ResetBank
};

struct Step {
    Op op;
    Reg a = L;
    Reg b = L;
    int32_t k = 0;
};

constexpr Step ClrC{Op::ClrC};
constexpr Step EndLoop{Op::EndLoop};
constexpr Step Reset{Op::Reset};
constexpr Step RlcF(Reg r) { return {Op::RlcF, r}; }
constexpr Step RlcW(Reg r) { return {Op::RlcW, r}; }
constexpr Step RrcF(Reg r) { return {Op::RrcF, r}; }
constexpr Step RrcW(Reg r) { return {Op::RrcW, r}; }
constexpr Step RlncF(Reg r) { return {Op::RlncF, r}; }
constexpr Step RlncW(Reg r) { return {Op::RlncW, r}; }
constexpr Step RrncF(Reg r) { return {Op::RrncF, r}; }
constexpr Step SwapF(Reg r) { return {Op::SwapF, r}; }
constexpr Step SwapW(Reg r) { return {Op::SwapW, r}; }
constexpr Step MovfW(Reg r) { return {Op::MovfW, r}; }
constexpr Step MovToW(Reg r) { return {Op::MovToW, r}; }
constexpr Step AddwfW(Reg r) { return {Op::AddwfW, r}; }
constexpr Step Movwf(Reg r) { return {Op::Movwf, r}; }
constexpr Step Clrf(Reg r) { return {Op::Clrf, r}; }
constexpr Step AndwfF(Reg r) { return {Op::AndwfF, r}; }
constexpr Step Andlw(int32_t k) { return {Op::Andlw, L, L, k}; }
constexpr Step Movlw(int32_t k) { return {Op::Movlw, L, L, k}; }
constexpr Step Mov8(Reg a, Reg b) { return {Op::Mov8, a, b}; }
constexpr Step Movff(Reg a, Reg b) { return {Op::Movff, a, b}; }
constexpr Step Mov16(Reg a, Reg b) { return {Op::Mov16, a, b}; }
constexpr Step Mov32(Reg a, Reg b) { return {Op::Mov32, a, b}; }
constexpr Step Mov8To16(Reg a, Reg b) { return {Op::Mov8To16, a, b}; }
constexpr Step Mov8To32(Reg a, Reg b) { return {Op::Mov8To32, a, b}; }
constexpr Step Mov16To32(Reg a, Reg b) { return {Op::Mov16To32, a, b}; }
constexpr Step Mov32To16(Reg a, Reg b) { return {Op::Mov32To16, a, b}; }
constexpr Step Clr16(Reg r) { return {Op::Clr16, r}; }
constexpr Step Clr32(Reg r) { return {Op::Clr32, r}; }
// The loop runs count - k times.
constexpr Step Loop(int32_t k = 0) { return {Op::Loop, L, L, k}; }

// Counts `from` to `to`; `otherwise` empty means the in-place lines serve
// every destination.
struct ShiftRow {
    int32_t from;
    int32_t to;
    std::vector<Step> inPlace;
    std::vector<Step> otherwise = {};
};

// The row of every remaining count.
inline constexpr int32_t kAnyFrom = INT32_MIN;
inline constexpr int32_t kAnyTo = INT32_MAX;

}  // namespace shift_steps

// Writes the row of `count`: the in-place lines when D has L's address.
// False, writing nothing, when no row takes the count.
bool RunShiftTable(std::span<const shift_steps::ShiftRow> table, const Operation& op, int32_t count,
                   ShiftWay way);
// The constant count K read unsigned, with every count of 32 or more as 32.
int32_t ConstantCount(const Operation& op);
