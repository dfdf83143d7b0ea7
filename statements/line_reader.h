// The one reader of a statement line: every statement, and every line of a
// DF, ADF or CONFIG block and every ASM or ENDASM line, is split here into
// its labels, its word, its operands and what ends it (a `:` before the
// next statement, a comment, the line's end), blanks and TABs alike. So a
// comment, a separator or a statement's extra text means the same
// wherever it stands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct StatementParts {
    std::vector<std::string> labels;  // upper case, each written before a `:`
    // The statement word, upper case: "S_ASM" after `@`, "REM" for a comment
    // after labels; empty when the statement starts with no word.
    std::string word;
    uint32_t wordAt = 0;       // where the word (or the statement's text) starts
    uint32_t operandsAt = 0;   // the first operand character
    uint32_t operandsEnd = 0;  // one past the last; blanks before the end dropped
    uint32_t end = 0;          // the `:`, `'` or `;` after the statement, or the line's end

    // Nothing but a comment, or nothing at all, follows the labels.
    bool Empty() const { return word.empty() && operandsAt == operandsEnd; }
    bool IsComment() const { return word == "REM" || word == "REMARK"; }
};

// The statement of the current line that starts at `start`.
StatementParts ReadStatementParts(uint32_t start);
// Nothing but comments follows a statement that ends at `end`: its end is
// the line's, a comment, or a `:` before nothing but a comment.
bool OnlyCommentFrom(uint32_t end);
// A block's first line (ASM, DF, ADF, CONFIG) holds its word and comments
// only: text or a statement after it would be lost, as the block's lines
// follow. Reported at the line; the block is read all the same.
void RefuseTextAfterBlockWord(const std::string& word);
// The text of the current line from `at` to `end`, letters as written.
std::string LineTextBetween(uint32_t at, uint32_t end);
