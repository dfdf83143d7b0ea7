// The character reader of expressions: one look-ahead character (ExprLook)
// with LinePos standing one past it, and the readers of a name and of a
// number built on it.
#pragma once

// ExprLook = LineText[LinePos], then LinePos + 1.
void ExprGetChar();
// ExprGetChar while ExprLook is a blank or a TAB.
void ExprSkipWhite();
// A name (name characters, `.` and `#`) into TokenText.
void ExprGetName();
// A number into ExprValueText, as decimal text (a floating-point literal
// stays as written).
void ExprGetNum();
