// Emitters the statement compiler calls that are not built yet. Each
// refuses with an error, so no program compiles without the line it needs.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/device.h"
#include "driver/pending.h"
#include "driver/settings.h"

void AsmReturn() { ReportNotBuiltYet("return"); }
void AsmRetfie(int32_t fast) { ReportNotBuiltYet(fast > 0 ? "retfie 1" : "retfie"); }
void AsmClrwdt() { ReportNotBuiltYet("clrwdt"); }
void AsmClrw() { ReportNotBuiltYet("clrw"); }
void AsmNop() { ReportNotBuiltYet("nop"); }

// No emitter changes the bank yet, so CurrentBank normally is the default
// bank already and nothing needs writing; a default bank other than 0
// would need a movlb, which is refused.
void ResetBank() {
    const uint32_t defaultBank = Config.UseAccessBank == 1 ? Device.AccessBankValue : 0;
    if (Asm.CurrentBank != defaultBank) ReportNotBuiltYet("movlb");
}
void ForceResetBank() { ReportNotBuiltYet("movlb of the default bank"); }
void SetBankFor(const std::string& name) { ReportNotBuiltYet("movlb for a variable", {name}); }
void AsmBanksel(const std::string& name) { ReportNotBuiltYet("BANKSEL", {name}); }

void AsmBra(const std::string& target) { ReportNotBuiltYet("bra", {target}); }
void AsmBz(const std::string& target) { ReportNotBuiltYet("bz", {target}); }
void AsmBnz(const std::string& target) { ReportNotBuiltYet("bnz", {target}); }
void AsmBov(const std::string& target) { ReportNotBuiltYet("bov", {target}); }
void AsmBnov(const std::string& target) { ReportNotBuiltYet("bnov", {target}); }
void AsmBn(const std::string& target) { ReportNotBuiltYet("bn", {target}); }
void AsmBnn(const std::string& target) { ReportNotBuiltYet("bnn", {target}); }
void AsmBc(const std::string& target) { ReportNotBuiltYet("bc", {target}); }
void AsmBnc(const std::string& target) { ReportNotBuiltYet("bnc", {target}); }
void AsmRcall(const std::string& target) { ReportNotBuiltYet("rcall", {target}); }
void AsmGotoFromLine() { ReportNotBuiltYet("goto"); }
