#include "support/simulator.h"

#include "platform/md5.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/text_list.h"
#include "support/bank_checker.h"
#include "support/codegen_fixture.h"
#include "support/fuzz_compile.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

const char* const kDefaultCompanion = "MAXRAM=1536\nMAXROM=32768\n";

namespace {

const char* const kStopMarker = "KVC_STOPPED";
const char* const kByteMarker = "KVC_BYTE";
const char* const kDumpMarker = "KVC_DUMP";
const char* const kPrompt = "**gpsim> ";

std::string HexText(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// gpsim's output as lines, without the prompts that precede command output.
std::vector<std::string> OutputLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        size_t prompt;
        while ((prompt = line.find(kPrompt)) != std::string::npos) line.erase(prompt, std::string(kPrompt).size());
        lines.push_back(Trim(line));
    }
    return lines;
}

// Where the simulation stopped: the `pc` and `cycles` answers after a marker.
struct Stop {
    uint32_t pc = 0;
    uint64_t cycles = 0;
};

Stop ReadStop(const std::vector<std::string>& lines, size_t& at, const std::string& output) {
    bool havePc = false, haveCycles = false;
    Stop stop;
    for (; at < lines.size() && !(havePc && haveCycles); ++at) {
        const std::string& l = lines[at];
        unsigned long long value;
        unsigned int pc;
        if (!havePc && std::sscanf(l.c_str(), "pc = 0x%x", &pc) == 1) {
            stop.pc = pc;
            havePc = true;
        } else if (unsigned long long hex; havePc && std::sscanf(l.c_str(), "%llu = 0x%llx", &value, &hex) == 2) {
            stop.cycles = value;
            haveCycles = true;
        }
    }
    if (!havePc || !haveCycles) throw std::runtime_error("gpsim did not report where it stopped:\n" + output);
    return stop;
}

// The line after the echo of `marker`; gpsim may print trace text in front
// of the echo on the same line.
size_t FindMarker(const std::vector<std::string>& lines, const std::string& marker, size_t from,
                  const std::string& output) {
    for (size_t i = from; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.size() >= marker.size() && l.compare(l.size() - marker.size(), marker.size(), marker) == 0) return i + 1;
    }
    throw std::runtime_error("gpsim output lacks " + marker + ":\n" + output);
}

// The value of `reg(...)`: "REG020[...] = $63 = 0b01100011".
uint8_t ReadRegisterLine(const std::string& line, const std::string& output) {
    size_t at = line.find("] = $");
    unsigned int value;
    if (at == std::string::npos || std::sscanf(line.c_str() + at + 5, "%x", &value) != 1 || value > 0xFF)
        throw std::runtime_error("unreadable register line '" + line + "' in gpsim output:\n" + output);
    return static_cast<uint8_t>(value);
}

// The bytes of the .cod's directory block that hold the date and time it
// was written: the only part of it that differs between two compiles of
// the same program.
constexpr size_t kCodDateFirst = 321, kCodTimeEnd = 330;

// Names a run by what gpsim's output depends on: the program's .cod without
// its date and time, and the commands after its load.
std::string RunKey(const std::string& cod, const std::string& commands) {
    std::string image = ReadFile(cod);
    if (image.size() >= kCodTimeEnd) std::fill(image.begin() + kCodDateFirst, image.begin() + kCodTimeEnd, '\0');
    Md5 md5;
    md5.Update(image.data(), image.size());
    md5.Update("", 1);
    md5.Update(commands.data(), commands.size());
    std::string key;
    for (uint8_t byte : md5.Final()) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        key += digits;
    }
    return key;
}

std::string RunGpsimUncached(const std::string& cod, const std::string& processor, const std::string& commands) {
    TempDir dir;
    const std::string path = dir / "run.stc";
    WriteFile(path, processor + "load s \"" + cod + "\"\n" + commands);
    ProgramOutput out = RunProgram({"gpsim", "-i", "-S", "disable", "-c", path}, {}, 120);
    if (out.timedOut) throw std::runtime_error("gpsim did not end:\n" + out.out.substr(0, 4096));
    // gpsim sets no break point on an address that holds no instruction, and
    // would then run to the cycle cap.
    if (out.out.find("Breakpoint not set") != std::string::npos)
        throw std::runtime_error("gpsim cannot stop there (no instruction at the label?):\n" + out.out);
    return out.out;
}

