/*
 * Sets the next RAM address, then declares the system variables in list order.
 */
#include "support/library_fixture.h"

#include "driver/symbols.h"
#include "statements/declarations.h"

void DeclareSystemVariablesFrom(uint32_t first) {
    Symbols.NextRamAddress = first;
    for (const char* name : kSystemVariableNames) DeclareByteVariable(name);
}
