#include "statements/constant_evaluation.h"

#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/expression_reader.h"
#include "expressions/expression_state.h"

uint32_t EvaluateConstant() {
    ExprGetChar();
    ExprSkipWhite();
    std::string value;
    if (IsNameStart(Expr.ExprLook)) {
        ExprGetName();
        CurrentOperand.OperandType = TypeNone;
        ResolveOperand(1, Line.TokenText);
        // An undeclared name has been reported and has no value.
        if (CurrentOperand.OperandType == TypeNone) return 0;
        if (CurrentOperand.OperandType != TypeIntConst) {
            CurrentOperand.OperandText = std::to_string(AddressOf(CurrentOperand.OperandText));
            CurrentOperand.OperandType = TypeIntConst;
        }
        value = CurrentOperand.OperandText;
    } else {
        ExprGetNum();
        value = Literal.ExprValueText;
    }
    return ParseNumber(value);
}
