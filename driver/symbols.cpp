/*
 * Enters variables and registers into the symbol array and answers lookups by name. The hash table
 * turns a name into a symbol number, and that number indexes Symbols.Sym, where the record is. An
 * add takes type and attribute from CurrentOperand, so the caller fills it first; LookupVariable
 * copies a record back into it. NextRamAddress is only read here: no add advances it.
 */
#include "driver/symbols.h"

#include "driver/errors.h"
#include "driver/symbol_table.h"

SymbolState Symbols;
CurrentOperandRecord CurrentOperand;

const char* const kSystemVariableNames[25] = {
    "QM_SV0", "QM_SV0H", "QM_SV0HH", "QM_SV0HHH", "QM_SV1",   "QM_SV1H",   "QM_SV2",
    "QM_SV2H", "QM_SV2HH", "QM_SV2HHH", "QM_SV3",   "QM_SV3H",   "QM_SV3HH", "QM_SV3HHH",
    "QM_SV4", "QM_SV4H",  "QM_SV5",    "QM_SV5H",  "QM_SV5HH",  "QM_SV5HHH", "QM_SV6",
    "QM_SV6H", "QM_SV6HH", "QM_SV6HHH", "QM_SV7",
};

bool IsSystemVariable(const std::string& name) {
    if (name.empty() || name[0] != 'Q') return false;
    for (const char* known : kSystemVariableNames)
        if (name == known) return true;
    return false;
}

// The symbol arrays have a fixed size; a program that fills them gets an
// error instead of entries written past their end.
static bool SymbolSlotFree() {
    if (Symbols.SymbolCount < kMaxSymbols) return true;
    ReportError(1, "FATAL ERROR - TOO MANY SYMBOLS");
    return false;
}

// The slot of the next symbol number, made when no earlier pass used it.
static SymbolRecord& NextSymbolSlot() {
    // A reused slot may still hold an old record, so the caller must overwrite every field.
    // Growing can move the array, which ends earlier references into it.
    if (Symbols.Sym.size() <= static_cast<size_t>(Symbols.SymbolCount)) Symbols.Sym.resize(Symbols.SymbolCount + 1);
    return Symbols.Sym[Symbols.SymbolCount];
}

bool NameFitsSlot(const std::string& name) {
    if (name.size() <= kMaxNameLength) return true;
    ReportError(1, "Name longer than " + std::to_string(kMaxNameLength) + " characters: " + name);
    return false;
}

void AddSymbol(int /*mode*/, const std::string& name, uint8_t kind) {
    // The slot test comes last because it reports: a duplicate stays silent even when the table is
    // full. A name over 63 + 3 = 66 characters is dropped without an error.
    if (SymbolTable.Find(name) >= 0 || name.size() > kMaxNameLength + kMaxByteNameSuffix || !SymbolSlotFree())
        return;
    if (IsSystemVariable(name)) kind = KindSystemVariable;
    SymbolRecord& s = NextSymbolSlot();
    s.SymAddress = Symbols.NextRamAddress;
    ++Symbols.RamByteCount;
    s.SymName = name;
    // The number stored must be that of the slot being filled, so the count goes up only
    // afterwards.
    SymbolTable.Add(name, Symbols.SymbolCount);
    s.SymAsmName = CurrentOperand.OperandText;
    s.SymType = CurrentOperand.OperandType;
    // Only the low 16 bits are kept: an attribute of -1 reads back as 65535.
    s.SymAttr = static_cast<uint16_t>(CurrentOperand.OperandAttr);
    s.SymKind = kind;
    ++Symbols.SymbolCount;
}

void AddRegisterSymbol(const std::string& name, uint8_t kind) {
    if (!NameFitsSlot(name) || !SymbolSlotFree()) return;
    SymbolRecord& s = NextSymbolSlot();
    s.SymName = s.SymAsmName = name;
    // For a name already present the table keeps the first number; the new record still takes a
    // slot.
    SymbolTable.Add(name, Symbols.SymbolCount);
    s.SymAddress = Symbols.NextRamAddress;
    s.SymType = CurrentOperand.OperandType;
    s.SymAttr = static_cast<uint16_t>(CurrentOperand.OperandAttr);
    s.SymKind = kind;
    ++Symbols.SymbolCount;
}

// Decimal, or hexadecimal after `$`, 0x or 0X; false when not an integer.
static bool ReadAddressNumber(const std::string& text, uint32_t& value) {
    size_t i = 0;
    int base = 10;
    if (text[0] == '$') {
        base = 16;
        i = 1;
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    }
    if (i >= text.size()) return false;
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return false;
        v = v * base + digit;
        // Checked after each digit, so v fits 32 bits before the next step and the 64-bit product
        // cannot wrap. $1F gives 1 * 16 + 15 = 31; 4294967296 is refused.
        if (v > 0xFFFFFFFFull) return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

uint32_t AddressOf(const std::string& name) {
    uint32_t value;
    const bool number = !name.empty() && ((name[0] >= '0' && name[0] <= '9') || name[0] == '$');
    if (number && ReadAddressNumber(name, value)) return value;
    // Text that starts like a number is not looked up as a name: 12AB stops the reader at A and
    // fails.
    int32_t index = number ? -1 : SymbolTable.Find(name);
    if (index >= 0) return Symbols.Sym[index].SymAddress;
    // A handler asks on, byte by byte, for the names of a statement that
    // has failed (X, XH, XHH of a label or an undeclared X): the first
    // fault is the one to report.
    if (!StatementHasFailed()) ReportError(1, "Invalid register/symbol name: " + name);
    return 0;
}

int LookupVariable(int report, const std::string& name) {
    int32_t index = SymbolTable.Find(name);
    if (index < 0) {
        if (report == 1) {
            std::string shown = name;
            if (shown.size() <= 2 && !shown.empty() && shown[0] == '_') shown.erase(0, 1);
            ReportError(1, "' " + shown + " ' not found");
        }
        // CurrentOperand is left as it was, so the caller must test the result before reading it.
        return 0;
    }
    const SymbolRecord& s = Symbols.Sym[index];
    CurrentOperand.OperandType = s.SymType;
    CurrentOperand.OperandAttr = s.SymAttr;
    CurrentOperand.OperandAddress = CurrentOperand.OperandSymAddress = s.SymAddress;
    CurrentOperand.OperandText = s.SymAsmName;
    CurrentOperand.OperandName = s.SymName;
    return 1;
}

// Leaves CurrentOperand alone, and address unchanged when the name is absent.
bool FindSymbolAddress(const std::string& name, uint32_t& address) {
    int32_t index = SymbolTable.Find(name);
    if (index < 0) return false;
    address = Symbols.Sym[index].SymAddress;
    return true;
}
