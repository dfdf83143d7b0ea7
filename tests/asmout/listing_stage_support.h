// Hand-written assembly sources in the shape the compiler gives the
// assembler (device header, program with placeholder lines, closing lines),
// assembled through build/mpasmx in a private work directory, ready for the
// listing stage.
#pragma once
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// RAM the test programs use, in the access bank of the 18F4520.
extern const int kFlagsAddress;   // FLAGS: the bits the bit jumps test
extern const int kWrongAddress;   // WRONG: counts instructions that must not run
extern const int kResultAddress;  // R0, R1, ...: one byte per case

class ListingStageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { ResetCompilerState(); }

    // Writes ASL.QMA (the device header, `program`, " LIST", "QM#ASMEND",
    // "    END") and runs the assembler on it the first time.
    ::testing::AssertionResult AssembleFirst(const std::vector<std::string>& program);
    // The listing stage, which must succeed with a clean second assembly.
    ::testing::AssertionResult Finalise();

    std::vector<std::string> FinalSource() const { return ReadLines(dir / "ASL.QMA"); }
    std::string Base() const { return dir / "ASL"; }

    TempDir dir;
};

// The lines of `source` after the line `label` (the first `count` of them).
std::vector<std::string> LinesAfter(const std::vector<std::string>& source, const std::string& label, size_t count);
