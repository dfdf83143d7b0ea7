#include "asmout/bank_rules.h"

#include "asmout/asm_state.h"
#include "asmout/emitters.h"
#include "driver/banks.h"
#include "driver/device.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "driver/symbols.h"

uint32_t DefaultBank() { return Config.UseAccessBank == 1 ? Device.AccessBankValue : 0; }

void AsmMovlb(uint32_t bank) {
    Asm.CurrentBank = bank & 0xFF;
    EmitLine("    movlb " + std::to_string(Asm.CurrentBank));
}

void AsmBanksel(const std::string& name) {
    const uint32_t address = AddressOf(name);
    Asm.CurrentBank = BankOfAddress(address);
    EmitLine("    BANKSEL " + RegisterText(name, address));
}

void SelectBankForAddress(uint32_t address) {
    if (IsAccessAddress(address)) return;
    if (BankOfAddress(address) != Asm.CurrentBank) AsmMovlb(BankOfAddress(address));
}

void SelectBankFor(const std::string& name) { SelectBankForAddress(AddressOf(name)); }

void SetBankFor(const std::string& name) { AsmMovlb(AddressOf(name) >> 8); }

void ForgetBank() { Asm.CurrentBank = kUnknownBank; }

void JoinBanks(uint32_t bankOnJump) {
    if (Asm.CurrentBank != bankOnJump) ForgetBank();
}

void ResetBank() {
    if (Asm.CurrentBank != (DefaultBank() & 0xFF)) AsmMovlb(DefaultBank());
}

void ForceResetBank() { AsmMovlb(DefaultBank()); }
