// Jumps the program writes relative to their own address (`bra $ - 4`,
// `goto $ + 8`) count the instructions between as the program wrote them.
// Code of kvc's own there (a bank select an inline instruction needs, a
// statement) would move the target; so would lines whose size kvc cannot
// tell (a macro call, data, conditional assembly, a jump kvc sizes later).
// Such a jump is refused at its line. Followed in pass 4, as the lines are
// written.
#pragma once
#include <cstddef>

// kvc wrote an instruction of its own after the program's last ones;
// `beforeSkips`: it went in before the skips written last, which stay the
// program's.
void NoteKvcInstruction(bool beforeSkips);
// The program's own lines from CodeList's `firstLine` on (an inline line,
// an ASM# opcode), after any bank select kvc wrote for them.
void NoteProgramLines(size_t firstLine);
// Program instructions or jumps are followed: kvc's code after them
// counts.
bool FollowsProgramInstructions();
// A forward jump of the program's relative to `$` lands beyond the end of
// CodeList: what is written now may be jumped over.
bool JumpsOverPending();
// Pass 4 starts: nothing is followed yet.
void ForgetRelativeJumps();
