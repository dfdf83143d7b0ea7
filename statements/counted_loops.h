// The counted loops of the block opcodes: one step (clear a byte, copy a
// byte from RAM or from program memory) repeated over a count in W or in
// PRODH:PRODL. The loops branch by byte offsets, so every register they
// touch lies in the access bank and no movlb can come between their lines.
#pragma once
#include <string>

enum class BlockStep {
    Clear,        // clrf POSTINC0
    CopyRam,      // POSTINC1 to POSTINC0
    CopyProgram,  // tblrd*+, then TABLAT to POSTINC0
};

// The step repeated W times, the count loaded by the caller (0 gives 256).
void EmitCountedLoopW(BlockStep step);

// A 16-bit count into PRODH:PRODL: a constant (its high byte through the
// byte name PRODLH), or a variable and its H byte.
void LoadCountConst16(const std::string& count);
void LoadCountVar16(const std::string& count);
// The step repeated PRODH:PRODL times (0 does nothing).
void EmitCountedLoop16(BlockStep step);
