// Branch, call and goto placeholder lines, rewritten from the listing later.
#pragma once
#include <string>

void AsmBra(const std::string& target);
void AsmBz(const std::string& target);
void AsmBnz(const std::string& target);
void AsmBov(const std::string& target);
void AsmBnov(const std::string& target);
void AsmBn(const std::string& target);
void AsmBnn(const std::string& target);
void AsmBc(const std::string& target);
void AsmBnc(const std::string& target);
void AsmRcall(const std::string& target);
// The goto of an inline instruction, its label read from the line.
void AsmGotoFromLine();
