// Readers of two or three comma-separated operands: the first ones go to
// Operand1 and Operand2, the last stays in CurrentOperand.
#pragma once

// False after an error (a missing operand or comma).
bool ReadTwoOperands();
bool ReadThreeOperands();
