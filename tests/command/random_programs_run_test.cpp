// Random whole programs run in gpsim (support/random_program.h): every
// operator and operand kind over variables placed at random in the access
// bank, banked RAM and across bank borders, in both branch modes, with
// destinations that overlap their operands. All of RAM above the system
// variables must equal the reference model afterwards: each variable, and
// every byte no variable covers (still 0), so that a write to the wrong
// bank shows wherever it lands. The bank checker reads every listing, and
// the configuration bits a program's CONFIG block sets are read back from
// its .hex.
//
// Seeds go to every part in turn (support/random_part.h), and every other
// seed compiles under one of the settings that change the generated code
// (kSettings), so that each setting's road is run like the default's.
//
// The suite runs a fixed set of seeds. By hand, KVC_RANDOM_SEEDS=first:count
// runs those seeds instead (tests/random/run_many.sh runs many in parallel):
// each failing program is cut down to the fewest statements that still fail
// and printed with its seed.
#include "support/hex_file.h"
#include "support/random_program.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace random_programs_run_test {

namespace {

const int kStatementsPerProgram = 80;

// The settings that change the code kvc writes, each written into kvc.ini
// by its key. Seeds 1 to 15 of the suite run the first eight rows.
struct RandomSetting {
    const char* name;
    const char* options;  // lines of [OPTIONS]
};
const RandomSetting kSettings[] = {
    {"skip_optimize=1", "skip_optimize=1"},
    {"no access bank", "use_accessbank=0"},
    {"qm_tgoto", "qm_tgoto=1"},
    {"movlw_to_movff", "movlw_to_movff=1"},
    {"movff errata 0", "xv18_movff_errata=0"},
    {"movff errata 2", "xv18_movff_errata=2"},
    {"check_movff=0", "check_movff=0"},
    {"large code model", "large_code_model=1"},
    {"indtobit workaround off", "workaround_qm_indtobit=0"},
    {"shiftleft workaround off", "workaround_shiftleft=0"},
    {"addroflabel workaround off", "workaround_addroflabel=0"},
    {"library macros", "add_library_macros=1"},
    {"no LH aliases", "create_lh=0"},
    {"names as addresses", "show_var=0\nshow_lib_var=0"},
    {"inline_delayus=0", "inline_delayus=0"},
    {"ASM block markers", "qm_asm_block=1"},
    {"tidy_list", "tidy_list=1"},
    {"ivt_optimize=0", "ivt_optimize=0"},
    {"mix",
     "skip_optimize=1\nuse_accessbank=0\nqm_tgoto=1\nmovlw_to_movff=1\nxv18_movff_errata=2\nlarge_code_model=1\n"
     "create_lh=0\nshow_var=0\ntidy_list=1\nqm_asm_block=1\nadd_library_macros=1"},
    {"hex_movlw=1", "hex_movlw=1"},
    {"use_asl_inc=0", "use_asl_inc=0"},
};

// The setting a seed compiles under: none for even seeds, else a row (the
// row count is odd, so over many seeds every row meets every part).
const RandomSetting* SettingOf(uint32_t seed) {
    static_assert(std::size(kSettings) % 2 == 1);
    return seed % 2 == 0 ? nullptr : &kSettings[seed / 2 % std::size(kSettings)];
}

// A workspace per setting, made when a seed first needs it.
class Workspaces {
public:
    KvcWorkspace& For(uint32_t seed) {
        const RandomSetting* setting = SettingOf(seed);
        std::unique_ptr<KvcWorkspace>& ws = made_[setting];
        if (!ws) ws = std::make_unique<KvcWorkspace>(setting ? "[OPTIONS]\n" + std::string(setting->options) + "\n" : "");
        return *ws;
    }

private:
    std::map<const RandomSetting*, std::unique_ptr<KvcWorkspace>> made_;
};

// The settings of the seed start its programs in the large code model.
bool StartsLarge(uint32_t seed) {
    const RandomSetting* setting = SettingOf(seed);
    return setting && std::string(setting->options).find("large_code_model=1") != std::string::npos;
}

std::string SeedName(uint32_t seed) {
    const RandomSetting* setting = SettingOf(seed);
    return "seed " + std::to_string(seed) + " (" + RandomPartOf(seed) + ", " + (setting ? setting->name : "default") +
           ")";
}

// "" when the configuration bytes of the image just compiled hold the bits
// the program's CONFIG block sets, else the differences.
std::string ConfigMismatches(KvcWorkspace& ws, const RandomProgram& program) {
    if (program.config.empty()) return "";
    const std::map<uint32_t, uint8_t> hex = HexBytes(ws / "cases.hex");
    std::string differences;
    for (const ConfigBits& bits : program.config) {
        const auto it = hex.find(bits.address);
        if (it != hex.end() && (it->second & bits.field) == bits.value) continue;
        char line[96];
        if (it == hex.end())
            std::snprintf(line, sizeof line, "  config 0x%06X: not in the image\n", bits.address);
        else
            std::snprintf(line, sizeof line, "  config 0x%06X: bits %02X want %02X, got %02X\n", bits.address,
                          bits.field, bits.value, it->second & bits.field);
        differences += line;
    }
    return differences;
}

// "" when the kept statements give the model's RAM, else the differences.
std::string Mismatches(KvcWorkspace& ws, const RandomProgram& program, const std::vector<size_t>& kept) {
    const std::optional<ModelRam> expected = program.Expected(kept);
    if (!expected) return "";
    const std::vector<uint8_t> ram = RunCaseProgram(ws, program.Program(kept));
    if (ram.size() < program.declarations.ramEnd) return "no RAM read back";
    std::string differences;
    for (uint32_t at = CaseProgram::kFirstFree; at < program.declarations.ramEnd; ++at) {
        if (expected->open[at] || ram[at] == expected->bytes[at]) continue;
        char line[64];
        std::snprintf(line, sizeof line, "  0x%03X: want %02X, got %02X\n", at, expected->bytes[at], ram[at]);
        differences += line;
    }
    return differences + ConfigMismatches(ws, program);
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
    const RandomProgram program = GenerateRandomProgram(seed, kStatementsPerProgram, StartsLarge(seed));
    const std::vector<size_t> all = program.All();
    if (!shrink) {
        const std::string differences = Mismatches(ws, program, all);
        EXPECT_EQ(differences, "") << SeedName(seed) << "\n" << program.Program(all).Text();
        return;
    }
    if (!Fails(ws, program, all)) return;
    const std::vector<size_t> smallest = Shrink(ws, program, all);
    // Run again outside the shrinker, so that its findings are reported.
    const std::string differences = Mismatches(ws, program, smallest);
    ADD_FAILURE() << SeedName(seed) << " fails; with " << smallest.size() << " of " << all.size()
                  << " statements:\n"
                  << program.Program(smallest).Text() << differences;
}

// How a program declares its variables: in a DF block, above a hole in
// the part's RAM, under names of 61 to 63 characters (by type).
void CountLayout(const RandomProgram& program, std::map<std::string, size_t>& layout) {
    const CaseProgram& d = program.declarations;
    if (d.relative) ++layout["programs with a DF block"];
    const PartMemory& part = ReadPartMemory(d.device);
    for (const AddressRange& range : d.declared) {
        if (part.ramRuns.size() < 2 || range.first < part.ramRuns[1].first) continue;
        ++layout["programs with a variable above a RAM hole"];
        break;
    }
    std::istringstream lines(d.declarations);
    for (std::string line; std::getline(lines, line);) {
        const size_t comma = line.find(',');
        if (comma >= 61 && comma != std::string::npos)
            ++layout["names of 61 to 63 characters, " + line.substr(line.rfind(' ') + 1)];
    }
}

class RandomPrograms : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomPrograms, MatchTheModel) {
    Workspaces ws;
    RunSeed(ws.For(GetParam()), GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomPrograms, testing::Range(1u, 17u));

// KVC_RANDOM_SEEDS=first:count, by hand; skipped in the suite.
TEST(RandomProgramsByHand, SeedRange) {
    const char* range = std::getenv("KVC_RANDOM_SEEDS");
    if (!range || !*range) GTEST_SKIP() << "KVC_RANDOM_SEEDS=first:count not set";
    char* end;
    const unsigned long first = std::strtoul(range, &end, 10);
    const unsigned long count = *end == ':' ? std::strtoul(end + 1, nullptr, 10) : 1;
    Workspaces ws;
    size_t statements = 0;
    std::map<std::string, size_t> families, parts, settings, config, layout;
    for (unsigned long seed = first; seed < first + count; ++seed) {
        const RandomProgram program = GenerateRandomProgram(static_cast<uint32_t>(seed), kStatementsPerProgram,
                                                            StartsLarge(static_cast<uint32_t>(seed)));
        statements += program.statements.size();
        for (const RandomStatement& s : program.statements) ++families[s.family];
        ++parts[program.declarations.device];
        const RandomSetting* setting = SettingOf(static_cast<uint32_t>(seed));
        ++settings[setting ? setting->name : "default"];
        if (!program.config.empty()) ++config["programs with a CONFIG block"];
        config["settings in CONFIG blocks"] += program.config.size();
        CountLayout(program, layout);
        RunSeed(ws.For(static_cast<uint32_t>(seed)), static_cast<uint32_t>(seed), true);
    }
    std::printf("random programs: %lu programs, %zu statements\n", count, statements);
    for (const auto& [family, drawn] : families) std::printf("family %s: %zu\n", family.c_str(), drawn);
    for (const auto& [part, programs] : parts) std::printf("part %s: %zu\n", part.c_str(), programs);
    for (const auto& [setting, programs] : settings) std::printf("setting %s: %zu\n", setting.c_str(), programs);
    for (const auto& [what, n] : config) std::printf("config %s: %zu\n", what.c_str(), n);
    for (const auto& [what, n] : layout) std::printf("layout %s: %zu\n", what.c_str(), n);
}

}  // namespace

}  // namespace random_programs_run_test
