// Many small end-to-end cases in few programs: each case writes a result
// variable of its own; the cases go into as many programs as RAM and
// program memory need, each program is compiled with kvc (and so checked by
// the bank checker), run once in gpsim, and every result is read from one
// dump of RAM and compared with the value the test worked out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ResultCase {
    // The case's statements. RESULT names the case's result variable, and
    // ALIAS a variable of `aliasType` at the same address (a byte or word
    // that an opcode reads while it writes the result).
    std::vector<std::string> lines;
    const char* type = "BYTE";  // of the result: BYTE, WORD, DWORD or FLOAT
    uint32_t expected = 0;
    std::string what;  // shown on a mismatch
    const char* aliasType = nullptr;
    // ALIAS lies this many bytes above RESULT's address (below it when
    // negative), so that the two share some bytes at different addresses.
    int aliasOffset = 0;
};

// The variables that every program shares, and where results may lie.
struct CaseLayout {
    std::string df;     // lines of the DF block (may be empty)
    std::string adf;    // lines of the ADF block
    std::string start;  // statements that every program runs first
    // Offsets within the DF block free for results, from dfFree below
    // kDfEnd; none when `banked` is set, so that no variable lies in bank 0
    // (the compiler then uses relative branches).
    uint32_t dfFree = 0;
    bool banked = false;
    // Absolute addresses free for results: [adfFrom, adfTo).
    uint32_t adfFrom = 0x100, adfTo = 0x600;
    // At most this many cases per program (program memory).
    size_t casesPerProgram = 250;
};

// The end of the DF block's offsets in bank 0.
constexpr uint32_t kDfEnd = 0xFF - 25;

// Fails the test for every result that differs from its expected value.
void RunCasePrograms(const CaseLayout& layout, const std::vector<ResultCase>& cases);
