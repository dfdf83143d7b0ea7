// Process-wide state of statement compilation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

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
    // The first two operands of a multi-operand opcode (assembler texts);
    // the last one stays in CurrentOperand.
    std::string Operand1;
    std::string Operand2;

    // The labels (upper case) that inline code jumps to or calls: reached
    // with whatever bank the inline code selected. Learned in pass 3, it
    // holds from the start of pass 4, where labels before the jump need it.
    std::set<std::string> InlineJumpTargets;
    // The labels (upper case) that inline text defines in column 1, learned
    // in pass 3 likewise.
    std::set<std::string> InlineLabels;
    // Inline code returns somewhere (a subroutine may return with any bank
    // selected); learned in pass 3 likewise.
    uint8_t InlineReturns = 0;

    // No statement has run since an interrupt handler's label: the code so
    // far holds the interrupted code's BSR.
    uint8_t AtHandlerEntry = 0;
    // The last instruction of the program's inline code is a skip, and only
    // lines that write nothing have come since: the next statement's first
    // instruction is the one the skip guards. Kept in every pass, so that
    // what a guarded GOTO or RETURN implies is learned in pass 3.
    uint8_t ProgramSkipPending = 0;
    // Inline lines are inside a CBLOCK, which writes nothing where it
    // stands; the bank selected before it.
    uint8_t InInlineBlock = 0;
    uint32_t BankBeforeInlineBlock = 0;
    // The top of a WHILE's body or a macro's: the instruction before it when
    // it runs is not the line before it (the body's own end, on a loop's next
    // pass; what comes before the macro's call). Followed from its first line
    // in CodeList up to the first instruction there that is no skip.
    struct BodyTop {
        size_t firstLine = 0;
        uint32_t programLines = 0;  // the program's own instructions written there
        uint8_t started = 0;        // an instruction that is no skip has come
        uint8_t kvcCode = 0;        // kvc wrote code of its own there
        std::string macro;          // the macro's name (upper case)
    };
    // What inline lines have opened, innermost last: conditional assembly
    // (IF, WHILE) and a macro's definition. ProgramSkipPending and the bank
    // where it opened, and at the end of its first branch when it has an
    // ELSE.
    enum class RegionKind : uint8_t { Condition, Loop, Macro };
    struct InlineRegion {
        RegionKind kind = RegionKind::Condition;
        uint8_t pendingAtOpen = 0;
        uint8_t pendingBeforeElse = 0;
        uint8_t hasElse = 0;
        uint32_t bankAtOpen = 0;
        uint32_t bankBeforeElse = 0;
        BodyTop top;  // for a loop or a macro
    };
    std::vector<InlineRegion> InlineRegions;
    // The label ADDROF#LABEL_R24 pointed the whole table pointer at, until
    // another table pointer load or a label: a string of the small code
    // model read from there reads the low 64 KB.
    std::string TablePointerLabel;
    // The macros whose body starts with code kvc wrote: no skip may stand
    // before their call.
    std::set<std::string> MacrosWithKvcCodeAtTop;

    // The open CONST block: its (0-based) line, and the bank the code
    // around it had selected when it opened.
    int32_t ConstBlockLine = 0;
    uint32_t BankBeforeConst = 0;

    ConditionState Cond;
};

extern StatementState Stmt;
