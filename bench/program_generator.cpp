/*
 * Builds in memory the programs the benchmarks run on, as lists of lines: assembler source full of
 * placeholders for the listing stage, and intermediate code, either drawn from a weighted mix of
 * statements or made of one fixed block repeated. The mixed programs declare their variables and
 * strings first; ImcWriter then picks names from the same tables, so the names it gives out are
 * declared. Intermediate code comes with a companion text whose memory limits must go with the
 * device named in it.
 */
#include "program_generator.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

// Calls draw a routine number below this, and GenerateProgram writes as many routines, so each
// call has its target.
const int kRoutines = 8;
const int kVariables = 16;

std::string L(size_t k) { return "QML_LBL" + std::to_string(k); }

// Adds exactly 11 lines, the number GenerateProgram divides by; a line more or less here has to
// change it there.
void AddBlock(std::vector<std::string>& out, size_t k, size_t blocks, Random& random) {
    // Targets stay within the labels written: the last block aims at itself instead of a next one,
    // and blocks 0 to 3 go back to block 0 (block 5 goes back to 2).
    const size_t nearForward = k + 1 < blocks ? k + 1 : k;
    const size_t nearBack = k > 3 ? k - 3 : 0;
    const size_t anywhere = random.Next(static_cast<uint32_t>(blocks));
    const std::string var = "V" + std::to_string(k % kVariables);
    out.push_back(L(k));
    out.push_back("    movlw " + std::to_string(random.Next(256)));
    out.push_back("    movwf " + var + ",0");
    out.push_back("NOP;#REQ#_BJUMP 1,STATUS,2," + L(nearForward));
    out.push_back("NOP;#REQ#_CALL QM_ROUTINE" + std::to_string(random.Next(kRoutines)));
    out.push_back("NOP; L#MK source comment " + std::to_string(k));
    out.push_back("    movf " + var + ",w,0");
    out.push_back("NOP;#REQ#_GOTO " + L(nearBack));
    out.push_back("NOP;#REQ#_BJUMP 0," + var + "," + std::to_string(random.Next(8)) + "," + L(anywhere));
    out.push_back("NOP;[BRA#] " + L(nearForward));
    out.push_back("NOP;#REQ#_GOTO " + L(anywhere));
}

}  // namespace

std::vector<std::string> GenerateProgram(size_t lines, const std::string& device, const std::string& deviceDir) {
    std::vector<std::string> out = {" LIST", " processor PIC" + device, " radix DEC", " errorlevel 2"};
    std::ifstream registers(deviceDir + "/P" + device + ".INC");
    // A register file that cannot be opened adds no lines and raises no error here.
    for (std::string line; std::getline(registers, line);) out.push_back(line);
    for (int v = 0; v < kVariables; ++v) out.push_back("V" + std::to_string(v) + " equ " + std::to_string(0x20 + v));
    out.push_back("    org 0x00");
    out.push_back("    NOP;#REQ#_GOTO QMCDSTD");
    for (int r = 0; r < kRoutines; ++r) {
        out.push_back("QM_ROUTINE" + std::to_string(r));
        out.push_back("    incf V0,f,0");
        out.push_back("    return 0");
    }
    out.push_back("QMCDSTD");
    const size_t header = out.size();
    // Rounded up past the lines asked for: 5000 lines after a header of 1000 give 4000 / 11 + 1 =
    // 364 blocks, 4004 lines. A header that is already long enough still gets one block.
    const size_t blocks = lines > header ? (lines - header) / 11 + 1 : 1;
    Random random;
    for (size_t k = 0; k < blocks; ++k) AddBlock(out, k, blocks, random);
    out.push_back(" LIST");
    out.push_back("QM#ASMEND");
    out.push_back("    END");
    return out;
}

const char* const kBenchDevice = "18F8722";  // 128 KB of program memory

