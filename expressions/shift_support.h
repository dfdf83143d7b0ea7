// What the shift-left (IntShl) and shift-right (IntShr) families share: the
// loop that shifts by a variable count, the bank rules at its labels, the
// saved count when the destination holds it, the forms of a constant
// shifted by a byte, and the entry rules of both families.
//
// Banks at loops and joins. A loop's body is written once but runs again
// from its label, and a label where a jump meets the fall-through may be
// reached with two different banks selected. CloseLoop makes the loop come
// back with the bank its body was written for; JoinLabel selects the
// default bank whenever the two paths arrive with different ones. In the
// usual case (the body's registers all in one bank) neither writes a line.
#pragma once
#include "expressions/generators.h"

#include <cstdint>
#include <string>
#include <vector>

enum class ShiftWay : uint8_t { Left, Right };

// The way's label maker: ShlNewLabel or ShrNewLabel.
using LabelMaker = std::string (*)();
LabelMaker LabelMakerOf(ShiftWay way);

// rlcf (left) or rrcf (right) of the register in place.
void RotateInPlace(ShiftWay way, const std::string& name);

// The end of a loop body: the bank of its first banked register selected
// again when the body left another one (a body entered with that bank
// selected has no movlb of its own for it), then `decfsz WREG,F` and the
// branch back to `label`.
void CloseLoop(const std::string& label, uint32_t bankAtLabel, const std::string& firstBanked);

// The loop over a variable count: `movf count,W`, the bank of `bankFirst`
// (when given) selected, `bz EXIT`, LOOP, `bcf STATUS,C`, one rotation of
// each register of `rotated` in order, `decfsz WREG,F`, `bra LOOP`, EXIT.
// The labels are made LOOP first unless `exitFirst`. A zero count leaves
// the registers as they were; W ends at 0.
struct CountLoop {
    ShiftWay way;
    std::vector<std::string> rotated;
    std::string bankFirst = {};
    bool exitFirst = false;
};
void RunCountLoop(const std::string& count, const CountLoop& loop);

// The count to read once the destination `width` bytes wide has been
// written: R itself, or PRODL holding R's value (copied there first) when
// R lies in the destination, so that the count is always the value R held
// before the operation.
std::string CountBeforeDestination(const Operation& op, int width);

// The copy of the value into the destination (`width` bytes of it written),
// then the loop, which reads the count as it was before the copy. When
// `copyInPlace` is false, a destination at the value's address is shifted
// as it stands.
using Copy = void (*)(const std::string& value, const std::string& dest);
void CopyAndLoop(const Operation& op, int width, Copy copy, bool copyInPlace, const CountLoop& loop);

// A constant's low byte `k0` (not 0) shifted by the byte count R into W,
// or into the byte D. Right shifts of a byte under RelativeBranchMode use
// fixed targets and make no labels.
void ConstantByteIntoW(const Operation& op, ShiftWay way, uint32_t k0);
void ConstantByteIntoByte(const Operation& op, ShiftWay way, uint32_t k0);

// Byte value by byte count into W, shifted in PRODL.
void ByteShiftedIntoW(const Operation& op, ShiftWay way);
// Byte value by byte count into a byte: in place, with the count in the
// destination, or apart; under RelativeBranchMode without labels.
void ByteShiftedIntoByte(const Operation& op, ShiftWay way);

// Bytes 2 and 3 of the destination cleared.
void ClearUpperWord(const Operation& op);

// A byte result into WREG itself is the result left in W: the B code
// becomes the A code of the same operands.
Operation WithWregResult(const Operation& op);

// Number of bytes of an operand or result letter (B, T, A: 1).
int WidthOf(char letter);
