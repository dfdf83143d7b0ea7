// The statements that the statement compiler completes in place, with no
// handler of their own elsewhere.
#pragma once
#include <string>

void CompileLet();
void CompileIf();
void CompileAsmKeyword();
void CompileSetBank();
void CompileRetfie();
void CompileDeclareStatement();
void CompileSwitchStatement();
void CompileConst();
void CompileEndConst();
void CompileEnd();
void CompileStop();
// Statements that are read and compile nothing.
void CompileNothing();
void IgnoreOperand(const std::string& operand);
// Program-memory bit reads: their operands are read and checked, but no
// code exists for them, so a program using one must not pass for compiled.
void RefuseCodeGetBit(const std::string& address, const std::string& bit, const std::string& value);
void RefuseCodeGetBitConst(const std::string& address, const std::string& bit, const std::string& value);
