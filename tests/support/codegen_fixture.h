// A compiler state for code-generation tests: an 18F4520 (access RAM
// 0x000-0x07F, access SFRs 0xF80-0xFFF) whose registers the emitters look up
// are symbols at their real addresses, the system work variables from
// 0x000, show_var on, CurrentBank 0 and the given pass.
#pragma once
#include "platform/text_list.h"

#include <cstdint>
#include <string>

void PrepareCodegen(int pass = 4);
// Declares a variable and its byte names (H, HH, HHH) from `address` up.
void DeclareAt(uint8_t type, const std::string& name, uint32_t address);
// The lines written since the last call; CodeList is emptied.
TextList TakeCode();
// The same for ErrorList, as the bare messages ("Syntax Error").
TextList TakeErrors();

// Lines that give a variable's `size` bytes the value, written without any
// code under test (movlw, movff WREG per byte).
void InitialiseVariable(const std::string& name, uint64_t value, int size);

// Generated lines made runnable without the listing stage: each branch,
// jump and call placeholder as the instruction it stands for ("NOP;[BZ#] L"
// as bz L, "NOP;#REQ#_CALL R" as call R), then the runtime routines whose
// LibraryNeeded flags are set.
TextList Runnable(const TextList& code);

// An assembly source for the 18F4520 around generated lines: decimal
// radix, the assembler's register include, an equ line for every declared
// variable and byte name, org 0, the lines, END.
std::string ProgramSource(const TextList& code);
