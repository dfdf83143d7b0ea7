// The code of an assembler listing, decoded: each instruction with its
// address, size, source line and what it does to control flow and to the
// bank select register. The bank checker follows BSR through it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class Flow : uint8_t {
    Next,      // falls through
    Skip,      // falls through, or skips the next instruction
    Jump,      // to target only
    CondJump,  // to target, or falls through
    Call,      // to target, then on after the routine returns
    Return,    // return, retfie, retlw
    Stop,      // reset, or a write to PCL: the path is not followed
};

enum class BsrWrite : uint8_t { None, Set, Unknown };

struct ListedInstruction {
    uint32_t address = 0;
    uint32_t size = 2;  // bytes
    int listingLine = 0;
    std::string source;
    std::vector<uint16_t> words;  // the object code

    Flow flow = Flow::Next;
    std::optional<uint32_t> target;  // jumps and calls, when resolved
    std::string targetText;          // as written, for placeholders

    BsrWrite bsrWrite = BsrWrite::None;
    uint32_t bsrValue = 0;  // with BsrWrite::Set
    bool isMovlb = false;

    bool banked = false;      // the access bit selects BSR
    uint8_t fileLow = 0;      // the 8-bit file address of a banked access
    std::string operand;      // the register operand as written
};

struct ListedProgram {
    std::vector<ListedInstruction> code;  // in address order
    std::vector<uint32_t> labels;         // addresses of code labels
    struct LabelLine {
        int listingLine = 0;
        std::string source;
    };
    std::map<uint32_t, LabelLine> labelLines;  // the first label line at each address
    std::map<std::string, uint32_t> symbols;  // upper-case names
    int radix = 16;

    // A number in the source's notation, a symbol, or terms joined by + or -.
    std::optional<uint32_t> Evaluate(const std::string& text) const;
    const ListedInstruction* At(uint32_t address) const;
    // The first instruction whose source text is exactly `source`.
    const ListedInstruction* WithSource(const std::string& source) const;
};

// Throws std::runtime_error when the file cannot be read.
ListedProgram ReadListedProgram(const std::string& listingPath);
