// Variable declarations and the system work variables QM_SV0 to QM_SV7.
#pragma once
#include <cstdint>
#include <string>

// Declares a variable and its byte parts at NextRamAddress, unless the name
// is already a symbol; the caller's CurrentOperand survives.
void DeclareVariable(uint8_t type, const std::string& name);
void DeclareByteVariable(const std::string& name);

// The DF ... EDF and ADF ... EADF variable blocks.
void CompileVariableBlock();
void CompileAbsoluteBlock();
