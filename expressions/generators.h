// The generator families that the binary-operation dispatcher calls. A
// family serves every type code of its operator: IntAdd is the generator of
// IntAdd_BBA, IntAdd_WCW, ... and FloatAdd that of FloatAdd_BFF, ... Every
// family takes the one operation record below.
#pragma once
#include <cstdint>
#include <string>

// An operand as the generators see it: an assembler name (the low byte of a
// variable; a bit's byte) or a constant's decimal text, and a bit number
// that counts for a T operand only.
struct OperationOperand {
    std::string text;
    uint8_t bit = 0;
};

// One binary operation: the type code (left, right and result letters, each
// of B W D T C F, A for a result left in W), the operands and the
// destination (unused for A).
struct Operation {
    std::string code;
    OperationOperand left;
    OperationOperand right;
    OperationOperand dest;

    char LeftLetter() const { return code[0]; }
    char RightLetter() const { return code[1]; }
    char ResultLetter() const { return code[2]; }
};

using Generator = void (*)(const Operation&);

// Integer families: the 125 codes without F.
void IntAdd(const Operation& op);
void IntSub(const Operation& op);
void IntDiv(const Operation& op);
void IntMod(const Operation& op);
void IntMul(const Operation& op);
void IntAnd(const Operation& op);
void IntOr(const Operation& op);
void IntXor(const Operation& op);
void IntShl(const Operation& op);
void IntShr(const Operation& op);

// Float families: the codes with an F operand or an F result.
void FloatAdd(const Operation& op);
void FloatSub(const Operation& op);
void FloatDiv(const Operation& op);
void FloatMul(const Operation& op);
void FloatMod(const Operation& op);
void FloatAnd(const Operation& op);
void FloatOr(const Operation& op);
void FloatXor(const Operation& op);
void FloatShl(const Operation& op);
void FloatShr(const Operation& op);

// "<family>_<code> not supported" with the operation's texts: the answer
// of a family to a code that none of its routes serves.
void ReportUnsupportedCode(const char* family, const Operation& op);
