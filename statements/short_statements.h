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
void IgnoreOperands(const std::string& first, const std::string& second, const std::string& third);
