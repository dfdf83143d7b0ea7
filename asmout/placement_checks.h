// Where the assembler placed the program, checked once the last assembly
// has run: every byte of the image within the part's program memory, and
// every label that a statement takes in 16 bits to read program memory
// below 64 KB. The assembler places both without a word, and the byte
// count of the size check cannot tell where the bytes lie.
#pragma once

// Records an error for each fault, at the program line that placed or
// read the bytes where the listing tells it.
void CheckPlacement();
