// Readers of two or three comma-separated operands: the first ones go to
// Operand1 and Operand2, the last stays in CurrentOperand; the literal of
// an operand that goes to the assembler as written; and the check of an
// operand that must be an integer constant.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// False after an error (a missing operand or comma, an operand the resolver
// reported).
bool ReadTwoOperands();
bool ReadThreeOperands();

// An operand for the assembler, a lone number or an expression: every
// number in it, in any of the compiler's notations (the assembler reads
// neither `$` nor `%`), as decimal text, an unreadable one reported; names,
// operators, brackets and inner blanks as written.
std::string AssemblerLiteral(const std::string& operand);

// Where the assembler operand that starts at `from` ends: at the next `,`
// outside quotes (`h'2C'`, `','`) and brackets, at a `;` comment, or at
// the end of what the statement may read.
uint32_t AssemblerOperandEnd(uint32_t from);

// A name in an operand read whole by the assembler-expression reader: an
// integer constant gives its value, a variable or register its address;
// a label, a bit or an unknown name gives nothing kvc can value.
bool ProgramSymbolValue(const std::string& name, int64_t& value);

// The two messages of an operand that must be an integer constant.
struct ConstantKind {
    const char* expected;    // before the operand, when it is none
    const char* outOfRange;  // before the operand, when it does not fit
};
inline constexpr ConstantKind kCountKind{"Constant count expected: ", "Count out of range: "};
inline constexpr ConstantKind kConstantKind{"Integer constant expected: ", "Constant out of range: "};

// An operand (resolved) that an opcode takes as an integer constant from
// `low` to `high`: its value; or nothing, after error 1 naming it, when it
// is a variable, a register, a label or a real (whose address or 0 would
// stand for it) or lies outside (it would be cut to the width).
std::optional<int64_t> ConstantOperand(const std::string& operand, int64_t low, int64_t high,
                                       const ConstantKind& kind);
