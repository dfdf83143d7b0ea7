// What the assembler writes for a line of assembly where the line stands,
// told by the line's instruction or directive word: gputils' PIC18
// instructions and pseudo-instructions and its directives. A skip guards
// the next instruction the assembler writes, whatever lines stand between,
// so kvc must know the lines that write nothing and those that may write
// any number of instructions, none included.
#pragma once
#include <cstdint>
#include <string_view>

enum class WordKind : uint8_t {
    Instruction,  // one instruction, or data words: a skip skips the first
    Skip,         // an instruction that skips the next one
    Nothing,      // a directive that writes nothing where it stands
    Uncounted,    // any number of instructions: a macro, #include, ORG, RES, FILL
    CondOpen,     // IF, IFDEF, IFNDEF: the lines up to ELSE or ENDIF may be left out
    LoopOpen,     // WHILE: the lines up to ENDW may be left out or repeated
    CondElse,     // ELSE
    CondEnd,      // ENDIF, ENDW
    BlockOpen,    // CBLOCK, MACRO: the lines up to the block's end write nothing here
    BlockEnd,     // ENDC, ENDM
};

// The kind of an instruction or directive word, in any case. An
// assembler variable's assignment (`i = 2`, `i += 1`, `i++`) writes
// nothing. Any other word is Uncounted: the assembler takes it for a macro.
WordKind KindOfWord(std::string_view word);

// The word is one of the assembler's own (an instruction or a directive):
// in column 1 it is read as such, not as a label.
bool IsAssemblerWord(std::string_view word);
