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
// MOVFF and MOVFFL, also of inline assembly lines.
void CompileMovff();
