// The end-to-end harness: a program goes through kvc (or a hand-written
// source through mpasmx), its .cod runs in gpsim without a window, and the
// test reads named variables from RAM and counts cycles between labels.
// Symbols come from the listing's symbol table; a name that is not there
// fails the test loudly instead of reading some address by accident.
#pragma once
#include "support/kvc_command.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The companion file of a program for the default device, the 18F4520.
extern const char* const kDefaultCompanion;

// A program as the front end writes it: the intermediate code (in the
// scrambled container, or plain with `container` false) and its companion
// file.
struct ImcProgram {
    std::string text;
    std::string companion = kDefaultCompanion;
    bool container = true;
};

// What kvc left for a program: its run, the result list file's lines and
// the base path of the result files (<base>.asm, .lst, .err, .hex, .cod).
struct CompiledProgram {
    KvcResult run;
    std::vector<std::string> resultList;
    std::string base;

    bool Succeeded() const { return !resultList.empty() && resultList.back() == "SUCCESS"; }
};

// Writes the program as `name` (and its companion file) into the workspace
// and compiles it with kvc. After a successful compile the bank checker
// runs over the listing (a listing of every line when the program's NOLIST
// or NOEXPAND leaves some out), and any finding fails the test. With a
// plain program, imc_decode=0 must be among the workspace's settings.
CompiledProgram CompileProgramIn(KvcWorkspace& ws, const std::string& name, const ImcProgram& program);

// Assembles a hand-written source with build/mpasmx and the compiler's
// default switches, with `fullListing` also the adapter's full listing;
// returns the base path of the results. Throws when the source does not
// assemble, with the error file's text.
std::string AssembleWithMpasmx(const std::string& sourcePath, bool fullListing = false);

// The symbols of an assembled program, from its listing.
class ListingSymbols {
public:
    explicit ListingSymbols(const std::string& listingPath);
    // The value of a symbol, compared without regard to letter case (the
    // compiler assembles ignoring case). Throws when there is no such symbol.
    uint32_t Value(const std::string& name) const;
    bool Has(const std::string& name) const;

private:
    std::string path_;
    std::map<std::string, uint32_t> values_;
};

struct Variable {
    std::string name;
    int bytes = 1;  // read from the symbol's address upwards, low byte first
};

// The state of RAM and the cycle counter where a run stopped.
struct SimulationRun {
    bool reachedStop = false;  // stopped at the label, not at the cycle cap
    uint64_t cycles = 0;
    uint32_t pc = 0;
    std::map<std::string, std::vector<uint8_t>> bytes;  // per variable read

    // The variable's bytes as a little-endian number (at most 8 bytes).
    // Throws when the variable was not read.
    uint64_t Value(const std::string& name) const;
};

class Simulation {
public:
    static constexpr uint64_t kDefaultCycleCap = 10000000;

    // `base` without extension: <base>.cod is run, <base>.lst gives the
    // symbols (either letter case of the extensions). With `simulatedAs`
    // (a gpsim processor name, p18f4620) the code runs on that processor
    // instead of the one it was assembled for: a part gpsim does not know
    // runs on one that has RAM, and the core's registers, at the same
    // addresses.
    explicit Simulation(const std::string& base, const std::string& simulatedAs = "");

    uint32_t Address(const std::string& symbol) const { return symbols_.Value(symbol); }

    // Runs from reset until `stopLabel` is reached or `cycleCap` cycles have
    // passed, then reads the variables.
    SimulationRun RunTo(const std::string& stopLabel, const std::vector<Variable>& variables = {},
                        uint64_t cycleCap = kDefaultCycleCap) const;

    // As RunTo, but reads one block of RAM, `block.bytes` bytes from the
    // symbol's address, from a single dump of the file registers: far
    // quicker than RunTo for hundreds of bytes.
    SimulationRun RunToDumping(const std::string& stopLabel, const Variable& block,
                               uint64_t cycleCap = kDefaultCycleCap) const;

    // The cycles from the first arrival at `from` to the next arrival at
    // `to`. Throws when either label is not reached within `cycleCap` cycles.
    uint64_t CyclesBetween(const std::string& from, const std::string& to,
                           uint64_t cycleCap = kDefaultCycleCap) const;

    // The cycle counter at the first arrival at each label, the labels
    // reached in the order given, in one run. Labels at one address (around
    // code that is empty) share one arrival. Throws when a label is not
    // reached in turn within `cycleCap` cycles.
    std::vector<uint64_t> CyclesAt(const std::vector<std::string>& labels,
                                   uint64_t cycleCap = kDefaultCycleCap) const;

private:
    std::string Run(const std::string& commands) const;

    std::string cod_;
    std::string processor_;  // a gpsim command line creating the processor, or ""
    ListingSymbols symbols_;
};

// A program that gpsim ran to its stop label, with one block of RAM read
// from a single dump.
struct DoneRun {
    SimulationRun run;
    ListingSymbols symbols;
    uint32_t blockStart = 0;

    // The `bytes` bytes of a variable within the block, low byte first.
    uint64_t ValueOf(const std::string& name, int bytes) const;
};

// Compiles the program in the workspace, runs it to DONE and reads `block`.
// Fails the running test and gives nothing when kvc does not compile it
// (naming kvc's first result line) or the run stops elsewhere.
std::optional<DoneRun> CompileAndRunToDone(KvcWorkspace& ws, const std::string& name, const ImcProgram& program,
                                           const Variable& block);
// Generated lines around which ProgramSource (codegen_fixture.h) puts an
// 18F4520 program: assembled with mpasmx, checked by the bank checker, run
// to the label STOP, `block` read. Fails the running test and gives nothing
// when the run stops elsewhere; throws when the source does not assemble.
std::optional<DoneRun> RunGeneratedCode(const std::vector<std::string>& code, const Variable& block);
