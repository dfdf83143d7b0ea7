// The fuzz targets' runs, by the test suite: the shipped example gets
// through to the assembler stage in both input forms (so the fuzzer reaches
// the whole compile), its first listing through the listing stage to the
// final source (so the listing stage's fuzzer does), and every input a
// fuzzer once failed on, kept in tests/fuzz/regressions/ and
// tests/fuzz/listing-regressions/, runs to an end.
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

TEST(FuzzCompile, KeptInputsCompileToAnEnd) {
    for (const fs::path& input : KeptInputs("regressions")) {
        TempDir work;
        EXPECT_EQ(Compile(ReadFile(input.string()), work), 1) << input.filename();
        const std::vector<std::string> result = ResultList(work);
        ASSERT_FALSE(result.empty()) << input.filename();
        EXPECT_TRUE(result[0] == "ERROR" || result[0] == "ASSEMBLER ERROR") << input.filename() << ": " << result[0];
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
    RunTool(std::string(KVC_BINARY_DIR) + "/mpasmx", {"/e+", "/l+", "/x-", "/w2", "/c-", "/m+", "/q", first / "fuzz.asm"});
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

TEST(FuzzListing, KeptInputsRunToAnEnd) {
    for (const fs::path& input : KeptInputs("listing-regressions")) {
        TempDir work;
        RunListingStage(ReadFile(input.string()), work);
    }
}

}  // namespace fuzz_regressions_test
