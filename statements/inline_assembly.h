// The user's own assembler text: `@` lines and ASM ... ENDASM blocks.
#pragma once
#include <cstdint>

void CompileAsmLine();
// Reads the block's lines itself, from the ASM statement's line on.
void CompileAsmBlock(int32_t lineNumber);
