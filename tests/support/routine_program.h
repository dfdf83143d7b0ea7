// Runtime routines run on their own: the library file that the writer makes
// for a set of requested routines on a real device, followed by a
// hand-written caller that loads arguments, calls the routines and keeps
// what they leave in a result area, assembled and run in gpsim.
#pragma once
#include "asmout/byte_names.h"  // ByteName: QM_SV0, QM_SV0H, ...
#include "library/routine_flags.h"
#include "support/library_fixture.h"
#include "support/simulator.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LibrarySettings {
    std::string device = "18F4520";
    int showLibVar = 1;
    bool watchdog = false;
    int workaroundIndToBit = 1;
    // Registers the device data lacks, added to the symbol table and to the
    // register include file (for the kinds of memory control that no
    // simulated device has).
    std::vector<RegisterAddress> extraRegisters;
    // Runs after the device is read, before the library is written.
    std::function<void()> adjust;
};

// The compiler's state after pass 4 for a program on `settings.device`:
// its registers and the system work variables in the symbol table, the
// register include file in `dir`, and the settings applied.
void PrepareLibraryState(const TempDir& dir, const LibrarySettings& settings);

// The lines of the caller, which follow the library's start label. Results
// go through FSR2 into a result area, one byte after the other; no routine
// uses FSR2.
class Caller {
public:
    // From bank 1 to the end of the 18F4520's RAM; gpsim stops at a write
    // past it.
    static constexpr uint32_t kResultArea = 0x100;
    static constexpr int kResultCapacity = 0x500;

    Caller();
    void Line(const std::string& text) { lines_.push_back(text); }
    // Loads the `bytes` byte names of `name` (name, nameH, nameHH, ...) with
    // `value`, low byte first.
    void Load(const std::string& name, uint64_t value, int bytes = 1);
    void LoadW(uint8_t value);
    void Call(const std::string& label);
    // Appends the `bytes` byte names of `name` to the result area; throws
    // when the area is full.
    void Keep(const std::string& name, int bytes = 1);
    void KeepW();
    void KeepStatus();
    // Fills the next `bytes` bytes of the result area with `fill` and
    // returns their address, for a routine to write into.
    uint32_t ReserveArea(int bytes, uint8_t fill);
    // A line placed after the caller's code, where it is never run: data in
    // program memory, with its labels and org lines.
    void Data(const std::string& text) { data_.push_back(text); }

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<std::string>& DataLines() const { return data_; }
    int ResultBytes() const { return resultBytes_; }

private:
    void Reserve(int bytes);

    std::vector<std::string> lines_, data_;
    int resultBytes_ = 0;
};

// Reads the result area in the order the caller kept it.
class Results {
public:
    explicit Results(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Next(int bytes = 1);
    uint8_t Byte() { return static_cast<uint8_t>(Next(1)); }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

class RoutineProgram {
public:
    // Writes the library for `requested` under `settings`, appends the
    // caller and a stop label KVC_DONE, and assembles the whole. Throws when
    // the library fails or the source does not assemble.
    RoutineProgram(const std::vector<Routine>& requested, const Caller& caller,
                   const LibrarySettings& settings = {});

    const std::string& Base() const { return base_; }
    const std::vector<std::string>& Library() const { return library_; }
    Simulation Sim() const { return Simulation(base_); }
    // Runs to KVC_DONE and returns the result area; fails the test when the
    // stop label is not reached.
    Results Run(uint64_t cycleCap = Simulation::kDefaultCycleCap) const;

private:
    TempDir dir_;
    std::string base_;
    std::vector<std::string> library_;
    int resultBytes_ = 0;
};
