// What every integer generator family shares: constants and their bytes,
// the in-place test, the result stores, constant folding, local labels and
// the bank rule for skips, runtime-routine flags, and the route tables that
// send each of the 125 integer type codes to its own shape or to another
// code's generator.
//
// A shape writes one emitter call per instruction; the emitters and typed
// moves apply the bank, access-bank and WREG rules and write in pass 4 only,
// while labels, routine flags and errors advance alike in passes 3 and 4.
#pragma once
#include "expressions/generators.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// The d operand of byte-oriented instructions.
constexpr int32_t ToW = 0;
constexpr int32_t ToF = 1;

// K: a constant's text read as a signed 32-bit value modulo 2^32, so that
// "-1" and "4294967295" give the same bits.
uint32_t ConstantValue(const std::string& text);
// Kk: byte k (0 = lowest) of K.
uint32_t ConstantByte(const std::string& text, int k);
// The decimal text of a number, as movlw and the constant loads take it.
std::string Decimal(uint32_t value);
void MovlwValue(uint32_t value);

// Two names are the same variable when their addresses are equal.
bool SameVariable(const std::string& a, const std::string& b);
// The operand is the register WREG itself (a name at its address). Nothing
// is WREG before the device's registers are loaded, and a text that is no
// symbol is not looked up loudly.
bool IsWregOperand(const std::string& text);

// The stores after a shape that leaves the result's low byte in W: by the
// result letter, nothing for A, movwf D for B, bit 0 of W into D.Db for T,
// W zero-extended into a word or dword for W and D.
void StoreWResult(const Operation& op);
// The zero-test store: D.Db = 1 when the last operation left W non-zero.
// D's bank is selected once before the first skip.
void ZeroTestStore(const std::string& dest, uint8_t bit);
// W = the byte `base` + `literal` (1 or 255) when bit `bit` is set.
void AddLiteralWhenBitSet(const std::string& base, const OperationOperand& bit, const char* literal);
// W = 1 when both bit operands are set, else 0: their AND and their product.
void BothBitsSetToW(const Operation& op);
// D.Db = the exclusive or of the two bit operands (bit 0 of their sum or
// difference): W is zero exactly when they are equal.
void StoreBitsExclusiveOr(const Operation& op);
// Byte j of D cleared, then `literal` combined into it with the carry or
// borrow by `withCarry` (addwfc or subfwb, d = F).
void CarryIntoClearedByte(void (*withCarry)(const std::string&, int32_t), uint32_t literal, const std::string& dest,
                          int j);
// D.Db = bit 0 of X.Xb + K (or - K): the bit copied for an even K, its
// inverse (carried through STATUS bit 1) for an odd one.
void StoreBitPlusConstant(const OperationOperand& bit, const std::string& constant, const Operation& op);

// Constant with constant: the two values combined in 32 bits and loaded by
// the result letter (A LoadW, B MoveConst8, T MoveConstToBit, W MoveConst16,
// D MoveConst32), no arithmetic written.
void FoldConstants(const Operation& op, uint32_t (*combine)(uint32_t, uint32_t));

// Local labels: a prefix and LabelCounter (set back to 1 before every pass).
// The division maker uses the counter, then adds 1; the others add 1 first.
std::string DivNewLabel();
std::string ShlNewLabel();
std::string ShrNewLabel();
std::string SubNewLabel();
std::string FloatNewLabel();
// The label line, from column 1, of a loop's top, which the loop's own
// branch reaches with the bank its body selected last.
void PlaceLocalLabel(const std::string& label);
// The label line of a label that a branch written while `bankOnJump` was
// selected reaches, as well as the code before it: when the two banks
// differ the bank is unknown after it, so the next banked access selects
// its own (JoinBanks).
void JoinLabel(const std::string& label, uint32_t bankOnJump);

// `instruction` (one instruction on the banked register `target`) runs only
// when bit `bit` of `tested` equals `sense`. A skip guards it where it can
// (SkipCanGuard); otherwise a branch jumps over it to a label made by
// `newLabel`, where the two paths join, and then the bank is reset (except
// in relative branch mode).
void DoWhenBit(bool sense, const std::string& tested, uint8_t bit, const std::string& target,
               const std::function<void()>& instruction, std::string (*newLabel)());

// Runtime routines that several families call: each sets its routine's
// LibraryNeeded flag.
void NeedDvd16x16();
void NeedDivU32x32();
void NeedMult16x16();
void NeedMult32x32();

// Routes: for each of the 125 integer codes, the family's own shape, or the
// code whose generator serves it with the operands as they are, swapped, or
// with a bit operand first copied as 0 or 1 into the byte QM_SV5 (QM_SV5H
// for a second bit).
enum class Arrange : uint8_t { Own, Same, Swap, LeftViaSV5, RightViaSV5, BothViaSV5 };

// What a forwarded code writes after the code it calls, into the upper
// bytes of a dword destination: W zero-extended (after a code with result
// A), DHH and DHHH cleared, or DHH and DHHH from bytes 2 and 3 of the
// constant operand or of the dword operand.
enum class Tail : uint8_t { None, W32, ClearUpperWord, ConstantUpperBytes, DwordUpperBytes };

struct Route {
    Arrange arrange = Arrange::Own;
    Generator own = nullptr;
    const char* code = nullptr;  // the code called; for Swap none means the mirror
    Tail tail = Tail::None;
};

constexpr Route Own(Generator shape) { return {Arrange::Own, shape, nullptr}; }
constexpr Route As(const char* code) { return {Arrange::Same, nullptr, code}; }
constexpr Route Swapped(const char* code = nullptr) { return {Arrange::Swap, nullptr, code}; }
constexpr Route LeftVia(const char* code) { return {Arrange::LeftViaSV5, nullptr, code}; }
constexpr Route RightVia(const char* code) { return {Arrange::RightViaSV5, nullptr, code}; }
constexpr Route BothVia(const char* code) { return {Arrange::BothViaSV5, nullptr, code}; }
constexpr Route Then(Route route, Tail tail) {
    route.tail = tail;
    return route;
}
// The mirror: the other operand order of a commutative operator.
inline constexpr Route Mirror = Swapped();

// One operand pair (left and right letters) and its routes by result
// letter, in the order A, B, T, W, D.
struct RouteRow {
    const char* operands;
    Route results[5];
};

// Follows the code's route in the family's table down to a shape and runs
// it. A code without a route is reported as "<family>_<code> not supported
// yet". A destination that shares bytes with an operand at another address
// (or with a bit operand) takes the result from a scratch, after every
// operand byte has been read.
void RunRoute(const char* family, std::span<const RouteRow> table, const Operation& op);

// The operation for another code with the same operands.
Operation WithCode(const Operation& op, const char* code);
// The same for the code with left and right swapped.
Operation Swap(const Operation& op, const char* code);
