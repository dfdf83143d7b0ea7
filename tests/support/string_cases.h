// Cases of the string and program-memory opcodes in a RamProgram
// (support/ram_image.h): each case's lines write a string into fresh RAM,
// or compare strings and record which way the jumps on the result went,
// and the case puts what it should leave into the program's model.
#pragma once
#include "support/ram_image.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A string with its terminator.
std::string Terminated(const std::string& text);
// An inline `db` line of the bytes.
std::string DataLine(const std::vector<uint8_t>& bytes);

class StringCases {
public:
    // Fresh destinations are handed out from `firstPlace` up, the bytes
    // that record the jumps from `firstResult` up.
    explicit StringCases(RamProgram& p, uint32_t firstPlace = 0x100, uint32_t firstResult = 0xF00)
        : p_(p), next_(firstPlace), nextResult_(firstResult) {}

    // Fresh RAM for `size` bytes, with a byte of the pattern after it.
    uint32_t Place(size_t size);

    // A RAM string made by ASSIGN#CS from the label (or, without one, by
    // ASSIGNCHAR#CS of its one character).
    void RamString(const std::string& name, const char* label, const std::string& text);
    uint32_t RamAddress(const std::string& name) const { return ramStrings_.at(name); }
    // The line that points FSR1 at the RAM string.
    std::string Source(const std::string& name) const { return "LOAD#EA 1, " + std::to_string(RamAddress(name)); }

    // The lines write `written` from a fresh destination at FSR0; FSR0 must
    // then stand on the terminator, or past the last byte of an open string.
    void Writes(const std::string& what, const std::vector<std::string>& lines, const std::string& written);

    // The lines compare; both jumps on the result are taken or not as
    // `equal` says, each recorded in a byte of its own.
    void Compares(const std::string& what, const std::vector<std::string>& lines, bool equal);

private:
    RamProgram& p_;
    uint32_t next_;
    uint32_t nextResult_;
    int labels_ = 0;
    std::map<std::string, uint32_t> ramStrings_;
};
