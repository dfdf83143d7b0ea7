// The comparisons with a FLOAT operand. `code` arrives in the form its
// generator takes: E and NE with the F operand on the right (EBF, NEFF),
// G and GE with any pair; L and LE codes come as the G and GE codes of
// the exchanged operands.
#pragma once
#include "statements/comparisons.h"

#include <string>

void CompileFloatComparison(const std::string& code, const CompareOperands& operands);
