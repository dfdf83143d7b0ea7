/*
 * Builds a runtime library once through the compiler's global state, then runs callers appended to
 * its saved text on a simulated device. The constructor sets up the globals, has the library
 * written and keeps its lines. Run groups cases into batches, and RunBatch writes each batch's
 * calls, assembles and simulates them, then cuts the dumped RAM back into one result per case.
 * Cycles takes the same path for a single case but measures between two labels. Cases in a batch
 * share one simulated run, so registers and RAM carry over from one to the next.
 */
#include "driver/program_facts.h"
#include "support/routine_bench.h"

#include "driver/driver_state.h"
#include "driver/settings.h"
#include "library/library_writer.h"
#include "support/library_fixture.h"
#include "support/simulator.h"

#include <stdexcept>

namespace {

// Results go to banked RAM above the access bank, which holds the system
// work variables; the 18F4520 has RAM up to 0x5FF.
constexpr uint32_t kResultStart = 0x100;
constexpr uint32_t kResultBytes = 0x600 - kResultStart;
// Program words per run, leaving room for the library in 16K words.
constexpr uint32_t kCallerWords = 12000;

// Run limits a batch by this count and RunBatch places and slices results by it, so it must match
// the number of movff lines WriteCase emits.
uint32_t KeptBytes(const BenchCase& c) {
    uint32_t bytes = 0;
    for (const BenchCall& call : c) bytes += static_cast<uint32_t>(call.kept.size());
    return bytes;
}

// Counts two words per load (movlw, movwf), per kept register (movff) and per call: 3 loads and 2
// kept registers give 2 * 5 + 2 = 12. A WREG load needs only its movlw, so the count may be high
// but not low.
uint32_t CallerWords(const BenchCase& c) {
    uint32_t words = 0;
    for (const BenchCall& call : c) words += 2 * static_cast<uint32_t>(call.loads.size() + call.kept.size()) + 2;
    return words;
}

// A case's lines; its kept bytes go to `address` upwards. The labels, when
// given, stand before the first call and after the last one.
void WriteCase(std::vector<std::string>& out, const BenchCase& c, uint32_t address, const char* from = nullptr,
               const char* to = nullptr) {
    for (size_t i = 0; i < c.size(); ++i) {
        const BenchCall& call = c[i];
        for (const auto& [reg, value] : call.loads) {
            out.push_back("    movlw " + std::to_string(value));
            // Every value passes through WREG, so a WREG load placed earlier would be overwritten
            // by the next one.
            if (reg != "WREG") out.push_back("    movwf " + reg + ",0");
        }
        // Placed after the first call's loads, so that they are not timed; `to` likewise precedes
        // the last call's copies.
        if (from && i == 0) out.push_back(from);
        out.push_back("    call " + call.routine);
        if (to && i + 1 == c.size()) out.push_back(to);
        for (const std::string& reg : call.kept) out.push_back("    movff " + reg + "," + std::to_string(address++));
    }
}

// Ends the program with a label to stop at and assembles it in `dir`;
// returns the base path of the results.
std::string AssembleBench(const TempDir& dir, std::vector<std::string> source) {
    source.push_back("BENCH_END");
    source.push_back("    bra BENCH_END");
    source.push_back(" END");
    std::string text;
    for (const std::string& line : source) text += line + "\n";
    WriteFile(dir / "bench.asm", text);
    return AssembleWithMpasmx(dir / "bench.asm");
}

}  // namespace

RoutineBench::RoutineBench(const std::vector<Routine>& requested, int showLibVar) {
    TempDir dir;
    ResetCompilerState();
    Files.INCLUDES_DIRECTORY = dir.path() + "/";
    Files.DEVICE_FILENAME = Files.INCLUDES_DIRECTORY + "18F4520.BAS";
    Files.LIBRARY_FILENAME = dir / "ASL_LIB.QML";
    Files.REGISTER_FILENAME = dir / "ASL_REG.INC";
    std::string registerInclude;
    for (const RegisterAddress& r : kClassicRegisters)
        registerInclude += std::string(r.name) + " EQU " + std::to_string(r.address) + "\n";
    WriteFile(Files.REGISTER_FILENAME, registerInclude);
    AddRegisters(kClassicRegisters);
    DeclareSystemVariablesFrom(0);
    Program.BootloaderOn = 1;  // the reset vector is a plain goto
    Config.ShowLibVar = static_cast<uint8_t>(showLibVar);
    for (Routine r : requested) LibraryNeeded[r] = 1;
    const int32_t written = WriteLibraryFile();
    // The error count and the library text are taken before the reset clears the globals and the
    // temporary directory goes; throwing after the reset leaves no bench settings behind.
    const uint32_t errors = Driver.ErrorCount;
    library_ = ReadLines(Files.LIBRARY_FILENAME);
    ResetCompilerState();
    if (written != 1 || errors != 0) throw std::runtime_error("the library for the bench was not written");
}

std::vector<std::vector<uint8_t>> RoutineBench::RunBatch(const std::vector<BenchCase>& cases) const {
    TempDir dir;
    std::vector<std::string> source = library_;
    source.push_back("BENCH_RESULTS equ " + std::to_string(kResultStart));
    uint32_t address = kResultStart;
    for (const BenchCase& c : cases) {
        WriteCase(source, c, address);
        address += KeptBytes(c);
    }
    const std::string base = AssembleBench(dir, source);
    const int total = static_cast<int>(address - kResultStart);
    SimulationRun run = Simulation(base).RunToDumping("BENCH_END", {"BENCH_RESULTS", total});
    if (!run.reachedStop) throw std::runtime_error("the bench did not reach its end");
    const std::vector<uint8_t>& bytes = run.bytes.at("BENCH_RESULTS");
    std::vector<std::vector<uint8_t>> results;
    size_t at = 0;
    for (const BenchCase& c : cases) {
        const size_t n = KeptBytes(c);
        // Slices follow the order in which addresses were given out: cases keeping 2 and 3 bytes
        // get offsets 0-1 and 2-4.
        results.emplace_back(bytes.begin() + at, bytes.begin() + at + n);
        at += n;
    }
    return results;
}

std::vector<std::vector<uint8_t>> RoutineBench::Run(const std::vector<BenchCase>& cases) const {
    std::vector<std::vector<uint8_t>> results;
    std::vector<BenchCase> batch;
    uint32_t bytes = 0, words = 0;
    auto flush = [&] {
        if (batch.empty()) return;
        for (auto& r : RunBatch(batch)) results.push_back(std::move(r));
        batch.clear();
        bytes = words = 0;
    };
    for (const BenchCase& c : cases) {
        // The batch runs before a case that would overflow it: with 1270 bytes held, 20 more
        // exceed 1280. A case is not split, so each must fit the limits by itself.
        if (bytes + KeptBytes(c) > kResultBytes || words + CallerWords(c) > kCallerWords) flush();
        batch.push_back(c);
        bytes += KeptBytes(c);
        words += CallerWords(c);
    }
    flush();
    return results;
}

// The case needs at least one call, since WriteCase places the labels only around calls.
uint64_t RoutineBench::Cycles(const BenchCase& one) const {
    TempDir dir;
    std::vector<std::string> source = library_;
    WriteCase(source, one, kResultStart, "BENCH_FROM", "BENCH_TO");
    return Simulation(AssembleBench(dir, source)).CyclesBetween("BENCH_FROM", "BENCH_TO");
}
