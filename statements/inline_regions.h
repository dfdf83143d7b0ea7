// The assembler's own structure in inline assembly: conditional assembly
// (IF ... ELSE ... ENDIF), WHILE ... ENDW loops and macro definitions. kvc
// follows them for the bank it may assume and for the skip that guards the
// next instruction, and keeps its own code away from the top of a body that
// a skip elsewhere may guard.
#pragma once
#include <cstddef>
#include <string>

// After a line of inline assembly text, which wrote CodeList's lines from
// `firstLine` on: whether the next statement's first instruction is one
// that a skip guards (Stmt.ProgramSkipPending), and the bank it finds where
// conditional assembly, a WHILE loop, a macro's definition or call or an
// included file stands between.
void FollowInlineFlow(const std::string& text, size_t firstLine);

// Code written from CodeList's `firstLine` on, at the top of the open loop
// and macro bodies: by an inline line or ASM# opcode of the program's own
// (`programLine`), or by a statement. Only a program's single instruction
// is its own; a bank select before it, a statement's code or a call of a
// macro that starts with kvc's code is kvc's. A call of such a macro after
// a skip is refused at its line.
void NoteCodeAtBodyTops(size_t firstLine, bool programLine);