// gpsim's output for the commands after loading the .cod (on the
// processor that `processor` creates first, when it is not empty). With
// KVC_SIMULATION_CACHE set (the test command sets it for both of its
// runs), each output is kept there under its RunKey: the sanitizer build's
// suite simulates the very programs the normal build's did, and gpsim's
// runs were an eighth of its time. A program or script that differs in any
// other byte misses.
std::string RunGpsim(const std::string& cod, const std::string& processor, const std::string& commands) {
    const char* cache = std::getenv("KVC_SIMULATION_CACHE");
    if (!cache || !*cache) return RunGpsimUncached(cod, processor, commands);
    const std::string entry = std::string(cache) + "/" + RunKey(cod, processor + commands);
    if (FileExists(entry)) return ReadFile(entry);
    const std::string output = RunGpsimUncached(cod, processor, commands);
    // Put in place whole, as many test processes share the cache.
    WriteOutputFile(entry, output);
    return output;
}

// A NOLIST or NOEXPAND of the program's own keeps instructions out of its
// listing, where the bank checker would find a path broken off.
bool ListsSomeLinesNot(const std::string& source) {
    std::istringstream words(UpperCase(source));
    for (std::string word; words >> word;)
        if (word == "NOLIST" || word == "NOEXPAND") return true;
    return false;
}

// The listing the bank checker reads: the program's own, or, where that
// leaves instructions out, a listing of every line of its assembly source,
// assembled again with the adapter's full listing.
void CheckBanksOf(const CompiledProgram& compiled) {
    const std::string asmFile = NativePath(compiled.base + ".asm");
    const std::string source = ReadFile(asmFile);
    if (!ListsSomeLinesNot(source)) {
        ExpectNoBankFindings(NativePath(compiled.base + ".lst"));
        return;
    }
    TempDir full;
    WriteFile(full / "full.asm", source);
    ExpectNoBankFindings(AssembleWithMpasmx(full / "full.asm", true) + ".LST");
}

}  // namespace

CompiledProgram CompileProgramIn(KvcWorkspace& ws, const std::string& name, const ImcProgram& program) {
    CompiledProgram compiled;
    const std::string stem = fs::path(name).replace_extension().string();
    if (program.container) {
        ws.WriteProgram(name, program.text, program.companion);
    } else {
        SaveFuzzSeed(program.text);
        WriteFile(ws / (stem + ".IMC"), program.text);
        WriteFile(ws / (stem + ".IMF"), program.companion);
    }
    compiled.run = ws.Run({ws / name});
    compiled.base = ws / stem;
    compiled.resultList = ReadLines(compiled.base + ".QRE");
    if (compiled.Succeeded()) CheckBanksOf(compiled);
    return compiled;
}

std::string AssembleWithMpasmx(const std::string& sourcePath, bool fullListing) {
    std::vector<std::string> args = {std::string(KVC_BINARY_DIR) + "/mpasmx", "/e+", "/l+", "/x-", "/w2", "/c-",
                                     "/m+", "/q"};
    if (fullListing) args.push_back("--full-listing");
    args.push_back(sourcePath);
    ProgramOutput out = RunProgram(args);
    const std::string base = ChangeFileExt(sourcePath, "");
    const std::string errors = ReadFile(NativePath(base + ".ERR"));
    if (out.exitStatus != 0) throw std::runtime_error(sourcePath + " does not assemble:\n" + errors + out.err);
    return base;
}

