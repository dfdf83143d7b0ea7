// Process-wide state of expression compilation.
#pragma once
#include <cstdint>
#include <string>

// One operand of a binary operation: for a variable the assembler name of
// its low byte, for a constant its text (signed decimal, or a real literal);
// the type code (ExprKind); the bit number of a bit operand.
struct ExprOperand {
    std::string Text;
    int32_t Kind = 0;
    int32_t BitNumber = 0;
};

struct ExpressionState {
    // The reader's look-ahead: the character at LinePos - 1 after every
    // ExprGetChar.
    char ExprLook = 0;
    char ExprUnaryPrefix = ' ';  // '-', '~' or a blank, of the factor being read
    int32_t TermCount = 0;       // the term counter's running count
    uint8_t VarptrSeen = 0;      // the term counter met VARPTR

    // The parser's operand records of the operation being compiled.
    ExprOperand ExprCurrent;  // the operand read last
    ExprOperand ExprLeft;
    ExprOperand ExprRight;
    ExprOperand ExprResult;      // Kind and BitNumber from the target
    std::string ExprTargetName;  // the target's assembler name
    // The kind letters of the three records, and the type code made of them
    // (left, right, result), which the dispatcher may fold to 'C' letters.
    std::string ExprLeftLetter;
    std::string ExprRightLetter;
    std::string ExprResultLetter;
    std::string ExprTypeCode;
    int32_t ExprOperator = 0;  // 0 + 1 - 2 / 3 // 4 * 7 & 8 | 9 ^ 10 << 11 >>
    // Binary operations read in the current expression: every operation
    // writes the target, so an expression may hold only one.
    int32_t OperationsRead = 0;
    uint8_t ExpressionRefused = 0;  // reported once; nothing is dispatched
};

extern ExpressionState Expr;

// Operator numbers of ExprOperator.
enum ExprOperatorNumber : int32_t {
    OpAdd = 0,
    OpSub = 1,
    OpDiv = 2,
    OpMod = 3,
    OpMul = 4,
    OpAnd = 7,
    OpOr = 8,
    OpXor = 9,
    OpShl = 10,
    OpShr = 11,
};
