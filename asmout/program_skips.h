// Skips among the lines of CodeList. A skip (btfsc, cpfseq, decfsz, ...,
// or a jump over the next instruction) guards exactly the one instruction
// after it: nothing may be inserted between the two, and neither may be
// dropped or split. The lines between them that hold no instruction
// (comments, markers, LIST, a label alone) are looked through.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The line's instruction is a skip: a skip opcode (after a label in column
// 1 or not), or a jump to `$ + 4`, the next instruction but one.
bool IsSkipLine(std::string_view line);
// The line holds no instruction: blank, a comment or marker, LIST, or a
// label alone.
bool HoldsNoInstruction(std::string_view line);
// The line before `at` that holds an instruction is a skip.
bool FollowsSkip(const std::vector<std::string>& lines, size_t at);
// A skip line that reads its register through BSR: a register outside the
// access bank, a banked access operand, or a register it cannot place.
bool SkipReadsBankedRam(std::string_view line);

// After a line of the program's own inline assembly (an ASM# opcode, an `@`
// line, a line of an ASM block): when the last line written is a skip, the
// bank selection learns of it, so that a movlb the next statement needs
// goes before the skip.
void NoteProgramSkip();
// The last instruction written is a skip, or only lines without an
// instruction follow it: the next instruction is the one it guards.
bool AfterSkip();
