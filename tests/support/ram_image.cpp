#include "support/ram_image.h"

#include <cstdio>

std::string FillRamWithPattern(uint32_t first, uint32_t end) {
    auto hex = [](uint32_t value) {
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
        bytes_.at(address + k - first_) = bytes[k];
        writer_.at(address + k - first_) = current_;
    }
}

void RamModel::Fill(uint32_t address, uint32_t count, uint8_t value) {
    Write(address, std::vector<uint8_t>(count, value));
}

std::vector<uint8_t> RamModel::Read(uint32_t address, uint32_t count) const {
    return std::vector<uint8_t>(bytes_.begin() + (address - first_), bytes_.begin() + (address - first_ + count));
}

std::string RamModel::Differences(const std::vector<uint8_t>& actual) const {
    std::string text;
    int shown = 0;
    for (size_t k = 0; k < bytes_.size(); ++k) {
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
