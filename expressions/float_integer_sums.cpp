// Sums and differences of integers into a FLOAT where a DWORD or a constant
// takes part. The result is the number itself, which can need 33 bits: a
// DWORD plus a DWORD reaches 2^33 - 2, a DWORD minus a DWORD -(2^32 - 1).
// The two operands, each zero-extended to 32 bits, are added or subtracted
// byte by byte into QM_SV5 with the carry running through all four bytes,
// and the carry out of the top byte is the 33rd bit: QM_U33_FLOAT reads it
// as bit 32 of a sum, QM_S33_FLOAT as the borrow of a difference.
//
// A constant is the number written. A negative one turns a sum into a
// difference and a difference into a sum, so that only magnitudes are
// added or subtracted: VD + -5 is VD - 5, VD - -5 is VD + 5, and -5 - VD is
// -(5 + VD), whose sign is set once the sum is a float.
#include "expressions/float_integer_sums.h"

#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "asmout/placeholders.h"
#include "driver/literals.h"
#include "expressions/float_conventions.h"
#include "expressions/integer_conventions.h"
#include "library/routine_flags.h"

#include <cstdlib>

namespace {

const char* const kSV5 = "QM_SV5";

// One side of the operation: a variable of `width` bytes (a bit counts as
// a one-byte value 0 or 1) or a constant's magnitude.
struct Side {
    char letter;
    OperationOperand operand;
    uint32_t magnitude = 0;  // of a constant

    int Width() const { return letter == 'D' ? 4 : letter == 'W' ? 2 : 1; }
};

Side SideOf(char letter, const OperationOperand& operand, bool& negative) {
    Side side{letter, operand};
    if (letter == 'C') {
        const double value = ConstantNumber(operand.text);
        negative = value < 0;
        side.magnitude = static_cast<uint32_t>(std::llabs(static_cast<long long>(value)));
    }
    return side;
}

// Byte j of the side into byte j of QM_SV5 (the carry is left alone from
// byte 1 on: clrf, movlw, movwf and movff do not touch it).
void LoadByte(const Side& side, int j) {
    const std::string dest = ByteName(kSV5, j);
    if (side.letter == 'C') MoveConst8(Decimal((side.magnitude >> 8 * j) & 255), dest);
    else if (j >= side.Width()) AsmClrf(dest);
    else if (side.letter == 'T') MoveBitTo8(side.operand.text, side.operand.bit, dest);
    else Move8(ByteName(side.operand.text, j), dest);
}

// Byte j of the side into W, without touching the carry from byte 1 on.
void ByteToW(const Side& side, int j) {
    if (side.letter == 'C') MovlwValue((side.magnitude >> 8 * j) & 255);
    else if (j >= side.Width()) MovlwValue(0);
    else if (side.letter == 'T') MoveBitToW(side.operand.text, side.operand.bit);
    else MoveToW(ByteName(side.operand.text, j));
}

// QM_SV5 = left + right or left - right over 32 bits; the carry out of the
// top byte is left in STATUS.
void SumIntoSV5(const Side& left, const Side& right, bool subtract) {
    for (int j = 0; j < 4; ++j) {
        LoadByte(left, j);
        ByteToW(right, j);
        const std::string dest = ByteName(kSV5, j);
        if (subtract) (j == 0 ? AsmSubwf : AsmSubwfb)(dest, ToF);
        else (j == 0 ? AsmAddwf : AsmAddwfc)(dest, ToF);
    }
}

// The register WREG as the right operand would be read after the left
// one's bytes have gone through W: it is kept in QM_SV4 first.
void KeepWregRight(Side& right) {
    if (right.letter == 'C' || !IsWregOperand(right.operand.text)) return;
    AsmMovwf("QM_SV4");
    right.operand.text = "QM_SV4";
}

}  // namespace

bool IsWideIntegerSum(const Operation& op) {
    const char l = op.LeftLetter(), r = op.RightLetter();
    const auto integer = [](char c) { return c == 'B' || c == 'T' || c == 'W' || c == 'D' || c == 'C'; };
    if (op.ResultLetter() != 'F' || !integer(l) || !integer(r) || (l == 'C' && r == 'C')) return false;
    // A floating-point literal beside an integer keeps its fraction on the
    // float road.
    if ((l == 'C' && IsRealLiteralText(op.left.text)) || (r == 'C' && IsRealLiteralText(op.right.text))) return false;
    return l == 'D' || r == 'D' || l == 'C' || r == 'C';
}

void IntegerSumIntoFloat(const Operation& op, bool subtract) {
    bool leftNegative = false, rightNegative = false;
    Side left = SideOf(op.LeftLetter(), op.left, leftNegative);
    Side right = SideOf(op.RightLetter(), op.right, rightNegative);
    bool negateResult = false;
    if (leftNegative && subtract) {
        negateResult = true;  // -K - R = -(K + R)
        subtract = false;
    } else if (leftNegative) {
        std::swap(left, right);  // -K + R = R - K
        subtract = true;
    } else if (rightNegative) {
        subtract = !subtract;  // L + -K = L - K, L - -K = L + K
    }
    LibraryNeeded[QM_U33_FLOAT] = 1;
    KeepWregRight(right);
    SumIntoSV5(left, right, subtract);
    CallRoutine(subtract ? "QM_S33_FLOAT" : "QM_U33_FLOAT");
    if (negateResult) AsmBsf("QM_SV5H", 7);
    StoreSV5(op.dest.text);
}
