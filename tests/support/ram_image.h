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
