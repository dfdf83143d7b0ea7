// Integers to floats on the simulated device, from every entry, and back
// to an integer through QM_FLOAT_SIGN_32. Bit for bit: values below 2^24
// convert exactly; larger ones keep their 24 leading bits, rounded half
// away from zero with QM_SV7 bit 6 set and truncated with it clear.
#include "support/float_bench.h"

#include <gtest/gtest.h>

namespace int_to_float_test {

namespace {

enum class Entry { U8, S8, U16, S16, Int32, U32, U33, S33 };

struct Conversion {
    Entry entry;
    uint32_t bits;  // the operand as the caller loads it, low byte first
    uint8_t status;
    bool carry = false;  // the 33rd bit of U33 and S33, in STATUS
};

const char* RoutineOf(Entry entry) {
    switch (entry) {
    case Entry::U8: return "QM_U8_FLOAT";
    case Entry::S8: return "QM_S8_FLOAT";
    case Entry::U16: return "QM_U16_FLOAT";
    case Entry::S16: return "QM_S16_FLOAT";
    case Entry::Int32: return "QM_INT32_FLOAT";
    case Entry::U32: return "QM_U32_FLOAT";
    case Entry::U33: return "QM_U33_FLOAT";
    case Entry::S33: return "QM_S33_FLOAT";
    }
    return "";
}

// The number that the entry reads from the operand's bits.
int64_t ValueOf(const Conversion& c) {
    switch (c.entry) {
    case Entry::U8: return static_cast<uint8_t>(c.bits);
    case Entry::S8: return static_cast<int8_t>(c.bits);
    case Entry::U16: return static_cast<uint16_t>(c.bits);
    case Entry::S16: return static_cast<int16_t>(c.bits);
    case Entry::Int32: return static_cast<int32_t>(c.bits);
    case Entry::U32: return c.bits;
    // The carry of a sum is bit 32; that of a difference is clear after a
    // borrow, which takes 2^32 off.
    case Entry::U33: return c.bits + (c.carry ? int64_t{1} << 32 : 0);
    case Entry::S33: return c.bits - (c.carry ? 0 : int64_t{1} << 32);
    }
    return 0;
}

std::string Describe(const Conversion& c) {
    return std::string(RoutineOf(c.entry)) + " of " + std::to_string(ValueOf(c)) + " with QM_SV7 " +
           std::to_string(c.status);
}

// The conversion, keeping the float, W and QM_SV7; then QM_FLOAT_SIGN_32
// on the float, keeping the integer and QM_SV7. The bytes of QM_SV5 that
// an entry does not read hold rubbish, which it must ignore.
BenchCase RoundTrip(const Conversion& c) {
    BenchCall to;
    const std::vector<std::string> sv5 = FloatBytes("QM_SV5");
    const bool inW = c.entry == Entry::U8 || c.entry == Entry::S8;
    const bool wide = c.entry == Entry::Int32 || c.entry == Entry::U32 || c.entry == Entry::U33 || c.entry == Entry::S33;
    const int width = inW ? 0 : wide ? 4 : 2;
    for (int i = 0; i < 4; ++i)
        to.loads.emplace_back(sv5[i], i < width ? static_cast<uint8_t>(c.bits >> 8 * i) : 0xA5);
    to.loads.emplace_back("QM_SV7", c.status);
    if (inW) to.loads.emplace_back("WREG", static_cast<uint8_t>(c.bits));
    if (c.entry == Entry::U33 || c.entry == Entry::S33) to.loads.emplace_back("STATUS", c.carry ? 1 : 0);
    to.routine = RoutineOf(c.entry);
    to.kept = sv5;
    to.kept.push_back("WREG");
    to.kept.push_back("QM_SV7");
    BenchCall back{{}, "QM_FLOAT_SIGN_32", sv5};
    back.kept.push_back("QM_SV7");
    return {to, back};
}

void ExpectRoundTrips(const std::vector<Conversion>& conversions) {
    static const RoutineBench bench(
        {QM_U33_FLOAT, QM_U32_FLOAT, QM_S8_FLOAT, QM_S16_FLOAT, QM_U8_FLOAT, QM_FLOAT_SIGN_32});
    std::vector<BenchCase> cases;
    for (const Conversion& c : conversions) cases.push_back(RoundTrip(c));
    const auto results = bench.Run(cases);
    for (size_t i = 0; i < conversions.size(); ++i) {
        const Conversion& c = conversions[i];
        const std::vector<uint8_t>& k = results[i];
        const Float4 expected = ModelFromInt(ValueOf(c), c.status & kRoundingBit);
        const Float4 got{k[0], k[1], k[2], k[3]};
        EXPECT_EQ(Hex(got), Hex(expected)) << Describe(c);
        EXPECT_EQ(k[4], got[3]) << "W after " << Describe(c);
        EXPECT_EQ(k[5], c.status) << "QM_SV7 after " << Describe(c);
        // And back: the integer the float stands for.
        const IntOutcome back = ModelToInt(expected);
        EXPECT_EQ(static_cast<uint32_t>(k[6]) << 24 | k[7] << 16 | k[8] << 8 | k[9], back.value) << Describe(c);
        EXPECT_EQ(k[10], c.status | back.flags) << Describe(c);
    }
}

}  // namespace

// What the model says, written out, for the values the conversion must get
// right: exact small values, and the large ones that an early version
// got wrong by dropping the low byte before normalising (123456789 gave
// 123456768, where the nearest float is 123456792).
TEST(IntegerToFloat, HandWorkedCases) {
    constexpr uint8_t kRound = kRoundingBit;
    struct Case {
        int64_t value;
        uint8_t status;
        const char* result;
    } cases[] = {
        {0, kRound, "00 00 00 00"},
        {1, kRound, "7F 00 00 00"},
        {-1, kRound, "7F 80 00 00"},
        {255, kRound, "86 7F 00 00"},
        {-128, kRound, "86 80 00 00"},
        {65535, kRound, "8E 7F FF 00"},
        {-32768, kRound, "8E 80 00 00"},
        {16777215, kRound, "96 7F FF FF"},
        {16777217, kRound, "97 00 00 01"},            // halfway: away from zero, 16777218
        {16777217, 0, "97 00 00 00"},                 // 16777216
        {123456789, kRound, "99 6B 79 A3"},           // 123456792
        {123456789, 0, "99 6B 79 A2"},                // 123456784
        {33554431, kRound, "98 00 00 00"},            // 33554432
        {33554431, 0, "97 7F FF FF"},                 // 33554430
        {2147483647, kRound, "9E 00 00 00"},          // 2^31
        {2147483647, 0, "9D 7F FF FF"},               // 2147483520
        {-2147483647 - 1, kRound, "9E 80 00 00"},
        {-2147483647 - 1, 0, "9E 80 00 00"},
    };
    std::vector<Conversion> conversions;
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(ModelFromInt(c.value, c.status & kRound)), c.result) << "model: " << c.value;
        conversions.push_back({Entry::Int32, static_cast<uint32_t>(c.value), c.status});
    }
    ExpectRoundTrips(conversions);
}

