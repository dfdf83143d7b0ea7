// Assignments between integers and FLOATs run in gpsim: bytes, words and
// dwords (all unsigned) and bits into a float, and floats into each
// of them, then integers there and back through a float. The values: 0, 1,
// the largest and smallest of each width, integers of 2^24 and above that
// round to 24 bits (123456789 gives 123456792), floats with fractions,
// negative floats into unsigned targets, zeros of every form, and floats
// that do not fit: 2^31 and beyond give 2147483647, below -2^31 -2147483648,
// with the overflow bit, cut like any other value to a byte or a word
// (-2^31 itself fits). A DWORD is unsigned: 2^31 up to below 2^32 fit it
// whole, and only 2^32 and beyond saturate there. Each target and the
// status byte QM_SV7 must equal the float model.
#include "support/case_program.h"
#include "support/float_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <stdexcept>

namespace float_conversions_run_test {

namespace {

const uint32_t kBytes[] = {0, 1, 127, 128, 200, 255};
const uint32_t kWords[] = {0, 1, 255, 256, 32768, 40000, 65535};
const uint32_t kDwords[] = {0,          1,          0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 16777215,
                            16777216,   16777217,   16777219,   123456789,  0xF8A432EB,
                            0x00FFFFFF, 0x7FFFFF80, 0x01000001};

const std::vector<Float4>& Floats() {
    static const std::vector<Float4> floats = [] {
        std::vector<Float4> f = {{}, FromHex("00 80 00 00"), FromHex("00 12 34 56"), FromHex("01 00 00 00"),
                                 FromHex("FF 40 00 00"), FromHex("FF C0 00 00")};
        for (float v : {0.5f, -0.5f, std::nextafter(1.0f, 0.0f), 1.0f, -1.0f, 1.5f, -1.5f, 255.0f, 255.9f, 256.0f,
                        300.7f, -300.7f, 65535.0f, 65536.0f, 70000.0f, 123456792.0f, -123456792.0f, 2147483520.0f,
                        2147483648.0f, -2147483520.0f, -2147483648.0f, -3e9f, 1e10f, -1e10f, 3e9f,
                        4294967040.0f, -4294967040.0f, 4294967296.0f})
            f.push_back(FromIeee(v));
        return f;
    }();
    return floats;
}

std::string Name(const char* prefix, size_t i) { return prefix + std::to_string(i); }

size_t IndexOf(const Float4& f) {
    for (size_t i = 0; i < Floats().size(); ++i)
        if (Floats()[i] == f) return i;
    throw std::logic_error("no such float in the pool");
}

std::vector<uint8_t> Bytes(const Float4& f) { return {f.begin(), f.end()}; }

std::vector<uint8_t> Bytes(uint32_t value, int size) {
    std::vector<uint8_t> bytes;
    for (int k = 0; k < size; ++k) bytes.push_back(static_cast<uint8_t>(value >> 8 * k));
    return bytes;
}

// The target's letter as RunTargetCases takes it, its size and the pool
// that feeds it.
struct Width {
    char letter;
    const char* pool;
    int size;
    std::span<const uint32_t> values;
};

const Width kWidths[] = {{'B', "BP", 1, kBytes}, {'W', "WP", 2, kWords}, {'D', "DP", 4, kDwords}};

// TARGET = float into an integer of `w`: the integer cut to the width; the
// status byte keeps its overflow bit.
TargetCase FloatInto(const Width& w, const std::string& source, const Float4& f) {
    const IntOutcome i = ModelToInt(f, w.letter);
    return {"TARGET = 0", "TARGET = " + source, w.letter, Bytes(i.value, w.size),
            static_cast<uint8_t>(kRoundingBit | i.flags)};
}

std::vector<TargetCase> AllCases() {
    std::vector<TargetCase> cases;
    for (const Width& w : kWidths) {
        for (size_t i = 0; i < w.values.size(); ++i) {
            const std::string source = Name(w.pool, i);
            const Float4 f = ModelFromInt(w.values[i], true);
            cases.push_back({"TARGETD = 2779096485", "TARGET = " + source, 'F', Bytes(f)});
            // There and back through the float FX.
            TargetCase back = FloatInto(w, "FX", f);
            back.init = "FX = " + source;
            cases.push_back(back);
        }
        for (size_t i = 0; i < Floats().size(); ++i) cases.push_back(FloatInto(w, Name("FP", i), Floats()[i]));
    }
    // A float result and a negated float into a DWORD take the same unsigned
    // range: 3e9 * 1.0 and -(-3e9) give 3000000000, -(-1e10) saturates.
    const auto pool = [](float v) { return Name("FP", IndexOf(FromIeee(v))); };
    const Width& dword = kWidths[2];
    for (const auto& [statement, f] : {std::pair{pool(3e9f) + " * " + pool(1.0f), FromIeee(3e9f)},
                                       {"-" + pool(-3e9f), FromIeee(3e9f)},
                                       {"-" + pool(-4294967040.0f), FromIeee(4294967040.0f)},
                                       {"-" + pool(-1e10f), FromIeee(1e10f)}}) {
        cases.push_back(FloatInto(dword, statement, f));
    }
    // Bits into a float and floats into a bit: bit 0 of the truncated value.
    for (size_t i = 0; i < std::size(kBytes); ++i) {
        const int bit = static_cast<int>(i % 8);
        const uint32_t v = kBytes[i] >> bit & 1;
        cases.push_back({"TARGETD = 0", "TARGET = BP" + std::to_string(i) + "." + std::to_string(bit), 'F',
                         Bytes(ModelFromInt(v, true))});
    }
    for (size_t i = 0; i < Floats().size(); ++i) {
        const int bit = static_cast<int>(i % 8);
        const IntOutcome v = ModelToInt(Floats()[i]);
        const uint8_t before = 0x5A;
        const uint8_t after = static_cast<uint8_t>((before & ~(1u << bit)) | (v.value & 1) << bit);
        cases.push_back({"TARGET = " + std::to_string(before), "TARGET." + std::to_string(bit) + " = " + Name("FP", i),
                         'T', {after}, static_cast<uint8_t>(kRoundingBit | v.flags)});
    }
    return cases;
}

// The pools and FX, then targets with a status byte each, some across bank
// boundaries.
constexpr uint32_t kFloatsAt = CaseProgram::kFirstFree, kBytesAt = 0xB0, kWordsAt = 0x1F9, kDwordsAt = 0x2F8;
constexpr AddressRange kFree[] = {{0xB8, 0x1F9}, {0x207, 0x2F8}, {0x330, 0x600}};

void DeclarePools(CaseProgram& p) {
    for (size_t i = 0; i < Floats().size(); ++i) p.SetFloat(Name("FP", i), kFloatsAt + 4 * uint32_t(i), Floats()[i]);
    p.Declare("FX", "FLOAT", kFloatsAt + 4 * uint32_t(Floats().size()));
    for (const Width& w : kWidths) {
        const uint32_t at = w.letter == 'B' ? kBytesAt : w.letter == 'W' ? kWordsAt : kDwordsAt;
        const char* type = w.letter == 'B' ? "BYTE" : w.letter == 'W' ? "WORD" : "DWORD";
        for (size_t i = 0; i < w.values.size(); ++i)
            p.Set(Name(w.pool, i), type, at + uint32_t(w.size * i), w.values[i]);
    }
}

}  // namespace

TEST(FloatConversionsRun, IntegersToFloatsAndBack) { RunTargetCases(AllCases(), DeclarePools, kFree); }

}  // namespace float_conversions_run_test
