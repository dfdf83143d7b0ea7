// Variable declarations and the system work variables QM_SV0 to QM_SV7.
#pragma once
#include <cstdint>
#include <string>

// True for exactly the 25 byte names of the system work variables.
bool IsSystemVariable(const std::string& name);
// Declares a variable and its byte parts at NextRamAddress, unless the name
// is already a symbol; the caller's CurrentOperand survives.
void DeclareVariable(uint8_t type, const std::string& name);
void DeclareByteVariable(const std::string& name);

// The DF ... EDF and ADF ... EADF variable blocks.
void CompileVariableBlock();
void CompileAbsoluteBlock();

// The system work variables, in the order they are placed from OrgRam.
extern const char* const kSystemVariableNames[25];
