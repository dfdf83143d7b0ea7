#include "expressions/dispatcher.h"

#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/unsupported.h"
#include "expressions/expression_state.h"
#include "expressions/integer_conventions.h"
#include "platform/text_list.h"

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

// A negated or complemented literal is folded in the width of the result,
// as the user means it there: W = B + -5 adds 65531, D = W - -1 subtracts
// 0xFFFFFFFF, B = B & ~1 masks with 254; into W, a byte or a bit 8 bits.
// Into a FLOAT, or beside a FLOAT operand, it is the number itself: -5, or
// ~5 read unsigned (4294967290), never a pattern of another width.
std::string FoldedText(char marker, uint32_t v, char width) {
    if (width == 'F') return marker == 'S' ? "-" + std::to_string(v) : std::to_string(~v);
    const uint32_t mask = width == 'W' ? 0xFFFF : width == 'D' ? 0xFFFFFFFF : 0xFF;
    const uint32_t folded = (marker == 'S' ? 0u - v : ~v) & mask;
    return std::to_string(static_cast<int32_t>(folded));
}

char LetterOf(const std::string& letter) { return letter.empty() ? '\0' : letter[0]; }

// Folds every operand whose parser letter is `marker`: -5 * -5 is two
// constants as much as -5 * ~5 is.
void FoldLiteral(char marker) {
    // Most operations have no such operand: nothing to fold.
    if (LetterOf(Expr.ExprLeftLetter) != marker && LetterOf(Expr.ExprRightLetter) != marker) return;
    const char width = GroupOf(Expr.ExprTypeCode) == FloatOperand ? 'F' : LetterOf(Expr.ExprResultLetter);
    for (const int side : {0, 1}) {
        if (LetterOf(side == 0 ? Expr.ExprLeftLetter : Expr.ExprRightLetter) != marker) continue;
        ExprOperand& operand = side == 0 ? Expr.ExprLeft : Expr.ExprRight;
        operand.Text = FoldedText(marker, DecimalTextValue(operand.Text), width);
        Expr.ExprTypeCode[side] = 'C';
    }
}

// Whether the slot computes in integers: every integer code, and into a
// FLOAT the operators that have no float meaning.
bool ComputesInIntegers(const std::string& code, int32_t op) {
    const Group group = GroupOf(code);
    return group == Integer || ((group == FloatResult || group == FloatResultByteLeft) && op != OpAdd &&
                                op != OpSub && op != OpMul && op != OpDiv);
}

// A constant as the integer generators read it: signed decimal text, a
// floating-point literal taken by its value truncated toward zero (never by
// its leading digits). A negative one then counts as the integer literal
// written so, in the width of the result as a negated literal is: -12263.0
// into a WORD is 53273, as -12263 is, not the 32-bit pattern. False when
// the literal has no such value.
bool AsIntegerConstant(std::string& text, char width) {
    uint32_t value;
    if (!IsRealLiteralText(text)) {
        value = DecimalTextValue(text);
    } else {
        if (!RealLiteralAsInteger(text, value)) return false;
        if (Trim(text).rfind('-', 0) == 0) value = DecimalTextValue(FoldedText('S', 0u - value, width));
    }
    text = std::to_string(static_cast<int32_t>(value));
    return true;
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
    const auto isOperand = [](char c) { return c == 'B' || c == 'C' || c == 'T' || c == 'W' || c == 'D' || c == 'F'; };
    const auto isResult = [](char c) { return c == 'A' || c == 'B' || c == 'T' || c == 'W' || c == 'D' || c == 'F'; };
    return code.size() == 3 && isOperand(code[0]) && isOperand(code[1]) && isResult(code[2]);
}

DispatchSlot SlotFor(int32_t op, const std::string& code) { return kSlots[op][GroupOf(code)]; }

void DispatchOperation() {
    if (Expr.ExprTypeCode.size() == 3) {
        FoldLiteral('S');
        FoldLiteral('N');
    }
    const std::string& code = Expr.ExprTypeCode;
    if (!IsAcceptedCode(code)) {
        // An operand that could not be read has no type, and has said why.
        if (!StatementHasFailed()) ReportError(1, "Unrecognised, or Unsupported Expression type");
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
    const char width = GroupOf(code) == FloatOperand ? 'F' : code[2];
    const bool integers = ComputesInIntegers(code, Expr.ExprOperator);
    for (const int side : {0, 1}) {
        std::string& text = (side == 0 ? operation.left : operation.right).text;
        if (code[side] != 'C') continue;
        // On the float road a literal is read whole once here, before a
        // shortcut or a fold looks at its value.
        if (integers ? !AsIntegerConstant(text, width) : IsRealLiteralText(text) && !CheckRealLiteral(text)) return;
    }
    if (GroupOf(code) == Integer) KeepWregOperands(operation, Expr.ExprOperator);
    slot.generator(operation);
}

void ReportUnsupportedCode(const char* family, const Operation& op) {
    const std::string name = std::string(family) + "_" + op.code;
    if (op.ResultLetter() == 'A') ReportUnsupported(name, {op.left.text, op.right.text});
    else ReportUnsupported(name, {op.left.text, op.right.text, op.dest.text});
}
