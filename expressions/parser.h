// The expression parser: the right side of an assignment into its target.
#pragma once
#include <cstdint>
#include <string>

// Compiles the expression that starts at LinePos into the target (its type
// code, assembler text and bit number). On return LinePos indexes the
// character that ended the expression (or a lone '<' or '>').
void CompileExpression(uint8_t targetType, const std::string& targetText, uint8_t targetBit);

// The one-letter text of a type code: B W D T C A S N F Z, or "" for a kind
// that no type code accepts.
std::string KindLetter(int32_t kind);
