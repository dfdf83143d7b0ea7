#include "asmout/bank_rules.h"

#include "asmout/asm_state.h"
#include "asmout/emitters.h"
#include "asmout/program_skips.h"
#include "asmout/relative_jumps.h"
#include "driver/banks.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbols.h"

#include <algorithm>
#include <cstddef>
#include <vector>

uint32_t DefaultBank() { return Config.UseAccessBank == 1 ? Device.AccessBankValue : 0; }

bool InCurrentBank(uint32_t address) { return BankOfAddress(address) == Asm.CurrentBank; }

bool NameInCurrentBank(const std::string& name) { return InCurrentBank(AddressOf(name)); }

namespace {

// The last skip run is still in place before CodeList's line `end`: the
// next instruction is the one it guards. Only lines without an
// instruction may stand between (the errata fix writes a comment before
// its movlb, and a comment or a label may stand between a program's skip
// and the instruction it guards).
bool RunInPlace(const SkipRun& run, size_t end) {
    const std::vector<std::string>& code = Driver.CodeList;
    if (run.end == 0 || run.end > end || code[run.end - 1] != run.last) return false;
    const SkipGuardAt guard = GuardBefore(code, end);
    return guard.guard == SkipGuard::Guarded && guard.skip == run.end - 1;
}

// The last instruction written is a skip.
bool SkipJustWritten() {
    return WritesCode() && !Driver.InConstBlock && RunInPlace(Asm.LastSkips, Driver.CodeList.size());
}

bool LabelBetween(size_t from, size_t to) {
    const std::vector<std::string>& code = Driver.CodeList;
    for (size_t i = from; i < to; ++i)
        if (HoldsLabelAlone(code[i])) return true;
    return false;
}

}  // namespace

void NoteSkip(bool readsBsr) {
    if (Driver.InConstBlock || Driver.CodeList.empty()) return;  // the line went to the constant data
    SkipRun& run = Asm.LastSkips;
    const size_t at = Driver.CodeList.size() - 1;
    const bool follows = RunInPlace(run, at);
    run = {follows ? run.first : at, at + 1, Driver.CodeList[at], readsBsr || (follows && run.readsBsr)};
}

bool SkipCanGuard(const std::string& tested, const std::string& guarded) {
    return IsAccessName(tested) || IsAccessName(guarded) || NamesInSameBank(tested, guarded);
}

void AsmMovlb(uint32_t bank) {
    Asm.CurrentBank = bank & 0xFF;
    const std::string line = "    movlb " + std::to_string(Asm.CurrentBank);
    // Where kvc cannot tell which instruction a skip guards, it writes none.
    if (AfterUncountedSkip()) ReportAfterUncountedSkip("A bank switch");
    if (Asm.InComputedJump && WritesCode())
        ReportError(1, "Bank switch needed where a computed jump (a write to PCL) may land: it would change the size "
                       "of the entries the jump counts; select the bank before the jump, and keep each entry's "
                       "registers in that bank or the access bank");
    if (!SkipJustWritten()) {
        EmitLine(line);
        NoteKvcInstruction(false);
        return;
    }
    // A skip over the movlb would skip the movlb alone. Before the skip it
    // runs on both paths, unless the skip itself reads banked RAM.
    SkipRun& run = Asm.LastSkips;
    if (run.readsBsr)
        ReportError(1, "Bank switch needed between a skip and the instruction it skips: the skip tests banked RAM, "
                       "which a bank switch before it would change; test a register in the access bank or in the "
                       "bank of the instruction's register");
    else if (LabelBetween(run.first, Driver.CodeList.size()))
        ReportError(1, "Bank switch needed between a skip and the instruction it skips: a label stands between "
                       "them, and a jump to the label would miss a bank switch before the skip; move the label "
                       "before the skip");
    else if (GuardBefore(Driver.CodeList, run.first).guard == SkipGuard::Unknown)
        ReportAfterUncountedSkip("A bank switch");
    Driver.CodeList.insert(Driver.CodeList.begin() + static_cast<std::ptrdiff_t>(run.first), line);
    ++run.first;
    ++run.end;
    NoteKvcInstruction(true);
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

void NoteBankSelected(uint32_t bank) { Asm.CurrentBank = bank & 0xFF; }

void NoteRegisterWritten(uint32_t address) {
    // A device without BSR still has the name looked up: a program may
    // declare it.
    uint32_t bsr = Device.BsrAddress;
    if ((bsr != 0 || FindSymbolAddress("BSR", bsr)) && address == bsr) ForgetBank();
}

void JoinBanks(uint32_t bankOnJump) {
    if (Asm.CurrentBank != bankOnJump) ForgetBank();
}

void ResetBank() {
    if (Asm.CurrentBank != (DefaultBank() & 0xFF)) AsmMovlb(DefaultBank());
}

void ForceResetBank() { AsmMovlb(DefaultBank()); }
