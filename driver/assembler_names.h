// The names the assembler keeps for itself: instructions, directives,
// operators and what the library's header defines; and the names the
// compiler writes itself (QM...). A variable or label of such a name would
// be taken for something else in the assembly source, so the declaration
// is refused at its line instead.
#pragma once
#include <string>

// What a name is to the assembler ("the instruction NOP", "the assembler
// directive RES", "the assembler name A", "a name the compiler uses"), or
// "" when the program may use it. Letter case does not matter, as the
// assembler ignores it.
std::string AssemblerNameClash(const std::string& name);
