// The comparison generators: the code of one condition code, which jumps
// to the label when the relation holds and falls through otherwise.
// Relations are E, NE, G, L, GE and LE; type letters B (byte), W (word),
// D (32-bit), T (bit), C (constant) and F (FLOAT). Every variable is
// unsigned, and a constant is the number written: the comparisons are those
// of the numbers the operands stand for. The signed rows at the end read
// their operands as two's-complement values instead.
//
// Each generator is a row of a rule table (compare_*.cpp): the condition
// code, the case it covers (the constant's value or bytes, the code form
// chosen by RelativeBranchMode, a WREG operand) and the lines it writes as
// a script (compare_script.h). Codes without rows of their own are compiled
// as the mirrored code with the operands exchanged (a < b as b > a).
#pragma once
#include <cstdint>
#include <span>
#include <string>

struct CompareOperands {
    std::string left;      // assembler text: a variable, a bit's register, a constant
    uint8_t leftBit = 0;   // for a bit operand
    std::string right;
    uint8_t rightBit = 0;
    std::string label;     // the jump target
};

// The code form of a rule: both, or only one value of RelativeBranchMode.
enum class CodeForm : uint8_t { Both, Relative0, Relative1 };
enum class LocalLabel : uint8_t { Long, Short };

struct CompareRule {
    const char* codes;   // a condition code, or several separated by '/'
    const char* when;    // the case: blank-separated tests (see compare_dispatch.cpp)
    const char* script;  // the lines; "=CODE" compiles CODE with the operands exchanged
    LocalLabel labelForm = LocalLabel::Long;
};

// The rule tables of the relations.
std::span<const CompareRule> EqualityRules();
std::span<const CompareRule> GreaterOrEqualRules();
std::span<const CompareRule> GreaterRules();

// Compiles one condition code (relation and two letters). A comparison
// with a FLOAT operand goes to CompileFloatComparison (float_comparisons.h).
void CondJump(const std::string& code, const CompareOperands& operands);

// The rule table of the signed comparisons (compare_signed.cpp): the codes
// LE, GE, L and G over B, W, D and C with the operands read as
// two's-complement values, K the constant read so at the variable's width;
// the rows of relative branch mode test `m1`, as the unsigned ones do.
std::span<const CompareRule> SignedRules();

// The signed comparison opcodes (LESSE#SIGNED_0808 ...) as rows of the
// signed family.
struct SignedOpcode;
std::span<const SignedOpcode> SignedComparisonRows();

// Compiles one signed condition code by its row, or by the row of the
// mirrored code with the operands exchanged.
void SignedCondJump(const std::string& code, const CompareOperands& operands, int64_t K);
