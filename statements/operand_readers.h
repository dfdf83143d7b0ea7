// Readers of two or three comma-separated operands: the first ones go to
// Operand1 and Operand2, the last stays in CurrentOperand; and the literal
// of an operand that goes to the assembler as written.
#pragma once
#include <string>

// False after an error (a missing operand or comma).
bool ReadTwoOperands();
bool ReadThreeOperands();

// An operand for the assembler, a lone number or an expression: every
// number in it, in any of the compiler's notations (the assembler reads
// neither `$` nor `%`), as decimal text, an unreadable one reported; names,
// operators, brackets and inner blanks as written.
std::string AssemblerLiteral(const std::string& operand);
