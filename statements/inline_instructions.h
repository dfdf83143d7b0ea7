// Single PIC18 instructions carried as ASM# opcodes. The handlers of the
// instruction groups take the instruction's name in lower case.
#pragma once
#include <string>

void CompileFileDestInstruction(const std::string& mnemonic);
void CompileFileInstruction(const std::string& mnemonic);
// movlb: its bank number.
void CompileBankSelect(const std::string& mnemonic);
void CompileBitInstruction(const std::string& mnemonic);
void CompileLiteralInstruction(const std::string& mnemonic);
void CompileBareInstruction(const std::string& mnemonic);
// The jumps and calls: goto, bra, the conditional branches, bdc, bndc,
// rcall and call.
void CompileBranchInstruction(const std::string& mnemonic);
void CompileTableInstruction(const std::string& mnemonic);
void CompilePseudoInstruction(const std::string& mnemonic);
void CompileLfsr();
void CompileReturnInstruction();
// Notes the label that an inline jump or call names as its target (not
// `L + 2`, `$ + 4` or an address): code after that label starts with an
// unknown bank.
void NoteInlineJumpTarget(const std::string& target);
// The same for a line of inline assembly text, `[label] mnemonic target`.
void NoteInlineJumpLine(const std::string& text);
bool IsInlineJumpTarget(const std::string& label);
// After a line of inline assembly text that calls (`[label] call X`,
// `rcall X`): the bank is unknown, whatever the routine called selects.
void ForgetBankAfterInlineCall(const std::string& text);
// A return by inline code (ASM#RETURN, ASM#RETLW, a return or retlw line),
// which leaves whatever bank the code selected: the program's GOSUBs then
// find the bank unknown after the call.
void NoteInlineReturn();
void NoteInlineReturnLine(const std::string& text);
// The ASM# opcode (lower case) writes a skip: a PIC18 skip or ASM#SKIP,
// ASM#SKPC, ...
bool OpcodeIsSkip(const std::string& mnemonic);
// One instruction line of the program's own: the bank of a banked
// register it names is selected first, the part's bit names and
// ACCESS/BANKED are written as numbers, and its write into BSR is
// followed.
void EmitInlineInstruction(const std::string& text);
// A line of inline assembly text (an `@` line, a line of an ASM block):
// written as EmitInlineInstruction writes it, with what kvc learns from it
// (a skip, a jump's target, a call, a return).
void CompileInlineTextLine(const std::string& text);
// MOVFF and MOVFFL of an inline assembly line: everything after the
// destination goes with the move.
void CompileMovff();
// ASM#MOVFF and ASM#MOVFFL: the move ends at the next statement of the
// line, which is compiled as usual.
void CompileMovffStatement();
