// The operand reader of the ASM# instruction opcodes: turns what follows
// the opcode into the operand text the assembler needs.
#pragma once
#include <cstdint>

enum class MnemonicMode : uint8_t {
    Literal,  // k: a number, a constant's value, a variable's address or a label
    File,     // f: a register or variable, then an optional comma
    Bit,      // f,b: a bit variable, or a register and a bit number
};

// Leaves the operand text in TokenText. Unless it stopped at an error,
// LinePos ends on the next non-blank character.
void CompileMnemonicOperands(MnemonicMode mode);
