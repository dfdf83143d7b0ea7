#include "expressions/expression_reader.h"

#include "asmout/byte_names.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/expression_state.h"

void ExprGetChar() { Expr.ExprLook = Line.At(Line.LinePos++); }

char ExprPeekChar() { return Line.At(Line.LinePos); }

void ExprSkipWhite() {
    while (IsSpaceOrTab(Expr.ExprLook)) ExprGetChar();
}

bool ExprMatch(char expected) {
    const bool found = Expr.ExprLook == expected;
    if (!found) ReportError(1, "Syntax error");
    ExprGetChar();
    ExprSkipWhite();
    return found;
}

void ExprGetNum() {
    std::string& value = Literal.ExprValueText;
    value.clear();
    // The term counter and the parser both read the expression: a missing
    // value is reported once, and not after the statement's first fault.
    if (!IsNumberStart(Expr.ExprLook) && Expr.ExprLook != '.' && !StatementHasFailed())
        ReportError(1, "Value Expected");
    if (Expr.ExprLook == '"') {
        // The character as written, not upper-cased; the closing quote is
        // stepped over unseen.
        const char c = Line.OrigAt(Line.LinePos);
        Line.LinePos += 2;
        ExprGetChar();
        value = std::to_string(static_cast<unsigned char>(c));
    } else {
        while (IsNameChar(Expr.ExprLook) || Expr.ExprLook == '.' ||
               ExponentSignFollows(value, Expr.ExprLook, ExprPeekChar())) {
            value += Expr.ExprLook;
            ExprGetChar();
        }
    }
    ExprSkipWhite();
    const bool wholeInteger = IsWholeIntegerLiteral(value);
    ResolveOperand(0, value);
    if (CurrentOperand.OperandType == TypeFloatConst) {
        if (Expr.ExprUnaryPrefix == '~') {
            ReportErrorCode(74);
            value = "0";
            return;
        }
        value = Expr.ExprUnaryPrefix == '-' ? "-" : "";
        value += CurrentOperand.OperandText;
        return;
    }
    // Written without a sign, a literal is its unsigned value: 3000000000
    // stays positive where a float operation reads it. A whole integer
    // literal has been through the number reader in the resolver, which
    // left its low byte's text; its value is the decimal OperandText.
    if (wholeInteger && CurrentOperand.OperandType == TypeIntConst) {
        value = std::to_string(DecimalTextValue(CurrentOperand.OperandText));
        return;
    }
    value = std::to_string(ParseNumber(CurrentOperand.OperandText));
}

void ExprGetName() {
    if (!IsNameStart(Expr.ExprLook)) ReportError(1, "Variable Expected");
    Line.TokenText.clear();
    while (IsNameChar(Expr.ExprLook) || Expr.ExprLook == '.' || Expr.ExprLook == '#') {
        Line.TokenText += Expr.ExprLook;
        ExprGetChar();
    }
    ExprSkipWhite();
}
