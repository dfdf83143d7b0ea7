// Compiler state for the library tests: a device's registers and the
// system work variables in the symbol table, nothing else.
#pragma once
#include "driver/symbols.h"
#include "support/test_support.h"

#include <string>
#include <utility>
#include <vector>

struct RegisterAddress {
    const char* name;
    uint32_t address;
};

// Registers of a classic PIC18 (SFRs at $F80-$FFF).
inline const std::vector<RegisterAddress> kClassicRegisters = {
    {"WREG", 0xFE8}, {"STATUS", 0xFD8}, {"PRODL", 0xFF3}, {"PRODH", 0xFF4}, {"INDF0", 0xFEF},
    {"TBLPTRL", 0xFF6}, {"TBLPTRH", 0xFF7}, {"FSR0L", 0xFE9}, {"FSR1L", 0xFE1}, {"FSR1H", 0xFE2},
};

inline void AddRegisters(const std::vector<RegisterAddress>& registers) {
    for (const RegisterAddress& r : registers) {
        Symbols.NextRamAddress = r.address;
        AddRegisterSymbol(r.name, KindRegister);
    }
}

// The system work variables from address `first` on, as pass 3 declares them.
void DeclareSystemVariablesFrom(uint32_t first);
