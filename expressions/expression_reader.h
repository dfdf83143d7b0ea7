// The character reader that the term counter, the expression parser and the
// constant evaluator share: one look-ahead character (ExprLook) over the
// upper-cased line, with LinePos one past it.
#pragma once

// ExprLook = the character at LinePos (NUL past the end), then LinePos + 1.
void ExprGetChar();
// The character after the look-ahead, not consumed.
char ExprPeekChar();
// ExprGetChar while the look-ahead is a blank or a TAB.
void ExprSkipWhite();
// Error "Syntax error" unless the look-ahead is `expected`; either way it
// steps over it and the blanks after it.
bool ExprMatch(char expected);
// A value into Literal.ExprValueText: a character literal's code, a
// floating-point literal as written (signed by a '-' prefix), or the
// signed decimal text of an integer literal.
void ExprGetNum();
// A name (with `.` and `#`) into TokenText, then the blanks after it.
void ExprGetName();
