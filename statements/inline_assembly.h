// The user's own assembler text: `@` lines and ASM ... ENDASM blocks.
#pragma once
#include <cstdint>

void CompileAsmLine();
// The ASM statement, with the scan position after the word ASM: reads the
// block's lines itself, from the line after the statement's on.
void CompileAsmBlock(int32_t lineNumber);
