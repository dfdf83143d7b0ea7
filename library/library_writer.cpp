#include "library/library_writer.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/input.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "library/routine_lines.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/text_list.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <set>
#include <sstream>

namespace {

void WriteHeader(TextList& out) {
    if (Program.WatchdogOn) out.push_back(" #define QM_WDT_FUSE_REQ 1");
    out.push_back(" processor PIC" + Device.DeviceName);
    out.push_back(" radix DEC");
    out.push_back(" errorlevel " + Config.AsmErrorLevel);
    out.push_back(" expand");
    out.push_back(" LIST  f = INHX32, x = on, mm = ON, n = 0, c = 255");
}

// Copies an include file line by line. A file that cannot be read copies
// nothing and is not an error: its heading stands alone. Lines are copied
// whole, however long: cutting one would change what the assembler reads.
void CopyIncludeFile(TextList& out, const std::string& path) {
    TextList lines;
    if (!LoadTextList(path, lines)) return;
    out.insert(out.end(), lines.begin(), lines.end());
}

// Linux has no short path names: the includes directory is used as it is.
std::string IncludesDirectory() { return Files.INCLUDES_DIRECTORY; }

// The names that the lines from `first` on define with EQU, upper case.
std::set<std::string> EquNames(const TextList& out, size_t first) {
    std::set<std::string> names;
    for (size_t i = first; i < out.size(); ++i) {
        std::istringstream words(out[i]);
        std::string name, directive;
        if (words >> name >> directive && UpperCase(directive) == "EQU") names.insert(UpperCase(name));
    }
    return names;
}

// The generated code names registers by the register list, which also
// holds the aliases of L/H pairs (FSR0LH for FSR0H): a name of the list that
// the device include does not define is defined after it.
void DefineMissingRegisters(TextList& out, size_t first) {
    const std::set<std::string> defined = EquNames(out, first);
    std::set<std::string> added;
    for (const std::string& entry : Device.HardwareRegisters) {
        const size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        const std::string name = entry.substr(0, eq);
        std::string value = entry.substr(eq + 1);
        if (!value.empty() && value[0] == '$') value.replace(0, 1, "0x");
        if (defined.count(UpperCase(name)) || !added.insert(UpperCase(name)).second) continue;
        out.push_back(name + " EQU " + value);
    }
}

void WriteRegisterInclude(TextList& out) {
    if (Config.UseAslInc == 1) {
        out.push_back("; device file: " + PrintableText(Files.DEVICE_FILENAME));
        out.push_back("; SPECIAL FUNCTION REGISTERS");
        CopyIncludeFile(out, Files.REGISTER_FILENAME);
        return;
    }
    const std::string path = IncludesDirectory() + "P" + Device.DeviceName + ".INC";
    out.push_back("; device include: " + PrintableText(path));
    const size_t first = out.size();
    CopyIncludeFile(out, path);
    DefineMissingRegisters(out, first);
}

// A relative name lies in the includes directory; an absolute one is read
// where it points. The file was asked for by name: one that cannot be read
// fails the compile, where leaving it out would assemble a program without
// the definitions it expects.
void WriteAsmInclude(TextList& out) {
    const std::string& name = Config.AsmIncludeName;
    if (name.empty()) return;
    out.push_back("; asm include: " + PrintableText(name));
    const std::string path = name[0] == PathDelimiter ? name : IncludesDirectory() + name;
    std::string bytes, problem;
    if (!ReadFileBytes(path, bytes, &problem)) {
        ReportError(0, "The asm_include file cannot be read: " + problem);
        return;
    }
    TextList lines;
    SetTextFromBuffer(lines, bytes.data(), bytes.size());
    out.insert(out.end(), lines.begin(), lines.end());
}

void WriteConstants(TextList& out) {
    out.push_back(" #define _CLOCK " + std::to_string(Device.ClockHz));
    out.push_back(Config.LargeCodeModel == 1 ? " #define CODE_MODEL LARGE" : " #define CODE_MODEL SMALL");
    out.push_back(" #define INLINE_DELAYUS " + std::to_string(Config.InlineDelayUs));
    out.push_back(" constant ACCESSBANK = " + std::to_string(Device.AccessBankValue));
    // The device include defines these itself; the register include does not.
    if (Config.UseAslInc == 1 && Device.EepromSize != 0) {
        if (Device.NvmKind == 0) out.push_back(" constant EEPGD = " + std::to_string(Device.EepgdBit));
        if (Device.NvmKind == 2) out.push_back(" constant NVMEN = " + std::to_string(Device.NvmenBit));
    }
    out.push_back(" #define W 0");
    out.push_back(" #define F 1");
    out.push_back(" #define A 0");
}

void WritePseudoInstructions(TextList& out) {
    if (Config.AddLibraryMacros != 1) return;
    WriteRoutineLines(out, {
                               " #define clrw Clrf {WREG},0",
                               " #define negw Negf {WREG},0",
                               " #define Skpc Btfss {STATUS},0,0",
                               " #define Skpnc Btfsc {STATUS},0,0",
                               " #define Clrc Bcf {STATUS},0,0",
                               " #define Setc Bsf {STATUS},0,0",
                               " #define Skpz Btfss {STATUS},2,0",
                               " #define Skpnz Btfsc {STATUS},2,0",
                               " #define Clrz Bcf {STATUS},2,0",
                               " #define Setz Bsf {STATUS},2,0",
                           });
}

// System work variables and the variables of DF and ADF blocks are placed
// here; the program's own declarations place the others.
void WriteEquates(TextList& out) {
    for (const SymbolRecord& s : Symbols.Sym) {
        if (s.SymKind == KindSystemVariable || s.SymKind == KindDfVariable || s.SymKind == KindAdfVariable)
            out.push_back(s.SymName + " equ " + std::to_string(s.SymAddress));
    }
}

std::string HexDigits(uint32_t value, int minDigits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", minDigits, value);
    return text;
}

void WriteEeData(TextList& out) {
    if (!Program.EeDataUsed) return;
    out.push_back("");
    out.push_back("    org 0x" + HexDigits(Device.EepromStart, 4));
    const bool hex = Config.HexEeData == 1;
    const uint32_t perLine = hex ? 8 : 10;
    const uint32_t count = std::min<uint32_t>(Program.EeDataCount, kEeDataSize);
    std::string line;
    for (uint32_t i = 0; i < count; ++i) {
        if (line.empty()) line = "    db ";
        line += hex ? " 0x" + HexDigits(Program.EeData[i], 2) + "," : std::to_string(Program.EeData[i]) + ",";
        if ((i + 1) % perLine == 0 || i + 1 == count) {
            line.pop_back();  // the last comma
            out.push_back(line);
            line.clear();
        }
    }
    out.push_back("");
}

// Gotos to the program and the handlers. With the bootloader option off
// they are sized requests that the listing stage completes.
void WriteVectors(TextList& out) {
    out.push_back("    org 0x00");
    if (Program.BootloaderOn) {
        out.push_back("    goto QMCDSTD");
        out.push_back("    org 0x08");
    } else {
        out.push_back("    NOP;#REQ#_GOTO QMCDSTD");
    }
    if (Program.HighIntHandlerUsed) {
        if (!Program.BootloaderOn) out.push_back("    org 0x08");
        out.push_back("    NOP;#REQ#_GOTO " + Program.HighIntHandlerName);
    }
    if (Program.LowIntHandlerUsed) {
        out.push_back("    org 0x18");
        out.push_back("    NOP;#REQ#_GOTO " + Program.LowIntHandlerName);
    }
}

// Left out once anything failed, so that a failed library stays short.
void WriteDataTables(TextList& out) {
    if (Program.HasStringTable && Driver.ErrorCount == 0)
        out.insert(out.end(), Driver.StringTableLines.begin(), Driver.StringTableLines.end());
    Driver.ConstListAt.reset();
    if (Driver.HasConstData && Driver.ErrorCount == 0) {
        Driver.ConstListAt = out.size();  // so that the assembler's errors there name their program lines
        out.insert(out.end(), Driver.ConstList.begin(), Driver.ConstList.end());
    }
}

// The program starts here. The math status byte holds whatever RAM held at
// power-on: it is cleared, then rounding in the floating-point routines is
// switched on.
void WriteTrailer(TextList& out) {
    out.push_back("QMCDSTD");
    WriteRoutineLines(out, {"    clrf {QM_SV7},0", "    bsf {QM_SV7},6,0"});
    out.push_back(" LIST");
}

void WriteLibraryText(TextList& out, RoutineBody (*bodyOf)(Routine)) {
    WriteHeader(out);
    WriteRegisterInclude(out);
    WriteAsmInclude(out);
    WriteConstants(out);
    WritePseudoInstructions(out);
    WriteEquates(out);
    WriteEeData(out);
    WriteVectors(out);
    WriteRoutineSection(out, bodyOf);
    WriteDataTables(out);
    WriteTrailer(out);
}

void Fail(const std::string& message, const std::string& resultLine) {
    ShowMessage(message);
    Driver.ErrorList.push_back(resultLine);
    ++Driver.ErrorCount;
}

}  // namespace

int32_t WriteLibraryFile() { return WriteLibraryFile(CatalogueBody); }

int32_t WriteLibraryFile(RoutineBody (*bodyOf)(Routine)) {
    const std::string& path = Files.LIBRARY_FILENAME;
    MakeWritable(path);
    DeleteFile(path);
    TextFileWriter file;
    if (!file.Create(path)) {
        Fail("Cannot create " + path, "Cannot create file " + path);
        return 0;
    }
    // Whatever was made before a failure still goes into the file.
    TextList lines;
    bool complete = true;
    try {
        WriteLibraryText(lines, bodyOf);
    } catch (const std::bad_alloc&) {
        throw;  // the compile cannot go on: it stops as a whole
    } catch (...) {
        complete = false;
    }
    for (const std::string& line : lines)
        if (!file.WriteLine(line)) {
            complete = false;
            break;
        }
    // A library whose last lines never reached the disk must not pass for
    // a whole one: a failed flush counts like a failed write.
    if (!file.Close()) complete = false;
    if (!complete) {
        Fail("Exception creating " + path, "Exception creating  " + path);
        return 0;
    }
    return 1;
}
