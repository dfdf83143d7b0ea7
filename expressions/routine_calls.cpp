/*
 * Emits calls to the multiply and divide routines with both operands widened, and stores 32-bit
 * results by the destination's type. The four Call functions raise their routine's flag, then pass
 * through Call16 or Call32, which load the left operand, load the right one and emit the call.
 * ConstantsFit16Bits belongs before CallDvd16x16; StoreFrom32 comes after a routine that leaves
 * its result in a work variable.
 */
#include "expressions/routine_calls.h"

#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/constant_loads.h"
#include "asmout/placeholders.h"
#include "expressions/integer_conventions.h"

namespace {

// The operand zero-extended to 16 bits: a bit as 0 or 1, a constant by its
// low 16 bits, a dword by its low word.
void Load16(const OperationOperand& x, char letter, const std::string& target) {
    switch (letter) {
    case 'B': Move8To16(x.text, target); break;
    case 'T': MoveBitTo16(x.text, x.bit, target); break;
    case 'C': MoveConst16(x.text, target); break;
    default: Move16(x.text, target); break;
    }
}

void Load32(const OperationOperand& x, char letter, const std::string& target) {
    switch (letter) {
    case 'B': Move8To32(x.text, target); break;
    case 'T': MoveBitTo32(x.text, x.bit, target); break;
    case 'C': MoveConst32(x.text, target); break;
    case 'W': Move16To32(x.text, target); break;
    default: Move32(x.text, target); break;
    }
}

void Call16(const Operation& op, const char* routine, const char* left, const char* right) {
    Load16(op.left, op.LeftLetter(), left);
    Load16(op.right, op.RightLetter(), right);
    CallRoutine(routine);
}

void Call32(const Operation& op, const char* routine) {
    Load32(op.left, op.LeftLetter(), "QM_SV0");
    Load32(op.right, op.RightLetter(), "QM_SV2");
    CallRoutine(routine);
}

bool Fits16Bits(const OperationOperand& x, char letter) {
    // A constant of 70000 fails here because Load16 would cut it to 4464; operands with another
    // letter pass whatever their width.
    return letter != 'C' || ConstantValue(x.text) <= 0xFFFF;
}

}  // namespace

void CallMult16x16(const Operation& op) {
    NeedMult16x16();
    // Cutting operands to 16 bits cannot change the product's low byte, which depends on their low
    // bytes alone.
    Call16(op, "QM_MULT16x16", "QM_SV5", "QM_SV1");
}

void CallMult32x32(const Operation& op) {
    NeedMult32x32();
    Call32(op, "QM_MULT32x32");
}

void CallDvd16x16(const Operation& op) {
    NeedDvd16x16();
    Call16(op, "QM_DVD16x16", "QM_SV0", "QM_SV1");
}

void CallDivU32x32(const Operation& op) {
    NeedDivU32x32();
    Call32(op, "QM_DIV_U_32X32");
}

bool ConstantsFit16Bits(const Operation& op) {
    return Fits16Bits(op.left, op.LeftLetter()) && Fits16Bits(op.right, op.RightLetter());
}

void StoreFrom32(const std::string& source, const Operation& op) {
    const std::string& D = op.dest.text;
    // A result of 0x00012345 gives 0x45 in W or a byte, 1 in a bit and 0x2345 in a word.
    switch (op.ResultLetter()) {
    case 'A': Move32ToW(source); break;
    case 'B': Move32To8(source, D); break;
    case 'T': Move32ToBit(source, D, op.dest.bit); break;
    case 'W': Move32To16(source, D); break;
    default: Move32(source, D); break;
    }
}