ListingSymbols::ListingSymbols(const std::string& listingPath) : path_(NativePath(listingPath)) {
    TextList lines;
    if (!LoadTextList(path_, lines)) throw std::runtime_error("no listing " + listingPath);
    bool inTable = false;
    for (const std::string& line : lines) {
        if (line == "SYMBOL TABLE") inTable = true;
        else if (line.rfind("MEMORY USAGE", 0) == 0) break;
        if (!inTable) continue;
        std::istringstream words(line);
        std::string name, value;
        // Numeric symbols are listed as eight hexadecimal digits; a #define
        // shows its text instead and has no address.
        if (!(words >> name >> value) || value.size() != 8 ||
            value.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
            continue;
        values_.emplace(UpperCase(name), static_cast<uint32_t>(std::stoul(value, nullptr, 16)));
    }
}

bool ListingSymbols::Has(const std::string& name) const { return values_.count(UpperCase(name)) != 0; }

uint32_t ListingSymbols::Value(const std::string& name) const {
    auto it = values_.find(UpperCase(name));
    if (it == values_.end()) throw std::runtime_error("symbol " + name + " is not in " + path_);
    return it->second;
}

uint64_t SimulationRun::Value(const std::string& name) const {
    auto it = bytes.find(name);
    if (it == bytes.end()) throw std::runtime_error("variable " + name + " was not read");
    if (it->second.size() > 8) throw std::runtime_error("variable " + name + " is wider than 8 bytes");
    uint64_t value = 0;
    for (size_t i = it->second.size(); i-- > 0;) value = (value << 8) | it->second[i];
    return value;
}

Simulation::Simulation(const std::string& base, const std::string& simulatedAs)
    : cod_(NativePath(base + ".cod")),
      processor_(simulatedAs.empty() ? "" : "processor " + simulatedAs + "\n"),
      symbols_(base + ".lst") {
    if (!FileExists(cod_)) throw std::runtime_error("no .cod file for " + base);
}

std::string Simulation::Run(const std::string& commands) const { return RunGpsim(cod_, processor_, commands); }

SimulationRun Simulation::RunTo(const std::string& stopLabel, const std::vector<Variable>& variables,
                                uint64_t cycleCap) const {
    const uint32_t stopAddress = Address(stopLabel);
    std::string script;
    script += "break e " + HexText(stopAddress) + "\n";
    script += "break c " + std::to_string(cycleCap) + "\n";
    script += "run\necho " + std::string(kStopMarker) + "\npc\ncycles\n";
    std::vector<uint32_t> addresses;
    for (const Variable& v : variables) {
        const uint32_t address = Address(v.name);
        for (int k = 0; k < v.bytes; ++k) {
            script += "echo " + std::string(kByteMarker) + "\nreg(" + HexText(address + k) + ")\n";
            addresses.push_back(address + k);
        }
    }
    script += "quit\n";

    const std::string output = Run(script);
    const std::vector<std::string> lines = OutputLines(output);
    size_t at = FindMarker(lines, kStopMarker, 0, output);
    const Stop stop = ReadStop(lines, at, output);
    SimulationRun run;
    run.pc = stop.pc;
    run.cycles = stop.cycles;
    run.reachedStop = stop.pc == stopAddress && stop.cycles < cycleCap;
    for (const Variable& v : variables) {
        std::vector<uint8_t>& bytes = run.bytes[v.name];
        for (int k = 0; k < v.bytes; ++k) {
            at = FindMarker(lines, kByteMarker, at, output);
            if (at >= lines.size()) throw std::runtime_error("gpsim output ends early:\n" + output);
            bytes.push_back(ReadRegisterLine(lines[at], output));
        }
    }
    return run;
}

SimulationRun Simulation::RunToDumping(const std::string& stopLabel, const Variable& block, uint64_t cycleCap) const {
    const uint32_t stopAddress = Address(stopLabel);
    const uint32_t first = Address(block.name);
    std::string script;
    script += "break e " + HexText(stopAddress) + "\n";
    script += "break c " + std::to_string(cycleCap) + "\n";
    script += "run\necho " + std::string(kStopMarker) + "\npc\ncycles\n";
    script += "echo " + std::string(kDumpMarker) + "\ndump r\nquit\n";

    const std::string output = Run(script);
    const std::vector<std::string> lines = OutputLines(output);
    size_t at = FindMarker(lines, kStopMarker, 0, output);
    const Stop stop = ReadStop(lines, at, output);
    SimulationRun run;
    run.pc = stop.pc;
    run.cycles = stop.cycles;
    run.reachedStop = stop.pc == stopAddress && stop.cycles < cycleCap;

    // Dump lines: "0100:  5a 00 ... 00    Z..." with sixteen bytes from the
    // address; "--" stands for a register that does not exist.
    std::map<uint32_t, uint8_t> ram;
    for (at = FindMarker(lines, kDumpMarker, at, output); at < lines.size(); ++at) {
        std::istringstream words(lines[at]);
        std::string head;
        unsigned int address;
        if (!(words >> head) || head.size() != 5 || head.back() != ':' ||
            std::sscanf(head.c_str(), "%x:", &address) != 1)
            continue;
        std::string byte;
        for (uint32_t k = 0; k < 16 && words >> byte; ++k) {
            unsigned int value;
            if (byte.size() == 2 && std::sscanf(byte.c_str(), "%x", &value) == 1) ram[address + k] = static_cast<uint8_t>(value);
        }
    }
    std::vector<uint8_t>& bytes = run.bytes[block.name];
    for (uint32_t k = 0; k < static_cast<uint32_t>(block.bytes); ++k) {
        auto it = ram.find(first + k);
        if (it == ram.end()) throw std::runtime_error("RAM byte " + HexText(first + k) + " is not in the dump:\n" + output);
        bytes.push_back(it->second);
    }
    return run;
}

uint64_t Simulation::CyclesBetween(const std::string& from, const std::string& to, uint64_t cycleCap) const {
    const uint32_t fromAddress = Address(from), toAddress = Address(to);
    // The first break point stops at `from`; it is then removed so that only
    // `to` stops the second run. Break point numbers start at 0.
    std::string script;
    script += "break e " + HexText(fromAddress) + "\n";
    script += "break c " + std::to_string(cycleCap) + "\n";
    script += "run\necho " + std::string(kStopMarker) + "\npc\ncycles\n";
    script += "clear 0\nbreak e " + HexText(toAddress) + "\n";
    script += "run\necho " + std::string(kStopMarker) + "\npc\ncycles\nquit\n";

    const std::string output = Run(script);
    const std::vector<std::string> lines = OutputLines(output);
    size_t at = FindMarker(lines, kStopMarker, 0, output);
    const Stop first = ReadStop(lines, at, output);
    at = FindMarker(lines, kStopMarker, at, output);
    const Stop second = ReadStop(lines, at, output);
    if (first.pc != fromAddress || first.cycles >= cycleCap)
        throw std::runtime_error("label " + from + " not reached within " + std::to_string(cycleCap) + " cycles");
    if (second.pc != toAddress || second.cycles >= cycleCap)
        throw std::runtime_error("label " + to + " not reached after " + from + " within " +
                                 std::to_string(cycleCap) + " cycles");
    return second.cycles - first.cycles;
}

std::vector<uint64_t> Simulation::CyclesAt(const std::vector<std::string>& labels, uint64_t cycleCap) const {
    // One stop per change of address along the labels.
    std::vector<uint32_t> stops;
    for (const std::string& label : labels) {
        const uint32_t address = Address(label);
        if (stops.empty() || stops.back() != address) stops.push_back(address);
    }
    std::string script;
    for (uint32_t address : std::set<uint32_t>(stops.begin(), stops.end()))
        script += "break e " + HexText(address) + "\n";
    // A cycle break point fires once: one per run keeps every run bounded
    // once the cap is passed.
    for (size_t i = 0; i < stops.size(); ++i) script += "break c " + std::to_string(cycleCap + i) + "\n";
    for (size_t i = 0; i < stops.size(); ++i) script += "run\necho " + std::string(kStopMarker) + "\npc\ncycles\n";
    script += "quit\n";

    const std::string output = Run(script);
    const std::vector<std::string> lines = OutputLines(output);
    std::vector<uint64_t> arrivals;
    size_t at = 0;
    for (uint32_t address : stops) {
        at = FindMarker(lines, kStopMarker, at, output);
        const Stop stop = ReadStop(lines, at, output);
        if (stop.pc != address || stop.cycles >= cycleCap)
            throw std::runtime_error("address " + HexText(address) + " not reached in turn within " +
                                     std::to_string(cycleCap) + " cycles (stopped at " + HexText(stop.pc) + ")");
        arrivals.push_back(stop.cycles);
    }
    std::vector<uint64_t> cycles;
    size_t stop = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i > 0 && Address(labels[i]) != Address(labels[i - 1])) ++stop;
        cycles.push_back(arrivals[stop]);
    }
    return cycles;
}

