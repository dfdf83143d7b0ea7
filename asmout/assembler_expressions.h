// The assembler's (gpasm's) numbers and expressions as the program writes
// them in its own assembly: kvc reads an operand the way the assembler will,
// or not at all. An operand kvc cannot read leaves it knowing nothing of the
// address, bank or distance it names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One symbol name and nothing else, as the assembler reads a name: a
// letter, '_' or '?', then those, digits and '.'.
bool IsAssemblerSymbol(std::string_view text);

// A number in any notation the assembler takes under RADIX DEC, the whole
// text and nothing else: 832, .832, d'832', D'832', 832d, 0x340, h'340',
// H'0340', 340h, b'1101000000', 1101000000b, o'1500', q'1500', 1500o, 1500q,
// a character 'c' or a'c'.
bool ReadAssemblerNumber(std::string_view text, int64_t& value);

// An expression's value: a number plus a multiple of `$`, the address of the
// instruction it stands in. `$ + 6` is {6, 1}; `$ + (2*3)` and `6 + $` too.
struct AssemblerValue {
    int64_t number = 0;
    int64_t dollars = 0;
};

// The value of a symbol the assembler will know, false for one kvc does not.
using SymbolValueReader = bool (*)(const std::string& name, int64_t& value);

// The whole text as one expression: numbers, symbols (through `symbols`, or
// none when it is null), `$`, + - * / and brackets, unary - and +, and the
// byte operators low, high and upper (which bind tighter than any other).
// False for text the assembler would read otherwise or that kvc cannot
// value: another operator, a symbol kvc does not know, `$` in a product or
// under a byte operator, a division that is not exact.
bool EvaluateAssemblerExpression(std::string_view text, AssemblerValue& value, SymbolValueReader symbols);

// An expression without `$` whose every symbol kvc knows: an address.
bool AssemblerAddress(std::string_view text, int64_t& value, SymbolValueReader symbols);

// `$` plus a number: the distance in bytes of a jump relative to its own
// address. Symbols are not read: such a target is no counted distance.
bool ReadDollarOffset(const std::string& text, int64_t& offset);
