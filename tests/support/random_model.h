// The reference model of the random whole-program test: what a statement
// does to RAM, worked out from the language's rules alone (every integer
// unsigned, arithmetic on the operands zero-extended to 32 bits, the result
// cut to the destination; floats by the float model). It never asks the
// compiler how it would fold or compute anything.
#pragma once
#include "support/float_model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// RAM from address 0 up to the end of general-purpose RAM of the largest
// part the test compiles for (a program's part may end earlier), as far as
// the model knows it. Of a FLOAT zero only the exponent byte is
// known: the routines and the shortcuts for a power of two leave the sign
// and mantissa bits of a zero as they come, and every such value reads as
// zero. A statement that reads an open byte as an integer is left out.
constexpr uint32_t kModelRamEnd = 0x1000;
struct ModelRam {
    std::array<uint8_t, kModelRamEnd> bytes{};
    std::array<bool, kModelRamEnd> open{};
};

// An operand or a destination as the model reads and writes it.
struct ModelOperand {
    enum Kind { Memory, Bit, Constant, FloatConstant } kind = Memory;
    uint32_t address = 0;  // Memory and Bit
    int width = 1;         // bytes of a Memory operand
    bool isFloat = false;  // a Memory operand holding a FLOAT
    int bit = 0;           // of a Bit operand, counted from `address`
    int64_t number = 0;    // a Constant: the number written, negative for a negated literal
    Float4 floating{};     // a FloatConstant

    bool IsNegativeConstant() const { return kind == Constant && number < 0; }
    // A constant with a single bit set: AND with it into a bit tests that bit.
    bool IsSingleBitConstant() const { return kind == Constant && number > 0 && (number & (number - 1)) == 0; }
    // The bytes it covers, [first, end); none for constants.
    uint32_t First() const { return kind == Bit ? address + bit / 8 : address; }
    uint32_t End() const { return kind == Memory ? address + width : kind == Bit ? First() + 1 : address; }
};

// The operand's value: a variable unsigned, a bit 0 or 1, a constant as its
// 32-bit pattern (a negative literal in two's complement, which gives the
// right low bits whatever width the result takes).
uint32_t ReadInteger(const ModelRam& ram, const ModelOperand& o);
// No byte the operand reads is open (of a FLOAT zero, the exponent byte).
bool Known(const ModelRam& ram, const ModelOperand& o);
// The number an operand stands for in a comparison: a constant as written.
int64_t ComparedNumber(const ModelRam& ram, const ModelOperand& o);
Float4 ReadFloat(const ModelRam& ram, const ModelOperand& o);
// An operand beside a FLOAT, or into one, as the float routines take it: an
// integer variable or bit converted unsigned (rounded to 24 bits), an
// integer constant rounded so from the number written, a negated one too.
Float4 AsFloat(const ModelRam& ram, const ModelOperand& o);
// The same, a variable of more than 24 bits rounded only when `round`
// (rounding off truncates it); a constant is converted as written.
Float4 AsFloat(const ModelRam& ram, const ModelOperand& o, bool round);
bool IsFloatOperand(const ModelOperand& o);

// Stores a result: cut to the destination's width, a bit takes bit 0. A
// FLOAT zero leaves its sign and mantissa bytes open.
void WriteInteger(ModelRam& ram, const ModelOperand& destination, uint32_t value);
void WriteFloat(ModelRam& ram, const ModelOperand& destination, const Float4& value);

// a op b in 32 bits for + - * / // & | ^ << >>; nothing where the model
// leaves the result out (a zero divisor: the routines and the folding
// differ there, a documented limit). A shift count is the whole constant,
// or the low byte of a variable; 32 or more shifts every bit out.
std::optional<uint32_t> ModelIntegerOperation(const std::string& op, uint32_t a, uint32_t b);
uint32_t ShiftCountOf(const ModelOperand& count, uint32_t value);

// No byte of [first, first + count) is open.
bool BytesKnown(const ModelRam& ram, uint32_t first, uint32_t count);
// Writes the bytes from `first` on; they become known.
void WriteBytes(ModelRam& ram, uint32_t first, const std::vector<uint8_t>& bytes);
// The zero-terminated string at `at`, terminator left out; nothing when it
// reads an open byte, reaches `ramEnd` or is longer than 24 bytes.
std::optional<std::vector<uint8_t>> ModelRamString(const ModelRam& ram, uint32_t at, uint32_t ramEnd);

// The low `width` bytes of `value` read as a two's-complement number.
int64_t SignedValue(uint32_t value, int width);

// A float stored into an integer `width` bytes wide: truncated toward zero
// as a signed 32-bit value, a DWORD also taking 2^31 up to below 2^32
// whole; nothing beyond (the saturated value is a documented limit).
std::optional<uint32_t> FloatToInteger(const Float4& value, int width);

// a rel b for the six relations of an IF; any integer type, so that exact
// comparisons of scaled numbers can use a wider one.
template <typename Number>
bool ModelRelationHolds(const std::string& relation, Number a, Number b) {
    if (relation == "=") return a == b;
    if (relation == "<>") return a != b;
    if (relation == "<") return a < b;
    if (relation == "<=") return a <= b;
    if (relation == ">") return a > b;
    return a >= b;
}
