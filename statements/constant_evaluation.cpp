#include "statements/constant_evaluation.h"

#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/expression_reader.h"
#include "expressions/expression_state.h"

uint32_t EvaluateConstant() {
    // A sign left by an earlier count must not negate this operand.
    Expr.ExprUnaryPrefix = ' ';
    ExprGetChar();
    ExprSkipWhite();
    if (!IsNameStart(Expr.ExprLook)) {
        ExprGetNum();
        // The whole literal, or none of it: 7.9 is no 7, 12AB no 12.
        const std::string& text = Literal.ExprValueText;
        if (!text.empty() && !IsWholeIntegerLiteral(text)) {
            ReportError(1, IsRealLiteralText(text) ? "Whole number expected: " + text : "Invalid number: " + text);
            return 0;
        }
        return ParseNumber(text);
    }
    ExprGetName();
    // A name that is not declared has been reported; looking up what an
    // earlier operand left in the record would add a second, empty error.
    CurrentOperand.OperandType = TypeNone;
    ResolveOperand(1, Line.TokenText);
    if (CurrentOperand.OperandType == TypeNone) return 0;
    if (CurrentOperand.OperandType != TypeIntConst) {
        CurrentOperand.OperandText = std::to_string(AddressOf(CurrentOperand.OperandText));
        CurrentOperand.OperandType = TypeIntConst;
    }
    return ParseNumber(CurrentOperand.OperandText);
}
