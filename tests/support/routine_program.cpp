/*
 * Builds an assembly program around library routines and runs it in the simulator. Caller collects
 * the instruction lines and counts the bytes they will store through FSR2; the RoutineProgram
 * constructor has the library written, puts the caller's lines after it and assembles the result.
 * Run then uses that count to read the result area back and hands the bytes to Results. The
 * constructor copies the count and the lines, so the Caller must be complete by then.
 */
#include "driver/program_facts.h"
#include "support/routine_program.h"

#include "asmout/byte_names.h"
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "library/library_writer.h"
#include "platform/text_list.h"

#include <stdexcept>

Caller::Caller() {
    Line("KVC_RESULTS equ " + std::to_string(kResultArea));
    // FSR2 is set once; each kept byte advances it through POSTINC2, so results land in the order
    // they are kept.
    Line("    lfsr 2,KVC_RESULTS");
}

void Caller::Load(const std::string& name, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Byte i is shifted down and cut to 8 bits: 0x1234 in two bytes loads 0x34, then 0x12.
        // This overwrites W, so an argument passed in W must be loaded last.
        LoadW(static_cast<uint8_t>(value >> (8 * i)));
        Line("    movwf " + ByteName(name, i) + ",0");
    }
}

void Caller::LoadW(uint8_t value) { Line("    movlw " + std::to_string(value)); }

void Caller::Call(const std::string& label) { Line("    call " + label); }

void Caller::Keep(const std::string& name, int bytes) {
    for (int i = 0; i < bytes; ++i) Line("    movff " + ByteName(name, i) + ",POSTINC2");
    Reserve(bytes);
}

void Caller::KeepW() {
    Line("    movwf POSTINC2,0");
    Reserve(1);
}

// The address is taken before the count grows: after 3 kept bytes it is 0x103. The fill value
// passes through W, so a result in W must be kept first.
uint32_t Caller::ReserveArea(int bytes, uint8_t fill) {
    const uint32_t address = kResultArea + static_cast<uint32_t>(resultBytes_);
    LoadW(fill);
    for (int i = 0; i < bytes; ++i) Line("    movwf POSTINC2,0");
    Reserve(bytes);
    return address;
}

// Counts when a line is added, not when it runs, so the count matches FSR2 only if each storing
// line runs exactly once.
void Caller::Reserve(int bytes) {
    resultBytes_ += bytes;
    if (resultBytes_ > kResultCapacity)
        throw std::runtime_error("the caller keeps more than " + std::to_string(kResultCapacity) + " result bytes");
}

// movff leaves STATUS alone, so the flags are those the routine left.
void Caller::KeepStatus() { Keep("STATUS"); }

uint64_t Results::Next(int bytes) {
    if (at_ + bytes > bytes_.size()) throw std::runtime_error("the result area holds fewer bytes than read");
    uint64_t value = 0;
    // Goes from the high byte down, the reverse of Load: stored bytes 34 12 give 0x1234.
    for (int i = bytes; i-- > 0;) value = (value << 8) | bytes_[at_ + i];
    at_ += bytes;
    return value;
}

void PrepareLibraryState(const TempDir& dir, const LibrarySettings& settings) {
    ResetCompilerState();
    Files.INCLUDES_DIRECTORY = std::string(KVC_BINARY_DIR) + "/devices/";
    Files.MPASM_exe = std::string(KVC_BINARY_DIR) + "/mpasmx.exe";
    Files.REGISTER_FILENAME = dir / "ASL_REG.INC";
    Files.LIBRARY_FILENAME = dir / "ASL_LIB.QML";
    LoadProgramLines({"DEVICE " + settings.device});
    if (!ReadDeviceFile()) throw std::runtime_error("no device file for " + settings.device);
    AddHardwareRegisters();
    DeclareSystemVariables();
    if (!settings.extraRegisters.empty()) {
        // The include file is read back and extended, which keeps the registers already in it.
        TextList include = ReadLines(Files.REGISTER_FILENAME);
        for (const RegisterAddress& r : settings.extraRegisters)
            include.push_back(std::string(r.name) + " EQU " + std::to_string(r.address));
        SaveTextList(Files.REGISTER_FILENAME, include);
        AddRegisters(settings.extraRegisters);
    }
    Config.ShowLibVar = settings.showLibVar;
    Config.WorkaroundIndToBit = settings.workaroundIndToBit;
    Program.WatchdogOn = settings.watchdog ? 1 : 0;
    Program.BootloaderOn = 1;  // a plain goto to the start label
    if (settings.adjust) settings.adjust();
}

RoutineProgram::RoutineProgram(const std::vector<Routine>& requested, const Caller& caller,
                               const LibrarySettings& settings)
    : resultBytes_(caller.ResultBytes()) {
    // The files live in `dir_`, a member, so the assembled program stays available for later runs.
    PrepareLibraryState(dir_, settings);
    for (Routine r : requested) LibraryNeeded[r] = 1;
    WriteLibraryFile();
    if (Driver.ErrorCount != 0) {
        std::string why;
        for (const std::string& line : Driver.ErrorList) why += "\n" + line;
        throw std::runtime_error("the library writer failed:" + why);
    }
    library_ = ReadLines(Files.LIBRARY_FILENAME);
    std::vector<std::string> source = library_;
    source.insert(source.end(), caller.Lines().begin(), caller.Lines().end());
    // The branch to itself keeps execution from running on into the data lines that follow.
    for (const char* line : {"KVC_DONE", "    bra KVC_DONE"}) source.push_back(line);
    source.insert(source.end(), caller.DataLines().begin(), caller.DataLines().end());
    source.push_back("    END");
    const std::string path = dir_ / "routines.asm";
    SaveTextList(path, source);
    base_ = AssembleWithMpasmx(path);
}

Results RoutineProgram::Run(uint64_t cycleCap) const {
    SimulationRun run = Sim().RunTo("KVC_DONE", {{"KVC_RESULTS", resultBytes_}}, cycleCap);
    if (!run.reachedStop)
        throw std::runtime_error("the caller did not reach KVC_DONE within " + std::to_string(cycleCap) +
                                 " cycles; it stopped at pc " + std::to_string(run.pc) + " after " +
                                 std::to_string(run.cycles) + " cycles");
    return Results(run.bytes.at("KVC_RESULTS"));
}
