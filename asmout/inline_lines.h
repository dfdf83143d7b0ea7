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

// The address an operand names: a number (decimal, as kvc has the
// assembler read numbers, or 0x hexadecimal), a symbol kvc knows, or
// either plus or minus a number (`CNT+1`). False for anything else, an
// expression of the program's own symbols.
bool OperandAddress(std::string text, uint32_t& address);

// The line's instruction reaches its file register through BSR: with a
// banked access operand (1, BANKED, or a word kvc cannot read), or
// without one at an address outside the access bank or one kvc cannot
// place. False for a line without a file register.
bool ReachesThroughBsr(const std::string& text);

// The line as it goes out: a bit name of the part in the bit place of a
// bit instruction becomes its number (a constant of the program of that
// name wins), ACCESS and BANKED in the access place become 0 and 1. Then,
// in pass 4, the bank of a banked register that the line names is
// selected first.
std::string PrepareInlineLine(const std::string& text);

// After the line is written: a movlb or BANKSEL sets the bank kvc knows,
// any other write into BSR makes it unknown.
void FollowInlineLine(const std::string& text);
