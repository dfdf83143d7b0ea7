/*
 * Turns line templates into finished assembler text. RoutineLine copies a template and hands each
 * braced name to LibReg, and the other writers add lines that depend on the watchdog or on the
 * core. The settings, device and program facts are read as each line is written, so they must be
 * settled before a routine body is.
 */
#include "library/routine_lines.h"

#include "driver/banks.h"
#include "driver/device.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/symbols.h"

std::string LibReg(const std::string& name) {
    if (Config.ShowLibVar == 1) return name;
    return std::to_string(AddressOf(name));
}

std::string RoutineLine(const std::string& text) {
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find('{', pos);
        // With no opening brace, close is set to npos as well, so the one test below covers both a
        // missing and an unclosed brace.
        size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
        if (close == std::string::npos) {
            line.append(text, pos, std::string::npos);
            break;
        }
        line.append(text, pos, open - pos);
        line += LibReg(text.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    return line;
}

void WriteRoutineLines(TextList& out, std::initializer_list<const char*> lines) {
    for (const char* text : lines) out.push_back(RoutineLine(text));
}

namespace {

// The watchdog is on at the program's end, or was on at some delay: the
// loops, shared by every part of the program, clear it.
bool LoopsClearWatchdog() { return Program.WatchdogOn || Program.WatchdogOnAtDelay; }

}  // namespace

void WriteWatchdogPad1(TextList& out) { out.push_back(LoopsClearWatchdog() ? "    clrwdt" : "    nop"); }

void WriteWatchdogPad2(TextList& out) {
    if (!LoopsClearWatchdog()) {
        // A branch to the next instruction spends two cycles in one word, while the clrwdt and nop
        // pair takes two words, so the routine's length depends on the watchdog.
        out.push_back("    bra $ + 2");
        return;
    }
    out.push_back("    clrwdt");
    out.push_back("    nop");
}

void WriteShiftWatchdogLine(TextList& out) {
    if (LoopsClearWatchdog()) out.push_back("    clrwdt");
}

bool MovfflNeeded(RegisterPair tested) {
    return Device.Is18XvCore != 0 && OutsideMovffRangeByName(tested.first, tested.second);
}

bool MovfflNeeded(RegisterPair tested, RegisterPair alsoTested) {
    return MovfflNeeded(tested) || MovfflNeeded(alsoTested);
}

std::string MovffLine(bool useMovffl, const std::string& source, const std::string& destination) {
    return std::string(useMovffl ? "    movffl " : "    movff ") + LibReg(source) + "," + LibReg(destination);
}
