// Process-wide state of expression code generation.
#pragma once

struct ExpressionState {
    char ExprLook = 0;  // the look-ahead character of the expression reader
};

extern ExpressionState Expr;
