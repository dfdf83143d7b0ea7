// Programs of many independent assignment cases, each run once in gpsim:
// every variable is declared at an address the test chooses (anywhere in
// the 18F4520's RAM above the system variables, so the test decides which
// bank each byte lands in), the cases follow one another, and one dump of
// RAM after the run gives all their results.
#pragma once
#include "support/float_model.h"
#include "support/simulator.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

using AddressRange = std::pair<uint32_t, uint32_t>;  // [first, end)

struct CaseProgram {
    // The system variables QM_SV0 to QM_SV7 take the first 25 bytes.
    static constexpr uint32_t kFirstFree = 25, kRamEnd = 0x600;

    std::string declarations, code;
    std::vector<AddressRange> declared;  // the bytes each declaration covers
    // The part, the end of its RAM (the block read back after the run) and
    // its companion file.
    std::string device = "18F4520";
    uint32_t ramEnd = kRamEnd;
    std::string companion = kDefaultCompanion;
    std::string config;  // a CONFIG block's lines, CONFIG to ENDCONFIG, or ""
    std::string data;    // lines after the program's end: program-memory data, CONST blocks and ORG lines
    std::string simulatedAs;  // the gpsim processor it runs on, when not its own
    // The variables in a DF block (offsets from address 25) rather than an
    // ADF block (addresses).
    bool relative = false;

    // A BYTE, WORD, DWORD or FLOAT at `address`; names may share addresses.
    void Declare(const std::string& name, const char* type, uint32_t address);
    // The same, given `value` at the program's start.
    void Set(const std::string& name, const char* type, uint32_t address, uint32_t value);
    // A FLOAT given its four bytes, any exponent included, through a DWORD
    // of the name followed by D at its address.
    void SetFloat(const std::string& name, uint32_t address, const Float4& value);
    void Line(const std::string& line) { code += line + "\n"; }
    // The program: the part, the CONFIG block, the declarations, START,
    // the lines, DONE, the data.
    std::string Text() const;
};

// Compiles the program with kvc (through the bank checker), runs it to DONE
// and returns RAM from address 0 up to its ramEnd. A program that does not compile or
// stop fails the test and gives no bytes.
std::vector<uint8_t> RunCaseProgram(KvcWorkspace& ws, const CaseProgram& program);

// One assignment whose target, named TARGET in its texts (a FLOAT target
// also TARGETD, a DWORD at its address), must hold `expected` afterwards,
// and the status byte QM_SV7, set to the rounding bit 64 just before the
// statement, `status`.
struct TargetCase {
    std::string init;       // a statement run first, or ""
    std::string statement;
    char result;            // the target's letter: B, T (a bit of a byte), W, D or F
    std::vector<uint8_t> expected;
    uint8_t status = 64;
};

// Runs the cases in as few programs as RAM allows. Each program first
// declares and loads the operands through `pools`, then places each target
// and a status byte after it one after the other in the `free` ranges
// (some thus cross a bank boundary). RAM that no declaration covers must
// still read 0 afterwards: no statement may write beside its target.
// `settings` go into kvc.ini.
void RunTargetCases(const std::vector<TargetCase>& cases, const std::function<void(CaseProgram&)>& pools,
                    std::span<const AddressRange> free, const std::string& settings = "");
