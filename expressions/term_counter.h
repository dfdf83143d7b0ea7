// The term counter: how many terms the right side of an assignment has.
#pragma once
#include <cstdint>

// Reads from LinePos and puts LinePos back; 1 plus the binary operators.
int32_t CountExpressionTerms();