uint64_t DoneRun::ValueOf(const std::string& name, int bytes) const {
    const std::vector<uint8_t>& ram = run.bytes.begin()->second;  // the one block read
    const uint32_t at = symbols.Value(name) - blockStart;
    uint64_t value = 0;
    for (int k = bytes - 1; k >= 0; --k) value = (value << 8) | ram.at(at + k);
    return value;
}

namespace {

std::optional<DoneRun> RunTo(const std::string& base, const std::string& label, const Variable& block) {
    const Simulation simulation(base);
    SimulationRun run = simulation.RunToDumping(label, block);
    if (!run.reachedStop) {
        ADD_FAILURE() << "stopped at pc " << run.pc;
        return std::nullopt;
    }
    return DoneRun{std::move(run), ListingSymbols(base + ".lst"), simulation.Address(block.name)};
}

}  // namespace

std::optional<DoneRun> CompileAndRunToDone(KvcWorkspace& ws, const std::string& name, const ImcProgram& program,
                                           const Variable& block) {
    const CompiledProgram compiled = CompileProgramIn(ws, name, program);
    if (!compiled.Succeeded()) {
        ADD_FAILURE() << compiled.run.stderrText << "\n"
                      << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
        return std::nullopt;
    }
    return RunTo(compiled.base, "DONE", block);
}

std::optional<DoneRun> RunGeneratedCode(const std::vector<std::string>& code, const Variable& block) {
    TempDir dir;
    WriteFile(dir / "generated.asm", ProgramSource(code));
    const std::string base = AssembleWithMpasmx(dir / "generated.asm");
    ExpectNoBankFindings(base + ".LST");
    return RunTo(base, "STOP", block);
}
