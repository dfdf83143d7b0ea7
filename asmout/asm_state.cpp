/*
 * Defines the one Asm object that the header declares extern.
 */
#include "asmout/asm_state.h"

AsmState Asm;
