// The expression parser: a recursive descent over four levels (shifts,
// sums, terms, factors) that fills the operand records of the binary
// operation on the right of an assignment and hands it to the dispatcher.
//
// Every operation writes the assignment's target and none carries its
// result into the next, so an expression with two or more binary operators,
// or with a variable negated or complemented inside it, would compute a
// wrong value: such expressions are refused and nothing is dispatched.
#include "expressions/parser.h"

#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/dispatcher.h"
#include "expressions/expression_reader.h"
#include "expressions/expression_state.h"

namespace {

void ExprShift();
void ExprSum();
void ExprTerm();
void ExprFactor();

void Refuse(const std::string& message) {
    if (!Expr.ExpressionRefused) ReportError(1, message);
    Expr.ExpressionRefused = 1;
}

void ExprTakeLeft() { Expr.ExprLeft = Expr.ExprCurrent; }

void ExprTakeRight() {
    Expr.ExprLeftLetter = KindLetter(Expr.ExprLeft.Kind);
    Expr.ExprRight = Expr.ExprCurrent;
    Expr.ExprRightLetter = KindLetter(Expr.ExprRight.Kind);
    Expr.ExprResult.Text = Expr.ExprTargetName;
    Expr.ExprResultLetter = KindLetter(Expr.ExprResult.Kind);
}

void ExprDispatch() {
    Expr.ExprTypeCode = Expr.ExprLeftLetter + Expr.ExprRightLetter + Expr.ExprResultLetter;
    DispatchOperation();
}

// The operation is dispatched when the whole expression has been read, once
// it is known to be the only one.
void ExprEmitOperation() {
    if (++Expr.OperationsRead > 1) {
        Refuse("Only one operator is allowed in an expression");
        return;
    }
    Expr.ExprTypeCode.clear();
    ExprTakeRight();
}

void ExprAdd() {
    ExprMatch('+');
    ExprTerm();
    Expr.ExprOperator = OpAdd;
    ExprEmitOperation();
}

void ExprSub() {
    ExprMatch('-');
    ExprTerm();
    Expr.ExprOperator = OpSub;
    ExprEmitOperation();
}

void ExprXor() {
    ExprMatch('^');
    ExprTerm();
    Expr.ExprOperator = OpXor;
    ExprEmitOperation();
}

void ExprOr() {
    ExprMatch('|');
    ExprTerm();
    Expr.ExprOperator = OpOr;
    ExprEmitOperation();
}

void ExprMul() {
    ExprGetChar();
    ExprSkipWhite();
    ExprFactor();
    Expr.ExprOperator = OpMul;
    ExprEmitOperation();
}

void ExprMod() {
    ExprMatch('/');
    ExprSkipWhite();
    ExprFactor();
    Expr.ExprOperator = OpMod;
    ExprEmitOperation();
}

void ExprDiv() {
    ExprGetChar();
    if (Expr.ExprLook == '/') {
        ExprMod();
        return;
    }
    ExprSkipWhite();
    ExprFactor();
    Expr.ExprOperator = OpDiv;
    ExprEmitOperation();
}

void ExprAnd() {
    ExprMatch('&');
    ExprFactor();
    Expr.ExprOperator = OpAnd;
    ExprEmitOperation();
}

void ExprShl() {
    ExprGetChar();
    ExprMatch('<');
    ExprSum();
    Expr.ExprOperator = OpShl;
    ExprEmitOperation();
}

void ExprShr() {
    ExprGetChar();
    ExprMatch('>');
    ExprSum();
    Expr.ExprOperator = OpShr;
    ExprEmitOperation();
}

void ExprNamedOperand() {
    ExprGetName();
    ResolveOperand(1, Line.TokenText);
    ExprOperand& current = Expr.ExprCurrent;
    const uint8_t type = CurrentOperand.OperandType;
    current.Text = CurrentOperand.OperandText;
    Literal.ExprValueText = CurrentOperand.OperandText;
    if (type == TypeIntConst || type == TypeFloatConst) {
        current.Kind = TypeIntConst;
        return;
    }
    current.Kind = type;
    current.BitNumber = CurrentOperand.OperandAttr;
}

// A literal; a prefix marks an integer as negated (S) or complemented (N),
// for the dispatcher to fold by the width of the other operand.
void ExprLiteralOperand() {
    ExprGetNum();
    int32_t kind = TypeIntConst;
    if (CurrentOperand.OperandType == TypeIntConst) {
        if (Expr.ExprUnaryPrefix == '-') kind = TypeNegConst;
        else if (Expr.ExprUnaryPrefix == '~') kind = TypeComplConst;
    }
    Expr.ExprCurrent.Kind = kind;
    Expr.ExprCurrent.Text = Literal.ExprValueText;
}

void ExprFactor() {
    Expr.ExprUnaryPrefix = ' ';
    if (Expr.ExprLook == '-' || Expr.ExprLook == '~') {
        Expr.ExprUnaryPrefix = Expr.ExprLook;
        ExprGetChar();
        ExprSkipWhite();  // - 5 is -5
    }
    const bool prefixed = Expr.ExprUnaryPrefix != ' ';
    if (prefixed && (Expr.ExprLook == '(' || IsNameStart(Expr.ExprLook))) {
        Refuse("Only a literal can be negated or complemented in an expression");
        return;
    }
    if (Expr.ExprLook == '(') {
        ExprMatch('(');
        ExprShift();
        ExprMatch(')');
    } else if (IsNameStart(Expr.ExprLook)) {
        ExprNamedOperand();
    } else {
        ExprLiteralOperand();
    }
}

void ExprTerm() {
    ExprFactor();
    while (IsStarOrSlash(Expr.ExprLook) || IsAmpersand(Expr.ExprLook)) {
        ExprTakeLeft();
        if (Expr.ExprLook == '&') ExprAnd();
        else if (Expr.ExprLook == '*') ExprMul();
        else ExprDiv();
    }
}

void ExprSum() {
    ExprTerm();
    while (IsPlusOrMinus(Expr.ExprLook) || IsBarOrCaret(Expr.ExprLook)) {
        ExprTakeLeft();
        switch (Expr.ExprLook) {
        case '+': ExprAdd(); break;
        case '-': ExprSub(); break;
        case '^': ExprXor(); break;
        default: ExprOr(); break;
        }
    }
}

// A lone '<' or '>' is a comparison: it ends the expression, and the line
// keeps it for the caller.
void ExprShift() {
    ExprSum();
    while (IsLessOrGreater(Expr.ExprLook)) {
        const char sign = Expr.ExprLook;
        if (ExprPeekChar() != sign) {
            Expr.ExprLook = ',';
            return;
        }
        ExprTakeLeft();
        if (sign == '<') ExprShl();
        else ExprShr();
    }
}

}  // namespace

std::string KindLetter(int32_t kind) {
    switch (kind & 0xFF) {
    case TypeByte: return "B";
    case TypeWord: return "W";
    case TypeDword: return "D";
    case TypeBit: return "T";
    case TypeIntConst: return "C";
    case TypeResultInW: return "A";
    case TypeNegConst: return "S";
    case TypeComplConst: return "N";
    case TypeFloat: return "F";
    case TypeArray: return "Z";
    // No letter: a label, an indexed variable or a string has no code of
    // its own, and borrowing another operand's letter would compile it as
    // a variable it is not.
    default: return "";
    }
}

void CompileExpression(uint8_t targetType, const std::string& targetText, uint8_t targetBit) {
    Expr.ExprResult.Kind = targetType;
    Expr.ExprResult.BitNumber = targetBit;
    Expr.ExprTargetName = targetText;
    Expr.OperationsRead = 0;
    Expr.ExpressionRefused = 0;
    ExprGetChar();
    ExprSkipWhite();
    ExprShift();
    --Line.LinePos;
    if (Expr.OperationsRead == 1 && !Expr.ExpressionRefused) ExprDispatch();
}
