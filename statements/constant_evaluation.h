// The value of one constant operand of a statement: a number, the value of
// a constant, or the address of a variable or register.
#pragma once
#include <cstdint>

// Reads from LinePos; afterwards LinePos stands one past the first
// non-blank character after the operand. Errors are reported.
uint32_t EvaluateConstant();
