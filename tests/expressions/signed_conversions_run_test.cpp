// SIGNEDTOREAL_08/16/32 and REALTOSIGNED_08/16/32 run in gpsim: a signed
// byte, word or dword becomes the float that the reference model gives for
// its value (rounded to nearest, as the library's start code sets), and a
// float becomes the model's integer truncated toward zero (one beyond the
// 32-bit range saturated by its sign), cut to the destination's width. Both directions also run with the destination over
// the source.
#include "support/case_programs.h"
#include "support/float_model.h"

#include <gtest/gtest.h>

namespace signed_conversions_run_test {

namespace {

uint32_t Mask(int bytes) { return bytes == 4 ? 0xFFFFFFFF : (1u << (8 * bytes)) - 1; }
const char* TypeOf(int width) { return width == 1 ? "BYTE" : width == 2 ? "WORD" : "DWORD"; }
std::string Field(int width) { return width == 1 ? "08" : width == 2 ? "16" : "32"; }

// The float's four bytes as they lie in RAM, read as one little-endian dword.
uint32_t Packed(const Float4& f) { return f[0] | f[1] << 8 | f[2] << 16 | static_cast<uint32_t>(f[3]) << 24; }

const int64_t kIntegers[] = {0,         1,          -1,        2,          -2,         100,       -100,
                             127,       -128,       255,       256,        -256,       32767,     -32768,
                             65535,     65536,      -65536,    1000000,    -1000000,   16777215,  16777216,
                             16777217,  -16777217,  123456789, -123456789, 2147483647, -2147483647 - 1};

const double kReals[] = {0.0,       0.25,       -0.25,  1.0,     -1.0,     1.5,       -1.5,     2.75,
                         127.9,     -128.0,     -128.9, 200.0,   -200.0,   255.5,     32767.5,  -32768.0,
                         40000.0,   -40000.0,   65536.0, 1e9,    -1e9,     2147483520.0, 3e9,   -3e9,
                         16777217.0, 0.999,     -2147483648.0, -2147483904.0, 2147483648.0};

// The sources: SI<i> dwords holding the integers (their low bytes and words
// serve as bytes and words), SF<i> floats set through the dword SFD<i> at
// their address.
CaseLayout Layout() {
    CaseLayout layout;
    uint32_t offset = 0, address = 0x100;
    for (size_t i = 0; i < std::size(kIntegers); ++i) {
        layout.adf += "SI" + std::to_string(i) + ", " + std::to_string(address) + ", DWORD\n";
        layout.start += "SI" + std::to_string(i) + " = " + std::to_string(kIntegers[i] & 0xFFFFFFFF) + "\n";
        address += 4;
    }
    for (size_t i = 0; i < std::size(kReals); ++i) {
        const std::string at = std::to_string(offset), n = std::to_string(i);
        layout.df += "SF" + n + ", " + at + ", FLOAT\nSFD" + n + ", " + at + ", DWORD\n";
        layout.start += "SFD" + n + " = " + std::to_string(Packed(FromIeee(static_cast<float>(kReals[i])))) + "\n";
        offset += 4;
    }
    layout.dfFree = offset;
    layout.adfFrom = address;
    return layout;
}

std::vector<ResultCase> Cases() {
    std::vector<ResultCase> cases;
    for (int width : {1, 2, 4}) {
        for (size_t i = 0; i < std::size(kIntegers); ++i)
            for (bool over : {false, true}) {
                // The value as the source's width reads it.
                const int64_t v = width == 4 ? static_cast<int32_t>(kIntegers[i])
                                  : width == 2 ? static_cast<int16_t>(kIntegers[i])
                                               : static_cast<int8_t>(kIntegers[i]);
                ResultCase c;
                const std::string source = over ? "ALIAS" : "SI" + std::to_string(i);
                if (over) {
                    c.lines.push_back("ALIAS = " + std::to_string(static_cast<uint64_t>(v) & Mask(width)));
                    c.aliasType = TypeOf(width);
                }
                c.lines.push_back("SIGNEDTOREAL_" + Field(width) + " " + source + ", RESULT");
                c.type = "FLOAT";
                c.expected = Packed(ModelFromInt(v, true));
                c.what = "SIGNEDTOREAL_" + Field(width) + " of " + std::to_string(v) + (over ? " in place" : "");
                cases.push_back(c);
            }
        for (size_t i = 0; i < std::size(kReals); ++i)
            for (bool over : {false, true}) {
                const Float4 f = FromIeee(static_cast<float>(kReals[i]));
                ResultCase c;
                const std::string source = over ? "ALIAS" : "SF" + std::to_string(i);
                if (over) {
                    c.lines.push_back("ALIAS = SF" + std::to_string(i));
                    c.aliasType = "FLOAT";
                }
                c.lines.push_back("REALTOSIGNED_" + Field(width) + " " + source + ", RESULT");
                c.type = TypeOf(width);
                c.expected = ModelToInt(f).value & Mask(width);
                c.what = "REALTOSIGNED_" + Field(width) + " of " + std::to_string(kReals[i]);
                if (over) c.what += " in place";
                cases.push_back(c);
            }
    }
    return cases;
}

}  // namespace

TEST(SignedConversionsRun, SignedIntegersAndFloats) { RunCasePrograms(Layout(), Cases()); }

}  // namespace signed_conversions_run_test
