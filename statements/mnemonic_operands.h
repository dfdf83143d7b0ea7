// The operand reader of the ASM# instruction opcodes: turns what follows
// the opcode into the operand text the assembler needs.
#pragma once
#include <cstdint>
#include <string>

enum class MnemonicMode : uint8_t {
    Literal,   // k: a number, a constant's value, a variable's address or a label
    File,      // f[,a]: a register or variable
    FileDest,  // f[,d[,a]]: the result to WREG (W, 0) or to the register (F, 1, none)
    Bit,       // f,b[,a]: a bit variable, or a register and a bit number
    Bank,      // k of the bank select: a bank number
};

// Reads the operands of the instruction `mnemonic` (lower case) and leaves
// the text for the instruction in TokenText; the access operand is read
// and dropped, since kvc selects the register's bank itself. False after an
// error: a number that the instruction's field cannot hold (the assembler
// would keep its low bits with a warning that its default switches hide),
// a label or anything else that is no register where a register belongs.
// Unless it stopped at an error, LinePos ends on the next non-blank
// character.
bool CompileMnemonicOperands(MnemonicMode mode, const std::string& mnemonic);

// An operand from LinePos to `end` that is more than one name or number
// (`BW+1`, `d'10'`, `XB - 1`), read whole by the assembler-expression
// reader: its value, LinePos moved to `end`. False, nothing read, for one
// word, which the word readers take, or for text kvc cannot value.
bool ReadOperandExpression(uint32_t end, int64_t& value, std::string& written);

// True when the operand just read ends the instruction's operands: the
// statement ends, or one of `also` follows (or a name, with `nameMayFollow`:
// the destination written without its comma). Otherwise the text that no
// reader takes is reported, since dropping it (`ASM#MOVLW N 2`) would give
// the instruction another operand than the one written.
bool OperandEndsHere(const char* also, bool nameMayFollow = false);

// A number the instruction `mnemonic` writes into a field that holds `low`
// to `high`: reported as "<MNEMONIC> <field> outside <low>..<high>:
// <written>" when it does not fit.
bool FieldHolds(const std::string& mnemonic, const char* field, int64_t value, int64_t low, int64_t high,
                const std::string& written);
// The operand `written`, resolved, where only a number or an integer
// constant from 0 to `high` serves (a bank, an FSR): "<MNEMONIC> <field>
// must be a number: <written>" for anything else.
bool IntegerFieldHolds(const std::string& mnemonic, const char* field, const std::string& written, int64_t high);
// The value of the integer operand last resolved.
int64_t IntegerOperand();
// An FSR load's address `written`: a number or integer constant must lie
// in data memory, "<MNEMONIC> value outside 0..<last address>: <written>";
// a name of another kind (a variable, a label) is the caller's to place,
// an expression the assembler's to compute.
bool FsrAddressHolds(const std::string& mnemonic, const std::string& written);
