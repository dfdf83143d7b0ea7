// Where the assembler placed the program, checked once the last assembly
// has run: every byte of the image within the part's program memory, and
// every label whose address a statement takes in fewer bits (16 to read
// program memory below 64 KB, 8 into a BYTE, ...) within those bits. The
// assembler places both without a word, and the byte count of the size
// check cannot tell where the bytes lie.
#pragma once

// Records an error for each fault, at the program line that placed or
// read the bytes where the listing tells it.
void CheckPlacement();
