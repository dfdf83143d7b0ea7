// The IF statement.
#pragma once
#include <cstdint>

// `lineNumber` is the line number counted from 1, for the error lines.
void CompileIfCondition(int32_t lineNumber);
