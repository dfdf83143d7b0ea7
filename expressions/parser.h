// The expression parser: the right side of an assignment into its target.
#pragma once
#include <cstdint>
#include <string>

// Compiles the expression that starts at LinePos into the target (its type
// code, assembler text and bit number).
void CompileExpression(uint8_t targetType, const std::string& targetText, uint8_t targetBit);
