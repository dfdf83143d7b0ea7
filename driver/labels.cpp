#include "driver/labels.h"

#include "driver/assembler_names.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "driver/symbol_table.h"
#include "driver/symbols.h"

namespace {

// The label filter's hash of a name: its length and its first and last
// characters, a few instructions for any name, where the set's own hash
// costs dozens for the short names that most operands have.
size_t LabelFilterBit(const std::string& name) {
    if (name.empty()) return 0;
    const size_t first = static_cast<unsigned char>(name.front());
    const size_t last = static_cast<unsigned char>(name.back());
    return (name.size() * 4099 + first * 67 + last) % kLabelFilterBits;
}

// A label line in the assembly source must define the label: a name the
// assembler keeps for itself, or a register's, is refused at its line.
bool IsFreeLabel(const std::string& name) {
    std::string clash = AssemblerNameClash(name);
    const int32_t index = SymbolTable.Find(name);
    if (clash.empty() && index >= 0 && Symbols.Sym[index].SymKind == KindRegister) clash = "the register " + name;
    if (clash.empty()) return true;
    ReportError(1, "Label " + name + " clashes with " + clash);
    return false;
}

}  // namespace

// The table holds kMaxLabels labels: each one past them is refused.
void AddLabel(const std::string& name) {
    if (Driver.PassNumber != 1) return;
    if (!IsFreeLabel(name)) return;
    if (Symbols.LabelCount >= kMaxLabels) {
        ReportError(1, "FATAL ERROR - TOO MANY LABELS: at most " + std::to_string(kMaxLabels));
        return;
    }
    if (!NameFitsSlot(name)) return;
    Symbols.LabelTable.push_back(name);
    ++Symbols.LabelCount;
    Symbols.LabelIndex.insert(name);
    Symbols.LabelFilter.set(LabelFilterBit(name));
}

// A number, a variable, a register, a constant or a name the assembler or
// the compiler keeps would be jumped to as an address: the low interrupt
// vector for a variable at 24. A name that nothing in the program declares
// is left to the assembler, which reports it at this line: inline assembly
// may define it. Labels are known from pass 1, variables as their blocks
// are read, so pass 4 sees every one of them.
bool IsJumpTarget(const std::string& statement, const std::string& target) {
    if (FindLabel(0, target) == 1) return true;
    if (IsPlainName(target) && SymbolTable.Find(target) < 0 && AssemblerNameClash(target).empty()) return true;
    ReportError(1, target + " is not a label: " + statement + " needs a label of the program");
    return false;
}

bool LabelNamesVariable(const std::string& name) {
    const int32_t index = SymbolTable.Find(name);
    return index >= 0 && Symbols.Sym[index].SymKind != KindRegister;
}

// Labels are collected in pass 1 only, so no label is known before pass 3.
int32_t FindLabel(int report, const std::string& name) {
    if (name.empty() || Driver.PassNumber < 2) return -1;
    if (Symbols.LabelFilter.test(LabelFilterBit(name)) && Symbols.LabelIndex.count(name)) return 1;
    if (report == 1) ReportError(1, "'" + name + "' not found");
    return -1;
}

