// Bank selection: the bank the emitted code has selected (CurrentBank) and
// the movlb and BANKSEL lines that change it.
#pragma once
#include <string>

// The default bank, only when CurrentBank differs from it.
void ResetBank();
// The default bank, always.
void ForceResetBank();
// The bank of a variable, always.
void SetBankFor(const std::string& name);
// A BANKSEL line for a name that is not a variable.
void AsmBanksel(const std::string& name);
