// The term counter: a dry run over the right side of an assignment with the
// parser's grammar, counting the binary operators. It compiles nothing.
#include "expressions/term_counter.h"

#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/expression_reader.h"
#include "expressions/expression_state.h"

namespace {

void CountShiftTerms();

// A literal of two or more characters is one string operand; a shorter one
// is read again as a character code.
void CountQuotedLiteral() {
    const uint32_t openingQuote = Line.LinePos - 1;
    uint32_t read = 0;
    do {
        ExprGetChar();
        ++read;
    } while (Expr.ExprLook != '"' && Expr.ExprLook != '\0');
    if (read > 2) {
        CurrentOperand.OperandType = TypeString;
        if (Expr.ExprLook == '"') ExprGetChar();  // blanks after it are not skipped
        return;
    }
    Line.LinePos = openingQuote;
    ExprGetChar();
    ExprGetNum();
}

void CountFactor() {
    Expr.ExprUnaryPrefix = ' ';
    if (Expr.ExprLook == '-' || Expr.ExprLook == '~') {
        Expr.ExprUnaryPrefix = Expr.ExprLook;
        ExprGetChar();
        ExprSkipWhite();  // - 5 is -5
    }
    if (Expr.ExprLook == '(') {
        ExprMatch('(');
        CountShiftTerms();
        ExprMatch(')');
    } else if (IsNameStart(Expr.ExprLook)) {
        ExprGetName();
        // VARPTR's operand is not counted: the look-ahead stays on its '('.
        if (Line.TokenText == "VARPTR") Expr.VarptrSeen = 1;
        else ResolveOperand(0, Line.TokenText);
    } else if (Expr.ExprLook == '"') {
        CountQuotedLiteral();
    } else {
        ExprGetNum();
    }
}

// `*`, `*/` and `**` count as one operator each, `/` and `//` too.
void CountMulTerms() {
    CountFactor();
    while (Expr.ExprLook == '*' || Expr.ExprLook == '/' || Expr.ExprLook == '&') {
        const char op = Expr.ExprLook;
        if (op == '&') {
            ExprMatch('&');
        } else {
            ExprGetChar();
            if (Expr.ExprLook == '/' || (op == '*' && Expr.ExprLook == '*')) ExprMatch(Expr.ExprLook);
            ExprSkipWhite();
        }
        CountFactor();
        ++Expr.TermCount;
    }
}

void CountAddTerms() {
    CountMulTerms();
    while (IsPlusOrMinus(Expr.ExprLook) || IsBarOrCaret(Expr.ExprLook)) {
        ExprMatch(Expr.ExprLook);
        CountMulTerms();
        ++Expr.TermCount;
    }
}

// A lone '<' or '>' is a comparison, not a shift: it ends the count.
void CountShiftTerms() {
    CountAddTerms();
    while (IsLessOrGreater(Expr.ExprLook)) {
        const char sign = Expr.ExprLook;
        if (ExprPeekChar() != sign) {
            Expr.ExprLook = ',';
            return;
        }
        ExprGetChar();
        ExprMatch(sign);
        CountAddTerms();
        ++Expr.TermCount;
    }
}

}  // namespace

int32_t CountExpressionTerms() {
    Expr.VarptrSeen = 0;
    const uint32_t start = Line.LinePos;
    Expr.TermCount = 1;
    ExprGetChar();
    ExprSkipWhite();
    CountShiftTerms();
    Line.LinePos = start;
    if (Expr.VarptrSeen && Expr.TermCount <= 1) Expr.TermCount = 2;
    return Expr.TermCount;
}