namespace {

// The variables: in the DF block (access bank) and, by ADF, in banked RAM,
// so that the code selects banks as real programs do. Per bank: bytes,
// words, dwords and floats, in this order.
const uint32_t kBanks = 14;
// The type indexes all four tables, so their order must agree. A bank holds 6 + 3 * 2 + 2 * 4 + 2
// * 4 = 28 bytes of variables.
const uint32_t kPerBank[] = {6, 3, 2, 2};
const char* const kTypeWords[] = {"BYTE", "WORD", "DWORD", "FLOAT"};
const char* const kPrefixes[] = {"B", "W", "D", "F"};
const uint32_t kSizes[] = {1, 2, 4, 4};

std::string VariableName(uint32_t type, uint32_t bank, uint32_t k) {
    return kPrefixes[type] + std::to_string(bank) + "_" + std::to_string(k);
}

// String buffers of 32 bytes in the bank after the variables, and strings
// in program memory.
const uint32_t kRamStrings = 6;
// Six buffers take 192 bytes, which fit in the one bank of 256 they are given.
const uint32_t kStringBytes = 32;
const uint32_t kProgramStrings = 8;
std::string RamStringName(uint32_t k) { return "STR" + std::to_string(k); }
std::string ProgramStringName(uint32_t k) { return "MSG" + std::to_string(k); }

// "DF ... EDF" for bank 0, "ADF ... EADF" for the others and the string
// buffers, then the program-memory strings in a CONST block.
void Declare(std::vector<std::string>& out) {
    for (uint32_t bank = 0; bank < kBanks; ++bank) {
        // ADF opens once, at bank 1, and stays open through the later banks and the string
        // buffers.
        if (bank <= 1) out.push_back(bank == 0 ? "DF" : "ADF");
        uint32_t offset = bank == 0 ? 0 : 0x100 * bank;
        for (uint32_t type = 0; type < 4; ++type)
            for (uint32_t k = 0; k < kPerBank[type]; ++k, offset += kSizes[type])
                out.push_back(VariableName(type, bank, k) + ", " + std::to_string(offset) + ", " + kTypeWords[type]);
        if (bank == 0) out.push_back("EDF");
    }
    for (uint32_t k = 0; k < kRamStrings; ++k)
        out.push_back(RamStringName(k) + ", " + std::to_string(0x100 * kBanks + kStringBytes * k) + ", BYTE");
    out.push_back("EADF");
    out.push_back("CONST");
    // The character '0' + k is a digit only for up to ten strings: k = 3 gives 51, the digit 3.
    for (uint32_t k = 0; k < kProgramStrings; ++k) {
        // "READING k" and its terminator, padded to an even length.
        std::string data = "@ db 82,69,65,68,73,78,71,32," + std::to_string('0' + k) + ",0";
        out.push_back(ProgramStringName(k) + ":");
        out.push_back(data);
    }
    out.push_back("ENDCONST");
}

// `total` must be the sum of the weights. With weights 3, 1 and 6, r = 3 passes the first kind,
// becomes 0 and takes the second; a kind of weight 0 is passed over.
const StatementKind& Draw(const std::vector<StatementKind>& mix, uint32_t total, Random& random) {
    uint32_t r = random.Next(total);
    for (const StatementKind& kind : mix) {
        if (r < kind.weight) return kind;
        r -= kind.weight;
    }
    return mix.back();
}

}  // namespace

// Most variables a program uses lie in the access bank, as the front end
// puts them there first.
std::string ImcWriter::Variable(uint32_t type) {
    // Three draws in four give bank 0, the fourth one of the banks 1 to 13.
    const uint32_t bank = Pick(4) ? 0 : 1 + Pick(kBanks - 1);
    return VariableName(type, bank, Pick(kPerBank[type]));
}

std::string ImcWriter::Byte() { return Variable(0); }
std::string ImcWriter::Word() { return Variable(1); }
std::string ImcWriter::Dword() { return Variable(2); }
std::string ImcWriter::Float() { return Variable(3); }
std::string ImcWriter::RamString() { return RamStringName(Pick(kRamStrings)); }
std::string ImcWriter::ProgramString() { return ProgramStringName(Pick(kProgramStrings)); }
std::string ImcWriter::NewLabel() { return "L" + std::to_string(labels_++); }
// The subroutine may come later in the program or not be written yet, so GenerateImcProgram has to
// write all of them, however few lines are asked for.
std::string ImcWriter::Subroutine() { return "SUB" + std::to_string(Pick(subroutines_)); }

