// Skips among the lines of CodeList. A skip (btfsc, cpfseq, decfsz, ...,
// skpz, or a jump over the next instruction) guards exactly the next
// instruction the assembler writes: nothing may be inserted between the
// two, and neither may be dropped or split. The lines between them that
// write nothing (comments, markers, a label alone, directives such as
// LIST, EQU or #define, a CBLOCK or a macro's definition) are looked
// through; after a line that may write any number of instructions (a
// macro, #include, conditional assembly, ORG, RES, FILL) kvc cannot tell
// which instruction the skip guards.
#pragma once
#include "asmout/assembly_words.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a line writes where it stands, for the skip before it: the kind of
// its instruction or directive word, Nothing for a line without one.
WordKind KindOfLine(std::string_view line);

// The line's instruction is a skip: a skip opcode (after a label in column
// 1 or not), or a jump to `$ + 4`, the next instruction but one.
bool IsSkipLine(std::string_view line);
// A label stands in column 1 of a line that writes nothing (a name that
// EQU, SET or MACRO defines is none).
bool HoldsLabelAlone(std::string_view line);

// Which instruction the lines before `at` leave the assembler's next one
// to be.
enum class SkipGuard : uint8_t {
    None,     // an ordinary instruction, or none at all
    Guarded,  // one that the skip at `skip` guards
    Unknown,  // perhaps one that a skip guards: lines kvc cannot count stand between
};
struct SkipGuardAt {
    SkipGuard guard = SkipGuard::None;
    size_t skip = 0;  // the guarding skip's index, for Guarded
};
// Only the lines from `from` on are looked at (a loop's body, for the
// skip that may end it).
SkipGuardAt GuardBefore(const std::vector<std::string>& lines, size_t at, size_t from = 0);
// GuardBefore is Guarded or Unknown: an instruction at `at` may be one a
// skip guards.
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
// instruction follow it, or lines kvc cannot count: the next instruction
// may be one it guards.
bool AfterSkip();
// In pass 4: kvc cannot tell whether a skip guards the next instruction
// written at the end of CodeList (GuardBefore is Unknown), where it may
// write no code of its own.
bool AfterUncountedSkip();
// Lines from CodeList's `first` on may write code.
bool WritesCodeFrom(size_t first);
// The lines from CodeList's `first` on that write instructions where they
// stand (one, a skip, or any number: a macro call, an included file).
std::vector<size_t> InstructionLinesFrom(size_t first);
// kvc's own code (`what`: "A bank switch", "This statement's code") would
// come after such a skip: refused, saying what to write instead.
void ReportAfterUncountedSkip(const std::string& what);
