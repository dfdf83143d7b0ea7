// Runs runtime routines on the simulated device: the library file that the
// writer makes for a set of requested routines, followed by a hand-written
// caller that loads registers, calls routines and copies registers to RAM.
// Many cases share one assembly and one gpsim run.
#pragma once
#include "library/routine_flags.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One call: load the registers in order (WREG last when it is loaded),
// call `routine`, then copy the `kept` registers to RAM.
struct BenchCall {
    std::vector<std::pair<std::string, uint8_t>> loads;
    std::string routine;
    std::vector<std::string> kept;
};

// The calls of a case run one after another; the bytes kept by all of
// them, in order, are the case's result.
using BenchCase = std::vector<BenchCall>;

class RoutineBench {
public:
    // The library for these requests, as the writer makes it for the
    // 18F4520 with the given show_lib_var.
    explicit RoutineBench(const std::vector<Routine>& requested, int showLibVar = 1);

    // The library file's lines.
    const std::vector<std::string>& Library() const { return library_; }

    // Runs every case and returns the bytes each kept. Cases are split over
    // as few runs as the device's RAM allows.
    std::vector<std::vector<uint8_t>> Run(const std::vector<BenchCase>& cases) const;

    // The instruction cycles from a case's first call to the return of its
    // last one, the loads between calls included.
    uint64_t Cycles(const BenchCase& one) const;

private:
    std::vector<std::vector<uint8_t>> RunBatch(const std::vector<BenchCase>& cases) const;

    std::vector<std::string> library_;
};
