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
// The bank of the address (of the name) equals CurrentBank.
bool InCurrentBank(uint32_t address);
bool NameInCurrentBank(const std::string& name);

// CurrentBank becomes kUnknownBank (asm_state.h).
void ForgetBank();
// The program's own movlb (or BANKSEL) selected the bank: CurrentBank
// follows it, nothing is written.
void NoteBankSelected(uint32_t bank);
// Code wrote the register at `address`: a write into BSR leaves the bank
// unknown.
void NoteRegisterWritten(uint32_t address);
// After a local label that a branch reaches with `bankOnJump` selected and
// the code before it falls into with CurrentBank: unknown when they differ.
void JoinBanks(uint32_t bankOnJump);

// "movlb <bank AND 255>"; CurrentBank follows. Right after a skip the line
// goes before the skip (and the skips chained before it), where it changes
// nothing the skip tests: error 1 when a skip tests a banked register, or
// when a label stands after the skip, which code jumping there would reach
// without the movlb.
void AsmMovlb(uint32_t bank);
// The emitters' note that they wrote a skip line, on a banked register
// (`readsBsr`) or not.
void NoteSkip(bool readsBsr);
// A skip on the register `tested` may guard one instruction on `guarded`:
// they share a bank, or one lies in the access bank (a movlb for
// `guarded` then goes before the skip).
bool SkipCanGuard(const std::string& tested, const std::string& guarded);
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
