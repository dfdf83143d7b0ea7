// Single PIC18 instructions carried as ASM# opcodes. The handlers of the
// instruction groups take the instruction's name in lower case.
#pragma once
#include <string>

void CompileFileDestInstruction(const std::string& mnemonic);
void CompileFileInstruction(const std::string& mnemonic);
void CompileBitInstruction(const std::string& mnemonic);
void CompileLiteralInstruction(const std::string& mnemonic);
void CompileBareInstruction(const std::string& mnemonic);
void CompileDecimalCarryJump(const std::string& mnemonic);
void CompileTableInstruction(const std::string& mnemonic);
void CompilePseudoInstruction(const std::string& mnemonic);
void CompileLfsr();
void CompileReturnInstruction();
void CompileCallInstruction(const std::string& target);
// MOVFF and MOVFFL of an inline assembly line: everything after the
// destination goes with the move.
void CompileMovff();
// ASM#MOVFF and ASM#MOVFFL: the move ends at the next statement of the
// line, which is compiled as usual.
void CompileMovffStatement();
