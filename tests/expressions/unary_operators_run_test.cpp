// Unary negate and complement run in gpsim: `T = -S` and `T = ~S` for every
// pair of a source kind (byte, word, dword, bit, constant, float) and a
// target kind (byte, bit, word, dword, float), in place (`X = -X`), with
// sources and targets in the access bank, in banked RAM and across bank
// boundaries. Each target must hold the value worked out here from the
// source's unsigned value: its two's complement in the target's width (a
// bit as 0 or all ones), or its complement in the source's width, narrowed
// to the target's low bytes or widened with ones (a constant complemented
// in the target's width); into a float the exact negative number, or the
// complement converted unsigned, exactly as the float model converts; a
// float negated by its sign bit and truncated toward zero into integers.
#include "support/case_program.h"
#include "support/float_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <random>

namespace unary_operators_run_test {

namespace {

const uint32_t kBytes[] = {0, 1, 5, 127, 128, 129, 200, 255};
const uint32_t kWords[] = {0, 1, 5, 255, 256, 32767, 32768, 40000, 65535};
const uint32_t kDwords[] = {0, 1, 5, 65536, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 123456789};
const char* const kConstants[] = {"0",   "1",     "5",     "127",        "128",       "200",       "255",
                                  "256", "300",   "65535", "70000",      "2147483647", "4294967295", "$80000000"};
const float kFloats[] = {0.0f, 1.5f, -2.7f, 2.5f, 300.0f, -1.5f, 1.5e10f, -3e9f, 0.4f, 65536.9f};

// The pools: floats in the access bank; bytes in the access bank and in
// bank 3; words from 0x2F7, one across banks 2 and 3; dwords from 0x4F2,
// one across banks 4 and 5. The words WD<address> at 0x7F, 0x1FF and 0x3FF
// have their high byte in another bank than their low byte (at 0x7F the low
// byte lies in the access bank); the one at 0x150 has both in bank 1.
constexpr uint32_t kFloatsAt = CaseProgram::kFirstFree, kWordsAt = 0x2F7, kDwordsAt = 0x4F2;
uint32_t ByteAddress(size_t i) { return i % 2 == 0 ? 0x4B + static_cast<uint32_t>(i) : 0x380 + static_cast<uint32_t>(i); }
const uint32_t kSplitWords[] = {0x7F, 0x1FF, 0x3FF, 0x150};
constexpr AddressRange kFree[] = {{0x54, 0x7F}, {0x81, 0x150}, {0x152, 0x1FF}, {0x201, 0x2F7},
                                  {0x309, 0x380}, {0x388, 0x3FF}, {0x401, 0x4F2}, {0x512, 0x600}};

Float4 AsFloat4(float v) { return v == 0 ? Float4{} : FromIeee(v); }

void DeclarePools(CaseProgram& p) {
    for (size_t i = 0; i < std::size(kFloats); ++i)
        p.SetFloat("FP" + std::to_string(i), kFloatsAt + 4 * uint32_t(i), AsFloat4(kFloats[i]));
    for (size_t i = 0; i < std::size(kBytes); ++i) p.Set("UB" + std::to_string(i), "BYTE", ByteAddress(i), kBytes[i]);
    for (size_t i = 0; i < std::size(kWords); ++i)
        p.Set("UW" + std::to_string(i), "WORD", kWordsAt + 2 * uint32_t(i), kWords[i]);
    for (size_t i = 0; i < std::size(kDwords); ++i)
        p.Set("UD" + std::to_string(i), "DWORD", kDwordsAt + 4 * uint32_t(i), kDwords[i]);
    for (uint32_t at : kSplitWords) p.Declare("WD" + std::to_string(at), "WORD", at);
}

struct Source {
    char letter;
    std::string text;
    uint32_t value;  // an integer's bits (a constant's modulo 2^32); a bit's 0 or 1
    Float4 f;        // a float source
};

int Width(char letter) { return letter == 'B' ? 8 : letter == 'W' ? 16 : letter == 'T' ? 1 : 32; }
uint32_t Mask(int width) { return width == 32 ? 0xFFFFFFFF : (1u << width) - 1; }

// The integer a unary operator leaves in a target of `width` bits: -200
// into a word is 65336.
uint32_t IntegerResult(char prefix, const Source& s, int width) {
    if (prefix == '~') return ~s.value & Mask(width);
    return (0u - s.value) & Mask(width);
}

// Into a float: a negation the exact negative number (-200.0 from a byte
// 200); a complement in the source's width (a bit's as a byte), or in 32
// bits for a constant, converted unsigned.
Float4 FloatResult(char prefix, const Source& s) {
    if (prefix == '-') return ModelFromInt(-static_cast<int64_t>(s.value), true);
    const int width = s.letter == 'T' ? 8 : s.letter == 'C' ? 32 : Width(s.letter);
    return ModelFromInt(IntegerResult(prefix, s, width), true);
}

std::vector<uint8_t> Bytes(uint32_t value, int count) {
    std::vector<uint8_t> bytes;
    for (int k = 0; k < count; ++k) bytes.push_back(static_cast<uint8_t>(value >> 8 * k));
    return bytes;
}

class CaseMaker {
public:
    std::vector<TargetCase> cases;

