// The fuzz targets' runs, by the test suite: the shipped example gets
// through to the assembler stage in both input forms (so the fuzzer reaches
// the whole compile), its first listing through the listing stage to the
// final source (so the listing stage's fuzzer does), and every input a
// fuzzer once failed on, kept in tests/fuzz/regressions/ and
// tests/fuzz/listing-regressions/, gives what it must: the compile's inputs
// (one for each fault mended that an input can show) the error they must
// report or the line they must compile to, the listing stage's inputs
// their count of errors and a whole final source. Each kept input has its
// row here and each row its input, and a folder without inputs fails.
#include "platform/process.h"
#include "platform/text_list.h"
#include "support/fuzz_compile.h"
#include "support/fuzz_listing.h"
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace fuzz_regressions_test {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ResultList(const TempDir& work) { return ReadLines(work / "fuzz.QRE"); }

// The inputs kept in tests/fuzz/<dir>, in name order.
std::vector<fs::path> KeptInputs(const std::string& dir) {
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(std::string(KVC_SOURCE_DIR) + "/tests/fuzz/" + dir))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

uint32_t RunListingStage(const std::string& input, const TempDir& work) {
    const uint32_t errors = RunListingStageOn(reinterpret_cast<const uint8_t*>(input.data()), input.size(), work.path());
    ResetCompilerState();
    return errors;
}

int Compile(const std::string& input, const TempDir& work) {
    const int status = CompileFuzzInput(reinterpret_cast<const uint8_t*>(input.data()), input.size(), work.path(),
                                        KVC_BINARY_DIR);
    ResetCompilerState();
    return status;
}

}  // namespace

TEST(FuzzCompile, ExampleReachesTheAssemblerInBothForms) {
    const std::string example = ReadFile(std::string(KVC_SOURCE_DIR) + "/examples/counter.txt");
    ASSERT_FALSE(example.empty());
    for (char form : {'\0', '\1'}) {
        TempDir work;
        EXPECT_EQ(Compile(std::string(1, form) + example, work), 1) << int(form);
        // The assembler is missing on purpose: nothing else failed.
        const std::vector<std::string> result = ResultList(work);
        ASSERT_EQ(result.size(), 3u) << int(form);
        EXPECT_EQ(result[0], "ASSEMBLER ERROR") << int(form);
        EXPECT_EQ(result[1], "ASSEMBLER ERROR") << int(form);
        EXPECT_EQ(result[2].rfind("Cannot start the assembler ", 0), 0u) << result[2];
        EXPECT_TRUE(Exists(work / "fuzz.asm")) << int(form);
    }
}

