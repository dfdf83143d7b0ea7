// Generated programs for the benchmarks, deterministic so that every run
// measures the same program:
// - `GenerateProgram`: the shape of the compiler's first assembly source (a
//   device header with the register equates, runtime routines at the
//   start, then blocks of code with labels, comment markers and every kind
//   of placeholder at near and far distances), for the listing stage alone;
// - `GenerateImcProgram`: whole intermediate-code programs for kvc, made of
//   statements drawn from a weighted table of statement kinds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A small deterministic generator.
struct Random {
    uint32_t state = 12345;
    uint32_t Next(uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    }
};

// `lines` program lines (about; whole blocks) for `device` (e.g. 18F8722),
// whose register include lies in `deviceDir`.
std::vector<std::string> GenerateProgram(size_t lines, const std::string& device, const std::string& deviceDir);

// What a statement kind writes with: the program's lines, its variables by
// width, fresh labels and the subroutines a GOSUB may call.
class ImcWriter {
public:
    ImcWriter(std::vector<std::string>& lines, Random& random, uint32_t subroutines)
        : lines_(lines), random_(random), subroutines_(subroutines) {}

    void Line(const std::string& text) { lines_.push_back(text); }
    uint32_t Pick(uint32_t below) { return random_.Next(below); }
    std::string Byte();
    std::string Word();
    std::string Dword();
    std::string Float();
    std::string RamString();      // a string buffer in RAM, reached through a pointer
    std::string ProgramString();  // a string in program memory (CONST data)
    std::string NewLabel();
    std::string Subroutine();  // the name of a subroutine, anywhere in the program

private:
    std::string Variable(uint32_t type);

    std::vector<std::string>& lines_;
    Random& random_;
    uint32_t subroutines_;
    uint32_t labels_ = 0;
};

// One kind of statement in the mix: its share, and the line or lines of
// one statement of the kind.
struct StatementKind {
    const char* name;
    uint32_t weight;
    void (*write)(ImcWriter&);
};

// The mixes of the benchmark programs (statement_mix.cpp): every kind of
// statement, mostly comments; and integer code without comments, dense in
// instructions per line.
extern const std::vector<StatementKind> kStatementMix;
extern const std::vector<StatementKind> kDenseMix;

// The device the programs are written for: the most program memory.
extern const char* const kBenchDevice;

struct ImcProgramText {
    std::string text;       // the intermediate code, plain
    std::string companion;  // its companion file, plain
    size_t lines = 0;       // statement lines: declarations, statements, labels
};

// A program of at least `lines` statement lines: the declarations
// (variables, string buffers and strings in program memory), then
// statements drawn from `mix` by weight, in chunks, each chunk followed by
// a subroutine that the program jumps over, so that GOSUBs and GOTOs reach
// both near and far.
ImcProgramText GenerateImcProgram(size_t lines, const std::vector<StatementKind>& mix);

// The program of the speed target: `lines` statement lines (about; whole
// blocks) of eight-line blocks, each a label, a byte sum, a word difference
// with a constant, an IF between bytes, a dword AND, a word move, the IF's
// label and a GOTO to the next block; for the 18F4620 at 20 MHz, or the
// 18F8722 when the program outgrows the 18F4620's 64 KB.
ImcProgramText GenerateBlocksProgram(size_t lines);
