// Float to integer on the simulated device, bit for bit: the value
// truncated toward zero, most significant byte in QM_SV5, W the low byte;
// a value beyond the signed 32-bit range gives its nearer end, 0x7FFFFFFF
// or 0x80000000, and the overflow bit, while -2^31 converts exactly.
// Narrower and unsigned destinations keep the low bytes of this result
// (-1.0 leaves 255 in a byte), so the 32-bit result settles them all.
#include "support/float_bench.h"

#include <gtest/gtest.h>

namespace float_to_int_test {

namespace {

struct Converted {
    uint32_t value;  // QM_SV5 is the most significant byte
    uint8_t w;
    uint8_t status;
};

// QM_SV7 on entry: rounding on, and a division-by-zero bit left by some
// earlier operation, which must stay.
constexpr uint8_t kStatus = kRoundingBit | kDivideByZeroBit;

std::vector<Converted> Convert(const std::vector<Float4>& values, uint8_t status = kStatus,
                               const char* routine = "QM_FLOAT_SIGN_32") {
    static const RoutineBench bench({QM_FLOAT_U32});
    std::vector<BenchCase> cases;
    for (const Float4& v : values) {
        BenchCall call;
        LoadFloat(call, "QM_SV5", v);
        call.loads.emplace_back("QM_SV7", status);
        call.routine = routine;
        call.kept = FloatBytes("QM_SV5");
        call.kept.push_back("WREG");
        call.kept.push_back("QM_SV7");
        cases.push_back({call});
    }
    std::vector<Converted> out;
    for (const std::vector<uint8_t>& k : bench.Run(cases))
        out.push_back({static_cast<uint32_t>(k[0]) << 24 | k[1] << 16 | k[2] << 8 | k[3], k[4], k[5]});
    return out;
}

}  // namespace

TEST(FloatToInteger, HandWorkedCases) {
    struct Case {
        Float4 in;
        uint32_t value;
        uint8_t status;
    } cases[] = {
        {FromHex("00 00 00 00"), 0, kStatus},
        {FromHex("00 FF FF FF"), 0, kStatus},
        {FromHex("7E 7F FF FF"), 0, kStatus},  // just below 1
        {FromIeee(0.75f), 0, kStatus},
        {FromIeee(-0.75f), 0, kStatus},
        {FromIeee(1.0f), 1, kStatus},
        {FromIeee(-1.0f), 0xFFFFFFFF, kStatus},
        {FromIeee(5.7f), 5, kStatus},
        {FromIeee(-5.7f), static_cast<uint32_t>(-5), kStatus},
        {FromIeee(255.9f), 255, kStatus},
        {FromIeee(300.0f), 300, kStatus},
        {FromIeee(-32768.0f), 0xFFFF8000, kStatus},
        {FromIeee(8388608.0f), 8388608, kStatus},
        {FromIeee(16777215.0f), 16777215, kStatus},
        {FromIeee(16777216.0f), 16777216, kStatus},
        {FromHex("9D 7F FF FF"), 0x7FFFFF80, kStatus},  // 2147483520, the largest that fits
        {FromHex("9D FF FF FF"), 0x80000080, kStatus},  // -2147483520
        {FromIeee(-2147483648.0f), 0x80000000, kStatus},
        {FromIeee(2147483648.0f), 0x7FFFFFFF, kStatus | kOverflowBit},
        {FromHex("9E 80 00 01"), 0x80000000, kStatus | kOverflowBit},  // -2147483904
        {FromIeee(-3e9f), 0x80000000, kStatus | kOverflowBit},
        {FromIeee(3e9f), 0x7FFFFFFF, kStatus | kOverflowBit},
        {FromHex("FF 80 00 00"), 0x80000000, kStatus | kOverflowBit},
        {FromHex("FF 7F FF FF"), 0x7FFFFFFF, kStatus | kOverflowBit},
    };
    std::vector<Float4> values;
    for (const Case& c : cases) values.push_back(c.in);
    const std::vector<Converted> results = Convert(values);
    for (size_t i = 0; i < values.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(results[i].value, c.value) << Hex(c.in);
        EXPECT_EQ(results[i].w, static_cast<uint8_t>(c.value)) << Hex(c.in);
        EXPECT_EQ(results[i].status, c.status) << Hex(c.in);
        const IntOutcome m = ModelToInt(c.in);
        EXPECT_EQ(m.value, c.value) << "model: " << Hex(c.in);
        EXPECT_EQ(m.flags | kStatus, c.status) << "model: " << Hex(c.in);
    }
}

// Every exponent from below 1 to beyond the range, both signs, random
// mantissas; and QM_SV7 without the rounding bit, which changes nothing.
TEST(FloatToInteger, AgreesWithTheModelBitForBit) {
    std::mt19937 random(1715);
    std::vector<Float4> values;
    for (int exponent = 120; exponent <= 165; ++exponent)
        for (int i = 0; i < 4; ++i) values.push_back(RandomFloat(random, exponent, exponent));
    for (int i = 0; i < 60; ++i) values.push_back(RandomFloat(random, 0, 255));
    for (uint8_t status : {kStatus, uint8_t{0}}) {
        const std::vector<Converted> results = Convert(values, status);
        for (size_t i = 0; i < values.size(); ++i) {
            const IntOutcome m = ModelToInt(values[i]);
            EXPECT_EQ(results[i].value, m.value) << Hex(values[i]);
            EXPECT_EQ(results[i].w, static_cast<uint8_t>(m.value)) << Hex(values[i]);
            EXPECT_EQ(results[i].status, status | m.flags) << Hex(values[i]);
        }
    }
}

// The entry for a DWORD, which is unsigned: 2^31 up to below 2^32 convert
// exactly, without the overflow bit; everything else as above.
TEST(FloatToInteger, DwordEntryKeepsTheUnsignedRange) {
    const std::pair<Float4, Converted> cases[] = {
        {FromIeee(2147483648.0f), {0x80000000, 0x00, kStatus}},
        {FromIeee(3e9f), {3000000000u, 0x00, kStatus}},
        {FromHex("9E 7F FF FF"), {0xFFFFFF00, 0x00, kStatus}},  // 4294967040, the largest below 2^32
        {FromIeee(4294967296.0f), {0x7FFFFFFF, 0xFF, kStatus | kOverflowBit}},
        {FromIeee(1e10f), {0x7FFFFFFF, 0xFF, kStatus | kOverflowBit}},
        {FromIeee(-3e9f), {0x80000000, 0x00, kStatus | kOverflowBit}},
        {FromHex("9E 80 00 00"), {0x80000000, 0x00, kStatus}},  // -2^31 fits, as a signed value
        {FromIeee(-1.0f), {0xFFFFFFFF, 0xFF, kStatus}},
        {FromIeee(5.7f), {5, 5, kStatus}},
        {FromIeee(0.5f), {0, 0, kStatus}},
    };
    std::vector<Float4> values;
    for (const auto& c : cases) values.push_back(c.first);
    const std::vector<Converted> results = Convert(values, kStatus, "QM_FLOAT_U32");
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(results[i].value, cases[i].second.value) << Hex(values[i]);
        EXPECT_EQ(results[i].w, cases[i].second.w) << Hex(values[i]);
        EXPECT_EQ(results[i].status, cases[i].second.status) << Hex(values[i]);
    }
}

}  // namespace float_to_int_test
