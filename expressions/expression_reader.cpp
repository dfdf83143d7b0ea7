#include "expressions/expression_reader.h"

#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/expression_state.h"

void ExprGetChar() {
    Expr.ExprLook = Line.At(Line.LinePos);
    ++Line.LinePos;
}

void ExprSkipWhite() {
    while (Expr.ExprLook == ' ' || Expr.ExprLook == '\t') ExprGetChar();
}

void ExprGetName() {
    if (!IsNameStart(Expr.ExprLook)) ReportError(1, "Variable Expected");
    Line.TokenText.clear();
    while (Expr.ExprLook != '\0' && (IsNameChar(Expr.ExprLook) || Expr.ExprLook == '.' || Expr.ExprLook == '#')) {
        Line.TokenText += Expr.ExprLook;
        ExprGetChar();
    }
    ExprSkipWhite();
}

void ExprGetNum() {
    if (!IsNumberStart(Expr.ExprLook) && Expr.ExprLook != '.') ReportError(1, "Value Expected");
    std::string text;
    if (Expr.ExprLook == '"') {
        // A character literal: the code of the character after the quote,
        // then past the closing quote.
        text = std::to_string(static_cast<int>(static_cast<signed char>(Line.OrigAt(Line.LinePos))));
        Line.LinePos += 2;
        ExprGetChar();
    } else {
        while (Expr.ExprLook != '\0' && (IsNameChar(Expr.ExprLook) || Expr.ExprLook == '.')) {
            text += Expr.ExprLook;
            ExprGetChar();
        }
    }
    ExprSkipWhite();
    // Nothing resolved (no number was there) must not leave the last
    // operand's value behind.
    CurrentOperand.OperandType = TypeNone;
    CurrentOperand.OperandText = text;
    ResolveOperand(0, text);
    if (CurrentOperand.OperandType == TypeFloatConst) Literal.ExprValueText = text;
    else ParseNumber(CurrentOperand.OperandText);
}
