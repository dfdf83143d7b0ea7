// The signed opcodes as rows (ADD#SIGNED_0808_16: the word, the widths of
// its operands and destination, the shape that writes its code), which the
// statement compiler's dispatch table enters as they are. The rows of the
// arithmetic are here; those of the comparisons, whose code is written as
// compare-script rules, in statements/compare_signed.cpp. And the
// conversions between signed integers and FLOAT.
#pragma once
#include <span>
#include <string>
#include <string_view>

// An opcode's operand form, as its word names it ("0808_16", "CV16_32"):
// the widths in bytes of the left and right operands (0 for a constant)
// and of the destination (0 for a comparison, which has a label instead).
struct SignedForm {
    int left = 0, right = 0, dest = 0;
};

// The type letter of a width, as the integer and comparison codes write it.
constexpr char TypeLetter(int width) { return width == 0 ? 'C' : width == 1 ? 'B' : width == 2 ? 'W' : 'D'; }

// The texts of one signed opcode: left, right and destination (or label),
// and its form.
struct SignedOperands {
    std::string A, B, D;
    SignedForm form{};
};
using SignedShape = void (*)(const SignedOperands&);

// A shape that `writesFirst` writes bytes of the destination before it has
// read every operand byte, even where the destination starts at the
// operand's address.
struct SignedOpcode {
    std::string_view word;
    SignedForm form;
    SignedShape shape;
    bool writesFirst = false;
};

// The rows of each family.
std::span<const SignedOpcode> SignedAdditionRows();
std::span<const SignedOpcode> SignedSubtractionRows();
std::span<const SignedOpcode> SignedMultiplicationRows();
std::span<const SignedOpcode> SignedDivisionRows();

// Compiles one opcode of a row with the operand texts as the statement
// compiler passes them. A byte operand that is the register WREG itself is
// first stored into QM_SV6 and read there, since every shape loads W before
// it reads its operands. Where the destination overlaps a variable operand
// at another address (or at any, for a shape that writes first), the shape
// works into a scratch register, QM_SV6 (QM_SV3 while QM_SV6 holds W's
// copy), which is then copied into the destination.
void RunSigned(const SignedOpcode& opcode, const std::string& left, const std::string& right,
               const std::string& dest);

// Source (resolved) and destination (as written).
void SignedToReal_08(const std::string& source, const std::string& destination);
void SignedToReal_16(const std::string& source, const std::string& destination);
void SignedToReal_32(const std::string& source, const std::string& destination);
void RealToSigned_08(const std::string& source, const std::string& destination);
void RealToSigned_16(const std::string& source, const std::string& destination);
void RealToSigned_32(const std::string& source, const std::string& destination);