    // T = prefix S into a target of kind `target`; the source is the target
    // itself when `inPlace`.
    void Add(char prefix, Source s, char target, bool inPlace = false) {
        TargetCase c;
        c.result = target;
        const int size = target == 'W' ? 2 : target == 'B' || target == 'T' ? 1 : 4;
        const uint32_t before = 0xA5A5A5A5 & Mask(8 * size);
        std::string lhs = "TARGET";
        if (inPlace) {
            c.init = (target == 'F' ? "TARGETD = " + std::to_string(DwordOf(s.f)) : "TARGET = " + std::to_string(s.value));
            s.text = "TARGET";
        } else {
            c.init = std::string(target == 'F' ? "TARGETD" : "TARGET") + " = " + std::to_string(before);
        }
        if (s.letter == 'F') {
            const Float4 negated = Negated(s.f);
            if (target == 'F') {
                c.expected.assign(negated.begin(), negated.end());
            } else {
                const IntOutcome integer = ModelToInt(negated, target);
                c.status |= integer.flags;
                c.expected = Bytes(integer.value, size);
            }
        } else if (target == 'F') {
            const Float4 f = FloatResult(prefix, s);
            c.expected.assign(f.begin(), f.end());
        } else if (target != 'T') {
            c.expected = Bytes(IntegerResult(prefix, s, 8 * size), size);
        }
        if (target == 'T') {
            const int bit = static_cast<int>(rng_() % 8);
            lhs += "." + std::to_string(bit);
            // Negation keeps bit 0, complement inverts it; a float gives bit
            // 0 of its truncated integer.
            const uint32_t low = s.letter == 'F' ? c.expected[0] & 1 : (s.value & 1) ^ (prefix == '~');
            c.expected = Bytes((before & ~(1u << bit)) | (low << bit), 1);
        }
        c.statement = lhs + " = " + prefix + s.text;
        cases.push_back(c);
    }

    // A byte negated into one of the words whose bytes lie in two banks,
    // then copied to the target.
    void AddNegatedByteIntoWord(const Source& s, uint32_t word) {
        const std::string name = "WD" + std::to_string(word);
        cases.push_back({"", name + " = -" + s.text + "\nTARGET = " + name, 'W', Bytes(IntegerResult('-', s, 16), 2)});
    }

    // A constant the assignment takes: a negated one the target can hold,
    // a complemented one that fits the target itself (the complement is
    // taken in the target's width); it refuses one it would have to cut.
    // A literal without a minus sign is its unsigned value.
    Source PickConstantFor(char prefix, char target) {
        const std::map<char, std::pair<int64_t, int64_t>> kRanges = {
            {'B', {-128, 255}}, {'T', {-128, 255}}, {'W', {-32768, 65535}}, {'D', {INT32_MIN, UINT32_MAX}}};
        for (;;) {
            const Source s = Pick('C');
            const int64_t k = s.value;
            const int64_t value = prefix == '-' ? -k : k;
            if (target == 'F' || (value >= kRanges.at(target).first && value <= kRanges.at(target).second)) return s;
        }
    }

    Source Pick(char letter) {
        auto index = [&](size_t size) { return static_cast<size_t>(rng_() % size); };
        switch (letter) {
        case 'B': {
            const size_t i = index(std::size(kBytes));
            return {'B', "UB" + std::to_string(i), kBytes[i], {}};
        }
        case 'W': {
            const size_t i = index(std::size(kWords));
            return {'W', "UW" + std::to_string(i), kWords[i], {}};
        }
        case 'D': {
            const size_t i = index(std::size(kDwords));
            return {'D', "UD" + std::to_string(i), kDwords[i], {}};
        }
        case 'T': {
            const size_t i = index(std::size(kBytes));
            const int bit = static_cast<int>(rng_() % 8);
            return {'T', "UB" + std::to_string(i) + "." + std::to_string(bit), (kBytes[i] >> bit) & 1, {}};
        }
        case 'C': {
            const std::string text = kConstants[index(std::size(kConstants))];
            const uint32_t value = text[0] == '$' ? static_cast<uint32_t>(std::strtoul(text.c_str() + 1, nullptr, 16))
                                                  : static_cast<uint32_t>(std::strtoull(text.c_str(), nullptr, 10));
            return {'C', text, value, {}};
        }
        default: {
            const size_t i = index(std::size(kFloats));
            return {'F', "FP" + std::to_string(i), 0, AsFloat4(kFloats[i])};
        }
        }
    }

private:
    std::mt19937 rng_{2323};
};

std::vector<TargetCase> AllCases() {
    CaseMaker make;
    for (char prefix : {'-', '~'})
        for (char source : std::string("BWDTCF"))
            for (char target : std::string("BTWDF")) {
                if (prefix == '~' && source == 'F') continue;  // refused: a float has no complement
                for (int n = 0; n < 8; ++n)
                    make.Add(prefix, source == 'C' ? make.PickConstantFor(prefix, target) : make.Pick(source), target);
                if (source == target && source != 'T')
                    for (int n = 0; n < 3; ++n) make.Add(prefix, make.Pick(source), target, true);
            }
    // Every byte negated into a word, in every bank placement of the word.
    for (size_t i = 0; i < std::size(kBytes); ++i)
        for (uint32_t word : kSplitWords) make.AddNegatedByteIntoWord({'B', "UB" + std::to_string(i), kBytes[i], {}}, word);
    return make.cases;
}

}  // namespace

TEST(UnaryOperatorsRun, EveryPairOfKindsInEveryPlacement) { RunTargetCases(AllCases(), DeclarePools, kFree); }

}  // namespace unary_operators_run_test
