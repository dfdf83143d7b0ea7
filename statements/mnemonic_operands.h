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

// True when the operand just read ends the instruction's operands: the
// statement ends, or one of `also` follows (or a name, with `nameMayFollow`:
// the destination written without its comma). Otherwise the text that no
// reader takes is reported, since dropping it (`ASM#MOVLW 5+1`) would give
// the instruction another operand than the one written.
bool OperandEndsHere(const char* also, bool nameMayFollow = false);