// Every entry with 0, 1, its minimum and maximum and values around them,
// values with every bit length, and for 32 bits large values that round,
// with rounding on and off.
TEST(IntegerToFloat, EveryWidthAndSignednessAndBack) {
    std::mt19937 random(1716);
    std::vector<Conversion> conversions;
    for (uint8_t status : {kRoundingBit, uint8_t{0}}) {
        for (Entry entry : {Entry::U8, Entry::S8})
            for (uint32_t bits : {0u, 1u, 2u, 100u, 127u, 128u, 129u, 200u, 254u, 255u})
                conversions.push_back({entry, bits, status});
        for (Entry entry : {Entry::U16, Entry::S16})
            for (uint32_t bits : {0u, 1u, 255u, 256u, 4660u, 32767u, 32768u, 32769u, 65534u, 65535u})
                conversions.push_back({entry, bits, status});
        // The unsigned entry from 2^31 on: the rounding bit (bit 7) set or
        // clear with the bits below it, and the carry of rounding into the
        // exponent (0xFFFFFF80 is 2^32).
        for (Entry entry : {Entry::Int32, Entry::U32})
            for (uint32_t bits : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu, 0xFFFFFFu, 0x1000000u,
                                  0x1000001u, 0xFF000001u, 0x00FFFFFFu, 0x7FFFFF80u, 0x7FFFFFC0u, 0x800000C0u,
                                  0x80000080u, 0x8000007Fu, 0x80000181u, 0xFFFFFF80u, 0xFFFFFF7Fu, 0xC0000040u})
                conversions.push_back({entry, bits, status});
        for (int length = 1; length <= 32; ++length)
            for (int i = 0; i < 3; ++i) {
                uint32_t bits = (static_cast<uint32_t>(random()) | 1u << (length - 1)) & (~0u >> (32 - length));
                if (i == 2) bits = ~bits + 1;  // the negative
                conversions.push_back({Entry::Int32, bits, status});
                conversions.push_back({Entry::U32, bits, status});
            }
        // 33 bits: a sum up to 2^33 - 2 with the carry set, a difference
        // down to -(2^32 - 1) with it clear (its low 32 bits then never 0),
        // the same rounding edges one bit higher, and without the carry the
        // entries that serve 32 bits.
        for (uint32_t bits : {1u, 2u, 3u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFu,
                              0x100u, 0x17Fu, 0x180u, 0x181u, 0xFFFFFF7Fu, 0xFFFFFF80u, 0x7FFFFFC0u, 0x7FFFFF40u,
                              0x7FFFFF3Fu, 0x7FFFFF7Fu, 0x40000000u, 0xB2D05E00u, 0x4D2FA200u, 0x4D2FA201u})
            for (bool carry : {false, true}) {
                conversions.push_back({Entry::U33, bits, status, carry});
                conversions.push_back({Entry::S33, bits, status, carry});
            }
        conversions.push_back({Entry::U33, 0, status, false});
        conversions.push_back({Entry::U33, 0, status, true});
        conversions.push_back({Entry::S33, 0, status, true});
        for (int i = 0; i < 40; ++i) {
            const uint32_t bits = static_cast<uint32_t>(random()) | 1u;
            conversions.push_back({Entry::U33, bits, status, i % 2 == 0});
            conversions.push_back({Entry::S33, bits, status, i % 2 == 0});
        }
    }
    ExpectRoundTrips(conversions);
}

}  // namespace int_to_float_test