namespace {

struct KeptCompile {
    const char* name;
    const char* firstLine;  // of the result list file
    const char* text;       // within a line of the result list file, or of the assembly source
    bool inSource = false;
};

// The inputs' first byte gives their form: 0 plain text, 2 a container
// file as it stands.
const KeptCompile kKeptCompiles[] = {
    {"text-after-assignment", "ERROR", "Error at Line [6]\t*** Unexpected text after the operand: MOD 3! ***"},
    {"qm-name-declared", "ERROR", "Error at Line [2]\t*** Variable QMX clashes with a name the compiler uses! ***"},
    {"assembler-name-declared", "ERROR", "Error at Line [2]\t*** Variable A clashes with the assembler name A! ***"},
    {"codeget-bit", "ERROR", "Error at Line [5]\t*** CODEGET#BIT not supported! ***"},
    // 3E38 × 10 lies beyond the largest float, about 3.4E38.
    {"float-product-beyond-range", "ERROR", "Error at Line [5]\t*** Floating point number out of range: 3e+39! ***"},
    // The offset $200 is address 512.
    {"adf-offset-in-hex", "ASSEMBLER ERROR", "X equ 512", true},
    {"container-too-short", "ERROR", "fuzz.imc is too short for an intermediate-code container"},
};

// The names of the kept inputs and of the rows, each set against the other.
template <typename Row>
void ExpectRowsForInputs(const std::vector<fs::path>& inputs, const Row& rows) {
    EXPECT_FALSE(inputs.empty()) << "no kept input";
    std::vector<std::string> files, named;
    for (const fs::path& input : inputs) files.push_back(input.filename().string());
    for (const auto& row : rows) named.push_back(row.name);
    std::sort(named.begin(), named.end());
    EXPECT_EQ(files, named);
}

bool HasLineWith(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace

TEST(FuzzCompile, KeptInputsGiveWhatTheyMust) {
    const std::vector<fs::path> inputs = KeptInputs("regressions");
    ExpectRowsForInputs(inputs, kKeptCompiles);
    for (const KeptCompile& kept : kKeptCompiles) {
        const std::string path = std::string(KVC_SOURCE_DIR) + "/tests/fuzz/regressions/" + kept.name;
        if (!Exists(path)) continue;
        TempDir work;
        EXPECT_EQ(Compile(ReadFile(path), work), 1) << kept.name;
        const std::vector<std::string> result = ResultList(work);
        ASSERT_FALSE(result.empty()) << kept.name;
        EXPECT_EQ(result[0], kept.firstLine) << kept.name;
        const std::vector<std::string> lines = kept.inSource ? ReadLines(work / "fuzz.asm") : result;
        EXPECT_TRUE(HasLineWith(lines, kept.text)) << kept.name << ": no line with " << kept.text;
    }
}

// The seeds the listing stage's fuzzer starts from, made as its seed maker
// makes them: the example's first source, assembled, with the default
// options and with every option turned. The stage sizes every placeholder,
// writes the whole final source and, with tidy_list, tidies the listing.
TEST(FuzzListing, ExampleListingReachesTheFinalSource) {
    const std::string example = ReadFile(std::string(KVC_SOURCE_DIR) + "/examples/counter.txt");
    TempDir first;
    Compile(std::string(1, '\0') + example, first);
    const std::string source = ReadFile(first / "fuzz.asm");
    ASSERT_NE(source.find("NOP;#REQ#_"), std::string::npos);  // the placeholders to size
    RunTool(std::string(KVC_BINARY_DIR) + "/mpasmx", {"/e+", "/l+", "/x-", "/w2", "/c-", "/m+", "/q", "--full-listing", first / "fuzz.asm"});
    const std::string listing = ReadFile(first / "fuzz.LST");
    ASSERT_NE(listing.find("SYMBOL TABLE"), std::string::npos);

    for (uint8_t options : {kListingDefaults, kListingOptionsTurned}) {
        TempDir work;
        EXPECT_EQ(RunListingStage(ListingStageInput(listing, source, options), work), 0u) << int(options);
        const std::vector<std::string> final = ReadLines(work / "ASL.QMA");
        ASSERT_GT(final.size(), 5u) << int(options);
        EXPECT_EQ(final[0], "; Quillmere Structured BASIC Compiler for PIC18");
        EXPECT_EQ(final.back(), "    END");
        for (const std::string& line : final) EXPECT_EQ(line.find("#REQ#"), std::string::npos) << line;
        // With tidy_list the listing is written again without its LIST lines.
        const size_t tidied = ReadLines(work / "ASL.LST").size();
        if (options == kListingOptionsTurned) {
            EXPECT_GT(tidied, 0u);
            EXPECT_LT(tidied, SplitLines(listing).size());
        } else {
            EXPECT_EQ(tidied, 0u);
        }
    }
}

namespace {

struct KeptListing {
    const char* name;
    uint32_t errors;
};

const KeptListing kKeptListings[] = {
    // A line-number column too long for a number names no line. The source
    // that comes with it is not the one the listing lists (it ends in
    // listing text): the stage reads every line, then reports that the
    // source has no end label where the listing ends.
    {"line-number-overflow", 1},
};

}  // namespace

TEST(FuzzListing, KeptInputsGiveWhatTheyMust) {
    ExpectRowsForInputs(KeptInputs("listing-regressions"), kKeptListings);
    for (const KeptListing& kept : kKeptListings) {
        const std::string path = std::string(KVC_SOURCE_DIR) + "/tests/fuzz/listing-regressions/" + kept.name;
        if (!Exists(path)) continue;
        TempDir work;
        EXPECT_EQ(RunListingStage(ReadFile(path), work), kept.errors) << kept.name;
        if (kept.errors != 0) continue;
        const std::vector<std::string> final = ReadLines(work / "ASL.QMA");
        ASSERT_GT(final.size(), 5u) << kept.name;
        EXPECT_EQ(final[0], "; Quillmere Structured BASIC Compiler for PIC18") << kept.name;
        EXPECT_EQ(final.back(), "    END") << kept.name;
        EXPECT_FALSE(HasLineWith(final, "#REQ#")) << kept.name << ": a placeholder left unsized";
    }
}

}  // namespace fuzz_regressions_test
