#include "expressions/dispatcher.h"

#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "driver/errors.h"
#include "driver/unsupported.h"
#include "expressions/expression_state.h"
#include "expressions/integer_conventions.h"

#include <cstring>

namespace {

// The codes fall into groups by where F stands; '&' into a float from a byte
// or a constant is a group of its own, as it is refused.
enum Group { Integer, FloatOperand, FloatResult, FloatResultByteLeft, GroupCount };

constexpr DispatchSlot Gen(Generator g) { return {g, 0, ""}; }
constexpr DispatchSlot Error(int code, const char* text = "") { return {nullptr, code, text}; }
constexpr DispatchSlot Nothing{};

const DispatchSlot kSlots[12][GroupCount] = {
    // integer codes      an F operand                  F result only      F result, left B or C
    {Gen(IntAdd), Gen(FloatAdd), Gen(FloatAdd), Gen(FloatAdd)},
    {Gen(IntSub), Gen(FloatSub), Gen(FloatSub), Gen(FloatSub)},
    {Gen(IntDiv), Gen(FloatDiv), Gen(FloatDiv), Gen(FloatDiv)},
    {Gen(IntMod), Error(52), Gen(FloatMod), Gen(FloatMod)},
    {Gen(IntMul), Gen(FloatMul), Gen(FloatMul), Gen(FloatMul)},
    {Nothing, Nothing, Nothing, Nothing},
    {Nothing, Nothing, Nothing, Nothing},
    {Gen(IntAnd), Error(9, "BITWISE AND"), Gen(FloatAnd), Error(9, "BITWISE AND")},
    {Gen(IntOr), Error(9, "BITWISE OR"), Gen(FloatOr), Gen(FloatOr)},
    {Gen(IntXor), Error(9, "BITWISE XOR"), Gen(FloatXor), Gen(FloatXor)},
    {Gen(IntShl), Error(55), Gen(FloatShl), Gen(FloatShl)},
    {Gen(IntShr), Error(56), Gen(FloatShr), Gen(FloatShr)},
};

Group GroupOf(const std::string& code) {
    if (code[0] == 'F' || code[1] == 'F') return FloatOperand;
    if (code[2] != 'F') return Integer;
    return code[0] == 'B' || code[0] == 'C' ? FloatResultByteLeft : FloatResult;
}

// A negated literal: its two's complement in the width of the other operand.
uint32_t FoldNegated(uint32_t v, char partner) {
    switch (partner) {
    case 'C':
    case 'N': return v <= 255 ? 256 - v : v <= 65535 ? 65536 - v : 0u - v;
    case 'B':
    case 'T': return 256 - v;
    case 'W': return 65536 - v;
    case 'D':
    case 'F': return 0u - v;
    default: return v;
    }
}

// A complemented literal: its complement in the width of the other operand.
uint32_t FoldComplemented(uint32_t v, char partner) {
    switch (partner) {
    case 'C':
    case 'S':
    case 'D':
    case 'F': return ~v;
    case 'B':
    case 'T': return ~v & 0xFF;
    case 'W': return ~v & 0xFFFF;
    default: return v;
    }
}

char LetterOf(const std::string& letter) { return letter.empty() ? '\0' : letter[0]; }

// Folds the first operand (left before right) whose parser letter is
// `marker`; two such operands are left alone and the code is refused.
void FoldLiteral(char marker, uint32_t (*fold)(uint32_t, char)) {
    const char left = LetterOf(Expr.ExprLeftLetter), right = LetterOf(Expr.ExprRightLetter);
    if (left != marker && right != marker) return;
    const bool isLeft = left == marker;
    const char partner = isLeft ? right : left;
    if (partner == marker) return;
    ExprOperand& operand = isLeft ? Expr.ExprLeft : Expr.ExprRight;
    const uint32_t value = fold(DecimalTextValue(operand.Text), partner);
    operand.Text = std::to_string(static_cast<int32_t>(value));
    Expr.ExprTypeCode[isLeft ? 0 : 1] = 'C';
}

OperationOperand ArgumentOf(const ExprOperand& operand) {
    return {operand.Text, static_cast<uint8_t>(operand.BitNumber & 0xFF)};
}

// The integer shapes that read the register WREG as an operand themselves:
// they use W before anything changes it.
const struct {
    int32_t op;
    const char* code;
} kReadsWregItself[] = {{OpSub, "BCA"}, {OpSub, "BCB"}, {OpAnd, "BCA"}, {OpAnd, "BCB"}, {OpOr, "BCB"},
                        {OpShl, "CBA"}};

// Every other integer shape loads W (a movlw, the other operand, a clear)
// before it reads its operands, so WREG as an operand would be read after
// it has changed: it is first stored into QM_SV4, which no integer shape
// uses, and read there. (Before the device's registers are loaded nothing
// is WREG.)
void KeepWregOperands(Operation& op, int32_t operatorNumber) {
    for (const auto& shape : kReadsWregItself)
        if (shape.op == operatorNumber && op.code == shape.code) return;
    bool stored = false;
    for (const int side : {0, 1}) {
        OperationOperand& operand = side == 0 ? op.left : op.right;
        if (op.code[side] == 'C' || !IsWregOperand(operand.text)) continue;
        if (!stored) AsmMovwf("QM_SV4");
        stored = true;
        operand.text = "QM_SV4";
    }
}

}  // namespace

bool IsAcceptedCode(const std::string& code) {
    return code.size() == 3 && std::strchr("BCTWDF", code[0]) && std::strchr("BCTWDF", code[1]) &&
           std::strchr("ABTWDF", code[2]) && code[0] && code[1] && code[2];
}

DispatchSlot SlotFor(int32_t op, const std::string& code) { return kSlots[op][GroupOf(code)]; }

void DispatchOperation() {
    if (Expr.ExprTypeCode.size() == 3) {
        FoldLiteral('S', FoldNegated);
        FoldLiteral('N', FoldComplemented);
    }
    const std::string code = Expr.ExprTypeCode;
    if (!IsAcceptedCode(code)) {
        ReportError(1, "Unrecognised, or Unsupported Expression type");
        return;
    }
    if (static_cast<uint32_t>(Expr.ExprOperator) > 11) return;
    const DispatchSlot slot = SlotFor(Expr.ExprOperator, code);
    if (slot.errorCode != 0) {
        ReportError(slot.errorCode, slot.errorText);
        return;
    }
    if (!slot.generator) return;
    Operation operation{code, ArgumentOf(Expr.ExprLeft), ArgumentOf(Expr.ExprRight), ArgumentOf(Expr.ExprResult)};
    if (GroupOf(code) == Integer) KeepWregOperands(operation, Expr.ExprOperator);
    slot.generator(operation);
}

void ReportUnsupportedCode(const char* family, const Operation& op) {
    const std::string name = std::string(family) + "_" + op.code;
    if (op.ResultLetter() == 'A') ReportUnsupported(name, {op.left.text, op.right.text});
    else ReportUnsupported(name, {op.left.text, op.right.text, op.dest.text});
}
