// End-to-end tests of code that writes memory through pointers check the
// whole of RAM, not only the bytes a case means to write: the program first
// fills a range with a pattern that differs from byte to byte, the test
// applies to a model what each case should write, in program order, and
// the range read back from gpsim must equal the model. A stray write is
// caught as surely as a missing one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t PatternByte(uint32_t address) { return static_cast<uint8_t>((address & 0xFF) ^ 0x5A); }

// Intermediate-code lines that fill [first, end) with the pattern through
// FSR0 (end above first, in the same 4 KB). They use the label FILLRAM.
std::string FillRamWithPattern(uint32_t first, uint32_t end);

// What RAM from `first` should hold.
class RamModel {
public:
    RamModel(uint32_t first, uint32_t end);

    uint8_t At(uint32_t address) const { return bytes_.at(address - first_); }
    void Write(uint32_t address, const std::vector<uint8_t>& bytes);
    void Fill(uint32_t address, uint32_t count, uint8_t value);
    // The bytes from `address` as the model holds them now.
    std::vector<uint8_t> Read(uint32_t address, uint32_t count) const;
    // A 16-bit value, low byte first.
    void WriteWord(uint32_t address, uint32_t value) { Write(address, {uint8_t(value), uint8_t(value >> 8)}); }

    uint32_t First() const { return first_; }
    uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }

    // The addresses where `actual` (read from `First()`) differs, with
    // both values and the name of the case that wrote there last; empty
    // when they agree.
    std::string Differences(const std::vector<uint8_t>& actual) const;

    // Names the case that writes next, for Differences.
    void Case(const std::string& name) { current_ = name; }

private:
    uint32_t first_;
    std::vector<uint8_t> bytes_;
    std::vector<std::string> writer_;
    std::string current_ = "fill";
};

// A program of cases on an 18F4620 (gpsim's largest PIC18), over its RAM
// above the access RAM (0x080-0xF7F): ADF declarations and code as they
// grow, with the model of that RAM. Words from 0x082 up keep captured
// registers; the DF variables, in the access RAM, are the cases' inputs.
struct RamProgram {
    static constexpr uint32_t kFirst = 0x080, kEnd = 0xF80;

    std::string adf = "ADF\nRAMIMAGE, 128, BYTE\n", code;
    RamModel ram{kFirst, kEnd};
    uint32_t nextCapture = 0x082;
    int names = 0;

    void Line(const std::string& line) { code += line + "\n"; }
    void Case(const std::string& name) { ram.Case(name); }
    // A new ADF variable of `type` (BYTE, WORD, DWORD) at `address`.
    std::string Absolute(const char* type, uint32_t address);
    // A register pair (FSR0L, FSR1L, TBLPTRL) kept in a word, which must
    // then hold `expected`.
    void Capture(const std::string& low, uint32_t expected);
    // LOAD#EA of an FSR.
    void Point(int fsr, uint32_t address);

    // The whole program: the device, the DF block, the ADF block, START,
    // the pattern fill, `setup`, the cases, DONE, then `tail`.
    std::string Text(const std::string& df, const std::string& setup, const std::string& tail = "") const;
};

// Compiles the text with kvc, runs it to DONE in gpsim and compares the
// RAM with the model.
void ExpectRamAsModelled(const RamProgram& program, const std::string& text);
