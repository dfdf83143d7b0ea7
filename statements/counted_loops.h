// The counted loops of the block opcodes: one step (clear a byte, copy a
// byte from RAM or from program memory) repeated over a count in W or in
// PRODH:PRODL. The loops branch by byte offsets, so every register they
// touch lies in the access bank and no movlb can come between their lines.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

enum class BlockStep {
    Clear,        // clrf POSTINC0
    CopyRam,      // POSTINC1 to POSTINC0
    CopyProgram,  // tblrd*+, then TABLAT to POSTINC0
};

// The step repeated W times, the count loaded by the caller (0 gives 256).
void RepeatStepW(BlockStep step);
// The step repeated PRODH:PRODL times (0 does nothing), the count loaded
// from a constant (its high byte through the byte name PRODLH) or from a
// 16-bit variable.
void RepeatStepConst16(BlockStep step, const std::string& count);
void RepeatStepVar16(BlockStep step, const std::string& count);

// A count written as a constant of at most `limit`: its value, or nothing
// after error 1 naming the operand when it is a variable or out of range
// (a loop would run another number of times than written).
std::optional<uint32_t> ConstantCount(const std::string& count, uint32_t limit);