ImcProgramText GenerateImcProgram(size_t lines, const std::vector<StatementKind>& mix) {
    uint32_t total = 0;
    for (const StatementKind& kind : mix) total += kind.weight;
    // Also refuses a mix whose weights are all 0, before Draw would ask for a number below 0.
    if (total == 0) throw std::invalid_argument("the statement mix is empty");

    std::vector<std::string> out = {"DEVICE " + std::string(kBenchDevice)};
    Declare(out);
    out.push_back("START:");
    // A subroutine every 100 lines or so; the chunks between them fill the
    // lines asked for.
    const uint32_t subroutines = static_cast<uint32_t>(std::max<size_t>(4, lines / 100));
    const uint32_t kSubroutineStatements = 3;
    // Four lines frame the body (GOTO, SUB, RETURN, OVER), and a statement is reckoned at two
    // lines.
    const size_t subroutineLines = 4 + 2 * kSubroutineStatements;  // about
    // For 1000 lines there are 10 subroutines; 212 lines are out already, so the share is 788 / 10
    // = 78 and a chunk 68 lines.
    const size_t share = lines > out.size() ? (lines - out.size()) / subroutines : 0;
    const size_t chunkLines = share > subroutineLines ? share - subroutineLines : 1;
    Random random;
    ImcWriter writer(out, random, subroutines);
    // Goes on until both the subroutines and the lines are there; the length is a minimum, and the
    // last statements may pass it.
    for (uint32_t sub = 0; sub < subroutines || out.size() < lines; ++sub) {
        // A statement kind must add at least one line, or the chunk never fills.
        const size_t chunkEnd = out.size() + chunkLines;
        while (out.size() < chunkEnd) Draw(mix, total, random).write(writer);
        if (sub >= subroutines) continue;
        const std::string name = std::to_string(sub);
        // The main path jumps over the body, which would otherwise run into its RETURN without a
        // GOSUB.
        out.push_back("GOTO OVER" + name);
        out.push_back("SUB" + name + ":");
        for (uint32_t k = 0; k < kSubroutineStatements; ++k) Draw(mix, total, random).write(writer);
        out.push_back("RETURN");
        out.push_back("OVER" + name + ":");
    }
    out.push_back("DONE:");
    out.push_back("END");

    ImcProgramText program;
    for (const std::string& line : out) program.text += line + "\n";
    program.lines = out.size();
    program.companion = "MAXRAM=3936\nMAXROM=131072\n";
    return program;
}

namespace {

// A block takes some 58 bytes of code.
const size_t kBlockLines = 8;
// At 58 bytes each, 1050 blocks take 60900 of the 65536 bytes, which leaves room for the rest.
const size_t kBlocksIn64K = 1050;

void WriteBlock(std::vector<std::string>& out, size_t k, size_t blocks) {
    const std::string n = std::to_string(k);
    out.push_back("L" + n + ":");
    out.push_back("B1 = B2 + B3");
    // The constant stays at or below 60999, so it fits in an unsigned 16-bit word, and differs
    // between neighbouring blocks.
    out.push_back("W1 = W2 - " + std::to_string(1000 + k % 60000));
    out.push_back("IF B1 > B2 THEN M" + n);
    out.push_back("D1 = D2 & D3");
    out.push_back("W3 = W1");
    out.push_back("M" + n + ":");
    // The last block jumps back to L0, so the blocks form a ring and the label exists even for a
    // single block.
    out.push_back("GOTO L" + std::to_string((k + 1) % blocks));
}

}  // namespace

ImcProgramText GenerateBlocksProgram(size_t lines) {
    const size_t blocks = std::max<size_t>(1, lines / kBlockLines);
    // Chooses the device here and the companion's limits below; the two must change together.
    const bool small = blocks <= kBlocksIn64K;
    std::vector<std::string> out = {std::string("DEVICE ") + (small ? "18F4620" : kBenchDevice), "XTAL_ACTUAL 20000000",
                                    "DF"};
    const char* const declarations[] = {"B1, 0, BYTE", "B2, 1, BYTE",   "B3, 2, BYTE",    "W1, 3, WORD",
                                        "W2, 5, WORD", "W3, 7, WORD",   "D1, 9, DWORD",   "D2, 13, DWORD",
                                        "D3, 17, DWORD"};
    out.insert(out.end(), std::begin(declarations), std::end(declarations));
    out.push_back("EDF");
    out.push_back("START:");
    const size_t head = out.size();
    for (size_t k = 0; k < blocks; ++k) WriteBlock(out, k, blocks);
    out.push_back("END");

    ImcProgramText program;
    for (const std::string& line : out) program.text += line + "\n";
    // Counts the blocks' lines alone, without the declarations, START and END: 20 lines asked for
    // give 2 blocks and 16 here. GenerateImcProgram counts its whole text.
    program.lines = out.size() - head - 1;
    program.companion = small ? "MAXRAM=3968\nMAXROM=65536\n" : "MAXRAM=3936\nMAXROM=131072\n";
    return program;
}
