// Integer sums and differences into a FLOAT that can pass 32 bits: the
// result is the number itself, the carry or borrow of the top byte kept as
// a 33rd bit.
#pragma once
#include "expressions/generators.h"

// The operation is a sum or difference into a FLOAT of two integer operands
// (not two constants) of which one is a DWORD or an integer constant.
bool IsWideIntegerSum(const Operation& op);

// Compiles it: the sum, or the difference when `subtract`, into QM_SV5 in
// 33 bits, converted to a float there and stored into the destination.
void IntegerSumIntoFloat(const Operation& op, bool subtract);
