// Cycle counts of the multiply and divide routines, measured in gpsim from
// the call to the instruction after it, against counts worked out from the
// paths through their instructions: one cycle each, two for call, return,
// movff, a taken branch and a skip.
#include "library/routine_catalogue.h"
#include "support/routine_program.h"

#include <bit>
#include <gtest/gtest.h>
#include <iostream>

namespace routine_cycles_test {

namespace {

constexpr uint64_t kCallAndReturn = 4;

// Branch-free: 21 one-cycle instructions and four movff.
uint64_t Mult16x16Cycles() { return kCallAndReturn + 21 + 4 * 2; }

// 32 iterations of 15 cycles, 13 more for each set multiplier bit, the last
// one leaving through the skip of decfsz.
uint64_t Mult32x32Cycles(uint32_t multiplier) {
    return kCallAndReturn + 6 + 32 * 15 + 13 * std::popcount(multiplier) - 1;
}

// 16 iterations of 16 cycles, 6 more for each quotient bit 0 (the divisor
// added back), then the movf of the result.
uint64_t Dvd16x16Cycles(uint16_t dividend, uint16_t divisor) {
    const int quotientBits = divisor ? std::popcount(static_cast<uint16_t>(dividend / divisor)) : 16;
    return kCallAndReturn + 4 + 16 * 16 + 6 * (16 - quotientBits) - 1 + 1;
}

// Each iteration compares from the top byte down to the first unequal one,
// then subtracts when the remainder is not below the divisor.
uint64_t DivU32x32Cycles(uint32_t dividend, uint32_t divisor) {
    if (divisor == 0) return kCallAndReturn + 8 + 4 + 2;
    uint64_t cycles = kCallAndReturn + 8 + 4 + 1 + 2, remainder = 0;
    for (int i = 0; i < 32; ++i) {
        remainder = (remainder << 1) | ((dividend >> (31 - i)) & 1);
        cycles += 1 + 8;
        int byte = 3;
        for (; byte > 0 && ((remainder >> (8 * byte)) & 0xFF) == ((divisor >> (8 * byte)) & 0xFF); --byte)
            cycles += 3;
        cycles += byte > 0 ? 4 : 2;
        if (remainder >= divisor) {
            remainder -= divisor;
            cycles += 1 + 2 + 3 * 4 + 1;
        } else {
            cycles += 2;
        }
        cycles += 4 + (i == 31 ? 2 : 3);
    }
    return cycles;
}

}  // namespace

TEST(RoutineCycles, MultiplyAndDivideInGpsim) {
    struct Case {
        Routine routine;
        std::vector<std::tuple<const char*, uint32_t, int>> loads;  // variable, value, bytes
        std::string what;
        uint64_t expected;
    };
    std::vector<Case> cases = {
        {QM_MULT16x16, {{"QM_SV1", 0xFFFF, 2}, {"QM_SV5", 0xFFFF, 2}}, "65535 x 65535", Mult16x16Cycles()},
    };
    for (uint32_t multiplier : {0u, 0x80000001u, 0xFFFFFFFFu})
        cases.push_back({QM_MULT32x32,
                         {{"QM_SV0", multiplier, 4}, {"QM_SV2", 0xFFFFFFFF, 4}},
                         std::to_string(multiplier) + " x 4294967295",
                         Mult32x32Cycles(multiplier)});
    for (auto [a, b] : std::vector<std::pair<uint16_t, uint16_t>>{{65535, 1}, {1000, 7}, {0, 5}, {4660, 0}})
        cases.push_back({QM_DVD16x16,
                         {{"QM_SV0", a, 2}, {"QM_SV1", b, 2}},
                         std::to_string(a) + " / " + std::to_string(b),
                         Dvd16x16Cycles(a, b)});
    for (auto [a, b] : std::vector<std::pair<uint32_t, uint32_t>>{
             {5, 0}, {0, 0xFFFFFFFF}, {0xFFFFFFFF, 0x80000001}, {100000, 7}, {0xFFFFFFFF, 1}})
        cases.push_back({QM_DIV_U_32X32,
                         {{"QM_SV0", a, 4}, {"QM_SV2", b, 4}},
                         std::to_string(a) + " / " + std::to_string(b),
                         DivU32x32Cycles(a, b)});

    // One program per routine, with a pair of labels around each call.
    for (Routine routine : {QM_MULT16x16, QM_MULT32x32, QM_DVD16x16, QM_DIV_U_32X32}) {
        Caller caller;
        std::vector<const Case*> measured;
        for (const Case& c : cases) {
            if (c.routine != routine) continue;
            const std::string n = std::to_string(measured.size());
            for (const auto& [name, value, bytes] : c.loads) caller.Load(name, value, bytes);
            caller.Line("KVC_FROM" + n);
            caller.Call(RoutineName(routine));
            caller.Line("KVC_TO" + n);
            measured.push_back(&c);
        }
        const RoutineProgram program({routine}, caller);
        for (size_t i = 0; i < measured.size(); ++i) {
            const Case& c = *measured[i];
            const std::string n = std::to_string(i);
            const uint64_t cycles = program.Sim().CyclesBetween("KVC_FROM" + n, "KVC_TO" + n);
            EXPECT_EQ(cycles, c.expected) << RoutineName(routine) << " " << c.what;
            std::cout << RoutineName(routine) << " " << c.what << ": " << cycles << " cycles\n";
        }
    }
}

}  // namespace routine_cycles_test
