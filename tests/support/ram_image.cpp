/*
 * Builds intermediate-code programs and, beside them, a model of the RAM they should leave.
 * RamProgram appends declarations and code while the test records the expected writes in the
 * RamModel; Text then joins the pieces, and ExpectRamAsModelled runs the result and compares. The
 * fill code and the model's constructor must produce the same pattern, or untouched bytes would
 * show as differences.
 */
#include "support/ram_image.h"

#include "support/simulator.h"

#include <cstdio>
#include <gtest/gtest.h>

std::string FillRamWithPattern(uint32_t first, uint32_t end) {
    auto hex = [](uint32_t value) {
        // cpfseq skips the branch back when the bytes match, so the loop ends when both halves of
        // FSR0 equal `end`. For 0xF80 the low byte already matches at 0x180, but the high byte
        // sends it back.
        char text[16];
        std::snprintf(text, sizeof text, "0x%02X", value);
        return std::string(text);
    };
    // byte = (low address byte) XOR 0x5A, until FSR0 reaches `end`.
    return "LOAD#EA 0, " + hex(first) + "\nFILLRAM:\n@ movf FSR0L,0,0\n@ xorlw 0x5A\n@ movwf POSTINC0,0\n" +
           "@ movlw " + hex(end & 0xFF) + "\n@ cpfseq FSR0L,0\nASM#BRA FILLRAM\n" +
           "@ movlw " + hex(end >> 8) + "\n@ cpfseq FSR0H,0\nASM#BRA FILLRAM\n";
}

RamModel::RamModel(uint32_t first, uint32_t end) : first_(first), bytes_(end - first), writer_(end - first, "fill") {
    for (uint32_t a = first; a < end; ++a) bytes_[a - first] = PatternByte(a);
}

void RamModel::Write(uint32_t address, const std::vector<uint8_t>& bytes) {
    for (size_t k = 0; k < bytes.size(); ++k) {
        // at() throws for an address outside the model; one below first_ wraps to a huge index and
        // throws as well.
        bytes_.at(address + k - first_) = bytes[k];
        writer_.at(address + k - first_) = current_;
    }
}

void RamModel::Fill(uint32_t address, uint32_t count, uint8_t value) {
    Write(address, std::vector<uint8_t>(count, value));
}

std::vector<uint8_t> RamModel::Read(uint32_t address, uint32_t count) const {
    // The range has to lie inside the model, as the iterators are not checked.
    return std::vector<uint8_t>(bytes_.begin() + (address - first_), bytes_.begin() + (address - first_ + count));
}

std::string RamModel::Differences(const std::vector<uint8_t>& actual) const {
    std::string text;
    int shown = 0;
    for (size_t k = 0; k < bytes_.size(); ++k) {
        // A byte missing from a short `actual` counts as a difference.
        if (k < actual.size() && actual[k] == bytes_[k]) continue;
        if (++shown > 40) return text + "...\n";
        char line[128];
        if (k < actual.size())
            std::snprintf(line, sizeof line, "0x%03zX: expected 0x%02X, got 0x%02X (", first_ + k, bytes_[k], actual[k]);
        else
            std::snprintf(line, sizeof line, "0x%03zX: expected 0x%02X, got nothing (", first_ + k, bytes_[k]);
        text += line + writer_[k] + ")\n";
    }
    return text;
}

std::string RamProgram::Absolute(const char* type, uint32_t address) {
    const std::string name = "A" + std::to_string(names++);
    adf += name + ", " + std::to_string(address) + ", " + type + "\n";
    return name;
}

void RamProgram::Capture(const std::string& low, uint32_t expected) {
    // The word's address is used for the declaration and the model before it advances: captures go
    // to 0x082, 0x084 and so on, recorded under the current case.
    Line("LOAD#ADDR " + Absolute("WORD", nextCapture) + ", " + low);
    ram.WriteWord(nextCapture, expected);
    nextCapture += 2;
}

void RamProgram::Point(int fsr, uint32_t address) {
    Line("LOAD#EA " + std::to_string(fsr) + ", " + std::to_string(address));
}

std::string RamProgram::Text(const std::string& df, const std::string& setup, const std::string& tail) const {
    // `setup` follows the fill, which would otherwise overwrite anything it stores in the range.
    return "DEVICE 18F4620\n" + df + adf + "EADF\nSTART:\n" + FillRamWithPattern(kFirst, kEnd) + setup + code +
           "DONE:\nRETURN\n" + tail;
}

void ExpectRamAsModelled(const RamProgram& program, const std::string& text) {
    KvcWorkspace ws;
    const std::optional<DoneRun> done = CompileAndRunToDone(ws, "ram.imc", {text, "MAXRAM=3968\nMAXROM=65536\n"},
                                                            {"RAMIMAGE", static_cast<int>(program.ram.Size())});
    // Stops here if the run gave no result, before `done` is dereferenced.
    ASSERT_TRUE(done);
    EXPECT_EQ(program.ram.Differences(done->run.bytes.at("RAMIMAGE")), "");
}
