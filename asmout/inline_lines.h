// The program's own instruction lines (an `@` line, a line of an ASM block,
// the line of an ASM# opcode). kvc moves BSR between statements, so the
// program cannot know which bank is selected: before such a line kvc
// selects the bank of a register it names, and after it kvc follows what
// the line writes into BSR. The line also gets the part's bit names and
// ACCESS/BANKED in the places where they mean a bit or the access bit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An instruction line split into its parts: an optional label in column
// 1, the mnemonic, and the operands up to the comment. A word in column 1
// is a label when it ends in `:` or is no instruction or directive of the
// assembler's: a block line may start with its mnemonic.
struct InlineInstruction {
    struct Span {
        size_t at = 0, size = 0;  // in the line's text, blanks around excluded
    };
    Span label;            // its `:` excluded; size 0 for none
    std::string mnemonic;  // upper case
    std::vector<Span> operands;
    std::string Operand(std::string_view text, size_t i) const;
};

// False for a line that holds no instruction word (blank, a comment, a
// label alone); the label is read all the same.
bool ReadInlineInstruction(std::string_view text, InlineInstruction& out);
// The instruction word that ReadInlineInstruction reads, as written; empty
// when it reads none. Neither the word nor the operands are copied.
std::string_view InstructionWord(std::string_view text);

// The word in column 1 is a name that the word after it defines: EQU, SET,
// MACRO or an assignment (`i = 2`, `i += 1`).
bool DefinesName(std::string_view line);
// The label in column 1 that names an address of code; empty for none and
// for a name that EQU, SET, MACRO or an assignment (`i = 2`) defines.
std::string_view CodeLabel(std::string_view line);

// The address an operand names, read as the assembler reads it: numbers
// in any notation, symbols kvc knows, and expressions of them (`CNT+1`,
// `h'340'`, `1+XW`, `low T3`). False for anything else, such as the
// program's own symbols (EQU, CBLOCK, macro parameters, #define aliases).
bool OperandAddress(const std::string& text, uint32_t& address);

// The line's instruction reaches its file register through BSR: with a
// banked access operand (1, BANKED, or a word kvc cannot read), or
// without one at an address outside the access bank or one kvc cannot
// place. False for a line without a file register.
bool ReachesThroughBsr(const std::string& text);

// The line as it goes out: a bit name of the part in the bit place of a
// bit instruction becomes its number (a constant of the program of that
// name wins), ACCESS and BANKED in the access place become 0 and 1, FAST
// of a return or call becomes 1. A
// label in column 1 leaves the bank unknown. Then, in pass 4, the bank of a
// banked register that the line names is selected first (after the label,
// which then goes on a line of its own).
std::string PrepareInlineLine(const std::string& text);

// After the line is written: a movlb or BANKSEL sets the bank kvc knows,
// unless a skip or a relative jump may pass it by; any other write into
// BSR, or through an FSR, makes it unknown.
void FollowInlineLine(const std::string& text);
