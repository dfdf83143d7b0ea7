// Loaders of a label's address into registers.
#pragma once
#include <string>

void EmitLoadLongExpr(const std::string& label, const std::string& target);
void EmitLoadRegPair(const std::string& label, const std::string& target);
void EmitLoadTablePointer(const std::string& label);
