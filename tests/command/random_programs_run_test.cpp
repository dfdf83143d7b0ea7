// Random whole programs run in gpsim (support/random_program.h): every
// operator and operand kind over variables placed at random in the access
// bank, banked RAM and across bank borders, in both branch modes, with
// destinations that overlap their operands. All of RAM above the system
// variables must equal the reference model afterwards: each variable, and
// every byte no variable covers (still 0), so that a write to the wrong
// bank shows wherever it lands. The bank checker reads every listing.
//
// The suite runs a fixed set of seeds. By hand, KVC_RANDOM_SEEDS=first:count
// runs those seeds instead (tests/random/run_many.sh runs many in parallel):
// each failing program is cut down to the fewest statements that still fail
// and printed with its seed.
#include "support/random_program.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace random_programs_run_test {

namespace {

const int kStatementsPerProgram = 80;

// "" when the kept statements give the model's RAM, else the differences.
std::string Mismatches(KvcWorkspace& ws, const RandomProgram& program, const std::vector<size_t>& kept) {
    const std::optional<ModelRam> expected = program.Expected(kept);
    if (!expected) return "";
    const std::vector<uint8_t> ram = RunCaseProgram(ws, program.Program(kept));
    if (ram.size() < kModelRamEnd) return "no RAM read back";
    std::string differences;
    for (uint32_t at = CaseProgram::kFirstFree; at < kModelRamEnd; ++at) {
        if (expected->open[at] || ram[at] == expected->bytes[at]) continue;
        char line[64];
        std::snprintf(line, sizeof line, "  0x%03X: want %02X, got %02X\n", at, expected->bytes[at], ram[at]);
        differences += line;
    }
    return differences;
}

// Whether the kept statements fail (a RAM difference, a bank-checker
// finding, a program that does not compile or stop), the test's own
// failures held back.
bool Fails(KvcWorkspace& ws, const RandomProgram& program, const std::vector<size_t>& kept) {
    if (!program.Expected(kept)) return false;
    testing::TestPartResultArray held;
    std::string differences;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &held);
        differences = Mismatches(ws, program, kept);
    }
    return !differences.empty() || held.size() > 0;
}

// Drops runs of statements, halving the run, while the program still fails.
std::vector<size_t> Shrink(KvcWorkspace& ws, const RandomProgram& program, std::vector<size_t> kept) {
    for (size_t run = kept.size() / 2; run >= 1; run /= 2) {
        for (size_t at = 0; at < kept.size();) {
            std::vector<size_t> fewer(kept.begin(), kept.begin() + at);
            fewer.insert(fewer.end(), kept.begin() + std::min(kept.size(), at + run), kept.end());
            if (Fails(ws, program, fewer)) kept = fewer;
            else at += run;
        }
    }
    return kept;
}

// Runs one seed; on a failure, fails the test with the seed and, when
// `shrink`, the smallest failing program found.
void RunSeed(KvcWorkspace& ws, uint32_t seed, bool shrink) {
    const RandomProgram program = GenerateRandomProgram(seed, kStatementsPerProgram);
    const std::vector<size_t> all = program.All();
    if (!shrink) {
        const std::string differences = Mismatches(ws, program, all);
        EXPECT_EQ(differences, "") << "seed " << seed << "\n" << program.Program(all).Text();
        return;
    }
    if (!Fails(ws, program, all)) return;
    const std::vector<size_t> smallest = Shrink(ws, program, all);
    // Run again outside the shrinker, so that its findings are reported.
    const std::string differences = Mismatches(ws, program, smallest);
    ADD_FAILURE() << "seed " << seed << " fails; with " << smallest.size() << " of " << all.size()
                  << " statements:\n"
                  << program.Program(smallest).Text() << differences;
}

class RandomPrograms : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomPrograms, MatchTheModel) {
    KvcWorkspace ws;
    RunSeed(ws, GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomPrograms, testing::Range(1u, 17u));

// KVC_RANDOM_SEEDS=first:count, by hand; skipped in the suite.
TEST(RandomProgramsByHand, SeedRange) {
    const char* range = std::getenv("KVC_RANDOM_SEEDS");
    if (!range || !*range) GTEST_SKIP() << "KVC_RANDOM_SEEDS=first:count not set";
    char* end;
    const unsigned long first = std::strtoul(range, &end, 10);
    const unsigned long count = *end == ':' ? std::strtoul(end + 1, nullptr, 10) : 1;
    KvcWorkspace ws;
    size_t statements = 0;
    std::map<std::string, size_t> families;
    for (unsigned long seed = first; seed < first + count; ++seed) {
        const RandomProgram program = GenerateRandomProgram(static_cast<uint32_t>(seed), kStatementsPerProgram);
        statements += program.statements.size();
        for (const RandomStatement& s : program.statements) ++families[s.family];
        RunSeed(ws, static_cast<uint32_t>(seed), true);
    }
    std::printf("random programs: %lu programs, %zu statements\n", count, statements);
    for (const auto& [family, drawn] : families) std::printf("family %s: %zu\n", family.c_str(), drawn);
}

}  // namespace

}  // namespace random_programs_run_test
