// Keywords whose handler is a few lines: the statement is passed on to the
// compiler of its kind (LET, ASM-, DECLARE, SWITCH), selects a bank or
// returns from an interrupt (SETBANK, RETFIE), opens or closes the CONST
// block, or is read and ignored or refused.
#pragma once
#include <string>

void CompileLet();
void CompileAsmKeyword();
void CompileSetBank();
void CompileRetfie();
void CompileDeclareStatement();
void CompileSwitchStatement();
void CompileConst();
void CompileEndConst();
// After a pass: error 1 at the CONST line of a block still open.
void CheckConstBlockClosed();
// Statements that are read and compile nothing.
void CompileNothing();
void IgnoreOperand(const std::string& operand);
// Program-memory bit reads: their operands are read and checked, but no
// code exists for them, so a program using one must not pass for compiled.
void RefuseCodeGetBit(const std::string& address, const std::string& bit, const std::string& value);
void RefuseCodeGetBitConst(const std::string& address, const std::string& bit, const std::string& value);
