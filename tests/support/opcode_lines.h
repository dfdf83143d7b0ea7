// Exact-line tests of the pointer opcodes (memory moves, bits, strings and
// program-memory reads): the code-generation fixture with the variables
// and register aliases those opcodes use, and a table runner.
#pragma once
#include "platform/text_list.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The code-generation fixture in pass 4, plus: V (word), B (byte), D
// (dword) and S (byte) in the access bank; DB (dword) and R (byte) in bank
// 1; BW, a word from the last byte of bank 1 into bank 2; and the aliases
// of the register pairs that the device reader adds with create_lh
// (PRODLH for PRODH, FSR0LH, FSR1LH, TBLPTRLH).
void PreparePointerOpcodes();

// The same on an extended core whose POSTINC0, POSTINC1 and TABLAT lie
// above 4095, where only movffl reaches them.
void PreparePointerOpcodesAbove4095();

struct OpcodeLinesCase {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> compile;
    TextList lines;
};

// Each case: prepare, compile, then exactly its lines and no error.
void ExpectOpcodeLines(const std::vector<OpcodeLinesCase>& cases);

TextList CatLines(std::initializer_list<TextList> parts);

// The lines of a loop over PRODH:PRODL around `step`, with its two branch
// targets ("$ + 12", "$ - 16").
TextList CountedLoop16Lines(const TextList& step, const std::string& exit, const std::string& back);
