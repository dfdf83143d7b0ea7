// Process-wide state of expression compilation.
#pragma once
#include <cstdint>

struct ExpressionState {
    // The reader's look-ahead: the character at LinePos - 1 after every
    // ExprGetChar.
    char ExprLook = 0;
    char ExprUnaryPrefix = ' ';  // '-', '~' or a blank, of the factor being read
    int32_t TermCount = 0;       // the term counter's running count
    uint8_t VarptrSeen = 0;      // the term counter met VARPTR
};

extern ExpressionState Expr;
