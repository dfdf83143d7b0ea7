// Constant evaluation: one constant operand of the current line, a number
// or a name, as an integer.
#pragma once
#include <cstdint>

// Reads from LinePos and leaves LinePos one past the look-ahead after the
// operand. A number gives its value, an integer constant its value, a
// variable or register its address; a label has none ("Invalid
// register/symbol name", 0).
uint32_t EvaluateConstant();
