// Process-wide state of statement compilation.
#pragma once
#include <cstdint>
#include <set>
#include <string>

constexpr int kEeDataSize = 1024;

// The IF statement being compiled: the condition scanner's look-ahead and
// what it has read. Set up anew by every IF statement.
struct ConditionState {
    char CondLook = 0;
    std::string CondToken;
    char CondSign = ' ';                // '-' when the last number read began with '-'
    std::string CondOperandText[2];     // left and right operand as written
    uint8_t CondOperandIndex = 1;       // the slot (1 or 2) the next operand goes to
    std::string CondTypeLetter[2];      // B, W, D, F, T or C; empty for no letter
    std::string CondOperator;           // E, NE, G, L, GE or LE
    std::string ConditionCode;          // CondOperator + both type letters
    int32_t CondLineNumber = 0;         // the line number its errors print
};

struct StatementState {
    std::string StatementKeyword;  // first word of the current statement
    uint8_t LabelOnly = 0;         // a label with no statement after it
    // The first two operands of a multi-operand opcode (assembler texts);
    // the last one stays in CurrentOperand.
    std::string Operand1;
    std::string Operand2;

    uint8_t HasStringTable = 0;
    uint8_t EeData[kEeDataSize] = {};
    uint32_t EeDataCount = 0;
    uint8_t EeDataUsed = 0;
    uint8_t BootloaderOn = 1;
    uint8_t AccessUpper64K = 0;
    uint8_t XtalActualSeen = 0;
    uint8_t ConfigSeen = 0;
    uint8_t WatchdogOn = 0;
    // The CONFIG settings leave the watchdog running. A fact of the whole
    // program: learned in pass 3, it holds from the start of pass 4.
    uint8_t WatchdogConfigured = 0;
    // The watchdog was on at some delay statement: the library's delay
    // loops must clear it, whatever the WATCHDOG switch says at the end.
    uint8_t WatchdogOnAtDelay = 0;
    // The labels (upper case) that inline code jumps to or calls: reached
    // with whatever bank the inline code selected. Learned in pass 3, it
    // holds from the start of pass 4, where labels before the jump need it.
    std::set<std::string> InlineJumpTargets;
    uint8_t HighIntHandlerUsed = 0;
    uint8_t LowIntHandlerUsed = 0;
    std::string HighIntHandlerName;
    std::string LowIntHandlerName;

    // Generated-label counters, set back to 1 before every pass.
    int32_t GlobalLabelCounter = 1;
    std::string GlobalLabelText;  // the last QMGLB label made
    int32_t CompareLabelCounter = 1;
    int32_t LabelCounter = 1;
    int32_t StringLabelCounter = 1;

    ConditionState Cond;
};

extern StatementState Stmt;
