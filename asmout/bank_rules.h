// Bank selection: the bank the emitted code has selected (CurrentBank) and
// the movlb and BANKSEL lines that change it. CurrentBank follows these
// calls in every pass; the lines are kept in pass 4 only.
#pragma once
#include <cstdint>
#include <string>

// AccessBankValue when use_accessbank is on, else 0: the bank the code
// holds at labels, jumps, calls and returns.
uint32_t DefaultBank();
// The bank of an address: its bits 8-15.
inline uint32_t BankOfAddress(uint32_t address) { return (address >> 8) & 0xFF; }

// CurrentBank where the code cannot know the bank: at the entry of an
// interrupt handler, which the interrupted code reaches with any bank, and
// after a label that paths with different banks reach. It equals no bank,
// so the next banked access selects its own and ResetBank writes the
// default one.
inline constexpr uint32_t kUnknownBank = 0x100;
void ForgetBank();
// After a local label that a branch reaches with `bankOnJump` selected and
// the code before it falls into with CurrentBank: unknown when they differ.
void JoinBanks(uint32_t bankOnJump);

// "movlb <bank AND 255>"; CurrentBank follows.
void AsmMovlb(uint32_t bank);
// "BANKSEL <name>" for a name that is not a variable.
void AsmBanksel(const std::string& name);
// A movlb before an instruction on the register, only when it is banked
// and its bank is not CurrentBank.
void SelectBankFor(const std::string& name);
void SelectBankForAddress(uint32_t address);
// The bank of a variable, always.
void SetBankFor(const std::string& name);
// The default bank, only when CurrentBank differs from it.
void ResetBank();
// The default bank, always.
void ForceResetBank();
