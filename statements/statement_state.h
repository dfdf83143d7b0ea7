// Process-wide state of statement compilation.
#pragma once
#include <cstdint>
#include <string>

constexpr int kEeDataSize = 1024;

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
};

extern StatementState Stmt;
