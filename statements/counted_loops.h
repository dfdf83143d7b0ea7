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

// The step repeated a constant count of 0 to 255 times in W, 0 giving
// 256; a constant count of 0 to 65535 times in PRODH:PRODL (its high byte
// loaded through the byte name PRODLH), 0 doing nothing; or as often as a
// 16-bit variable says. A constant count that is a variable or out of
// range is refused with error 1 naming it, and nothing is written: a loop
// would run another number of times than written.
void RepeatStepConst8(BlockStep step, const std::string& count);
void RepeatStepConst16(BlockStep step, const std::string& count);
void RepeatStepVar16(BlockStep step, const std::string& count);
