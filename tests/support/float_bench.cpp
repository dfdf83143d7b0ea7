/*
 * Builds bench calls for the float arithmetic routines and checks what the device returns.
 * ArithmeticCall fixes the order of the bytes kept and ReadArithmetic unpacks them in that same
 * order, so the two must change together. RunArithmetic joins them for a whole list of cases, and
 * the two Expect functions compare its results by index, one against a model and the other against
 * values worked out by hand.
 */
#include "support/float_bench.h"

#include <gtest/gtest.h>

std::vector<std::string> FloatBytes(const std::string& variable) {
    return {variable, variable + "H", variable + "HH", variable + "HHH"};
}

void LoadFloat(BenchCall& call, const std::string& variable, const Float4& value) {
    const std::vector<std::string> bytes = FloatBytes(variable);
    // Byte i of the value goes to the i-th name, so Float4 must hold the exponent first, as
    // FloatBytes does.
    for (size_t i = 0; i < 4; ++i) call.loads.emplace_back(bytes[i], value[i]);
}

BenchCall ArithmeticCall(const std::string& routine, const Float4& a, const Float4& b, uint8_t status) {
    BenchCall call;
    LoadFloat(call, "QM_SV5", a);
    LoadFloat(call, "QM_SV6", b);
    call.loads.emplace_back("QM_SV7", status);
    call.routine = routine;
    // This order gives the offsets that ReadArithmetic uses: 0 to 3 for the value, 4 for W and 5
    // for QM_SV7.
    call.kept = FloatBytes("QM_SV5");
    call.kept.push_back("WREG");
    call.kept.push_back("QM_SV7");
    return call;
}

ArithmeticResult ReadArithmetic(const std::vector<uint8_t>& bytes, size_t at) {
    ArithmeticResult r;
    // at() throws if the bench kept fewer bytes than expected, rather than reading past the end.
    for (size_t i = 0; i < 4; ++i) r.value[i] = bytes.at(at + i);
    r.w = bytes.at(at + 4);
    r.status = bytes.at(at + 5);
    return r;
}

Float4 RandomFloat(std::mt19937& random, int low, int high) {
    // The distributions work on int, as the standard does not allow uint8_t there; `low` and
    // `high` must lie within 0 to 255 for the cast to keep them.
    std::uniform_int_distribution<int> exponent(low, high), byte(0, 255);
    // A braced list is evaluated from left to right, so the exponent is drawn first and a given
    // generator state yields the same operand. The sign is the top bit of the second byte.
    return {static_cast<uint8_t>(exponent(random)), static_cast<uint8_t>(byte(random)),
            static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
}

// The last two entries are the extremes of the format: FF 7F FF FF has the highest exponent and
// all mantissa bits set, 01 00 00 00 the lowest exponent above 0 and no mantissa bits.
std::vector<Float4> SpecialFloats() {
    return {
        FromHex("00 00 00 00"), FromHex("00 80 00 00"), FromHex("00 12 34 56"), FromIeee(1.0f),
        FromIeee(-1.0f),        FromIeee(0.5f),         FromIeee(-1.5f),        FromIeee(3.0f),
        FromIeee(0.1f),         FromIeee(-1e-10f),      FromIeee(1e10f),        FromIeee(-3.4e38f),
        FromHex("FF 7F FF FF"), FromHex("01 00 00 00"),
    };
}

std::string Describe(const ArithmeticCase& c) {
    return std::string(c.routine) + " of " + Hex(c.a) + " and " + Hex(c.b) + " with QM_SV7 " + std::to_string(c.status);
}

namespace {

std::vector<ArithmeticResult> RunArithmetic(const RoutineBench& bench, const std::vector<ArithmeticCase>& cases) {
    std::vector<BenchCase> calls;
    // Each case holds a single call, so its result begins at byte 0, the default of
    // ReadArithmetic.
    for (const ArithmeticCase& c : cases) calls.push_back({ArithmeticCall(c.routine, c.a, c.b, c.status)});
    std::vector<ArithmeticResult> results;
    for (const std::vector<uint8_t>& bytes : bench.Run(calls)) results.push_back(ReadArithmetic(bytes));
    return results;
}

}  // namespace

void ExpectModelResults(const RoutineBench& bench, const std::vector<ArithmeticCase>& cases) {
    const std::vector<ArithmeticResult> results = RunArithmetic(bench, cases);
    for (size_t i = 0; i < cases.size(); ++i) {
        const ArithmeticCase& c = cases[i];
        // The model sees just the rounding bit of the status; other bits set on entry must not
        // influence the value.
        const FloatOutcome m = c.model(c.a, c.b, c.status & kRoundingBit);
        EXPECT_EQ(Hex(results[i].value), Hex(m.value)) << Describe(c);
        // Bits set on entry must survive: with 64 on entry and a model flag of 2, QM_SV7 must read
        // 66.
        EXPECT_EQ(results[i].status, c.status | m.flags) << Describe(c);
        // W is compared with the low byte the device itself produced, so a wrong value does not by
        // itself cause a second failure here.
        EXPECT_EQ(results[i].w, results[i].value[3]) << Describe(c);
    }
}

void ExpectWorkedResults(const RoutineBench& bench, const std::vector<WorkedCase>& cases) {
    std::vector<ArithmeticCase> in;
    for (const WorkedCase& c : cases) in.push_back(c.in);
    const std::vector<ArithmeticResult> results = RunArithmetic(bench, in);
    for (size_t i = 0; i < cases.size(); ++i) {
        const WorkedCase& c = cases[i];
        // Compared as text, so a worked result must be written exactly as Hex prints it.
        EXPECT_EQ(Hex(results[i].value), c.result) << Describe(c.in);
        EXPECT_EQ(results[i].status, c.status) << Describe(c.in);
        EXPECT_EQ(results[i].w, results[i].value[3]) << Describe(c.in);
        // The model is held to the same worked values, and the "model: " prefix shows which of the
        // two is wrong.
        const FloatOutcome m = c.in.model(c.in.a, c.in.b, c.in.status & kRoundingBit);
        EXPECT_EQ(Hex(m.value), c.result) << "model: " << Describe(c.in);
        EXPECT_EQ(c.in.status | m.flags, c.status) << "model: " << Describe(c.in);
    }
}
