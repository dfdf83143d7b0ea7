// The fuzz target's compile, run by the test suite: the shipped example gets
// through to the assembler stage in both input forms (so the fuzzer reaches
// the whole compile), and every input the fuzzer once failed on, kept in
// tests/fuzz/regressions/, compiles to an end with a result list file.
#include "support/fuzz_compile.h"
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ResultList(const TempDir& work) { return ReadLines(work / "fuzz.QRE"); }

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
        EXPECT_EQ(ResultList(work), (std::vector<std::string>{"ASSEMBLER ERROR", "ASSEMBLER ERROR"})) << int(form);
        EXPECT_TRUE(Exists(work / "fuzz.asm")) << int(form);
    }
}

TEST(FuzzCompile, KeptInputsCompileToAnEnd) {
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(std::string(KVC_SOURCE_DIR) + "/tests/fuzz/regressions"))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        TempDir work;
        EXPECT_EQ(Compile(ReadFile(input.string()), work), 1) << input.filename();
        const std::vector<std::string> result = ResultList(work);
        ASSERT_FALSE(result.empty()) << input.filename();
        EXPECT_TRUE(result[0] == "ERROR" || result[0] == "ASSEMBLER ERROR") << input.filename() << ": " << result[0];
    }
}
