/*
 * Builds a PIC18 source around a test's program lines, assembles it in a temporary directory and
 * runs the listing stage on the result. SetUp fills the global driver state that both steps read,
 * so it must run first. AssembleFirst then leaves the source and listing that Finalise works from,
 * and both attach the error file's text when an assembly fails.
 */
#include "listing_stage_support.h"

#include "asmout/optimiser.h"
#include "driver/assembler.h"
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "driver/symbols.h"

// The header's extern declarations give these constants external linkage; a const defined without
// them would be local to this file.
const int kFlagsAddress = 0x1E;
const int kWrongAddress = 0x1F;
const int kResultAddress = 0x20;

namespace {

// The prefix matters because AssembleFirst sets radix DEC: 32 becomes 0x20, while a bare 20 would
// be read as decimal.
std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string ErrorFileText(const std::string& base) {
    std::string text;
    for (const std::string& line : ReadLines(base + ".ERR")) text += line + "\n";
    return text;
}

}  // namespace

void ListingStageTest::SetUp() {
    ResetCompilerState();
    const std::string build = KVC_BINARY_DIR;
    Files.ASM_FILENAME = dir.path() + "/ASL.QMA";
    Files.BASIC_FILENAME = dir / "prog.imc";
    Files.MPASM_exe = build + "/mpasmx";
    Files.MPASM_commandline = "/e+ /l+ /x- /w2 /c- /m+ /q";
    Files.INCLUDES_DIRECTORY = build + "/devices/";
    Files.REGISTER_FILENAME = dir / "ASL_REG.INC";
    LoadProgramLines({"START:"});
    ASSERT_TRUE(ReadDeviceFile());
    AddHardwareRegisters();
    // Puts the compiler's FLAGS symbol at the address that AssembleFirst equates for the
    // assembler.
    Symbols.NextRamAddress = kFlagsAddress;
    AddRegisterSymbol("FLAGS", KindRegister);
    ASSERT_EQ(Driver.ErrorCount, 0u);
}

::testing::AssertionResult ListingStageTest::AssembleFirst(const std::vector<std::string>& program) {
    std::string text = " LIST\n processor PIC18F4520\n radix DEC\n errorlevel 2\n";
    text += ReadFile(std::string(KVC_BINARY_DIR) + "/devices/P18F4520.INC");
    text += "FLAGS equ " + Hex(kFlagsAddress) + "\nWRONG equ " + Hex(kWrongAddress) + "\n";
    // R0 is 0x20 and R63 is 0x5F, still below the access bank's RAM limit of 0x80.
    for (int k = 0; k < 64; ++k) text += "R" + std::to_string(k) + " equ " + Hex(kResultAddress + k) + "\n";
    for (const std::string& line : program) text += line + "\n";
    text += " LIST\nQM#ASMEND\n    END\n";
    WriteFile(dir / "ASL.QMA", text);
    if (RunAssembler(AssemblerListing::Full) != 1) return ::testing::AssertionFailure() << "the assembler did not start";
    if (CheckAssemblerErrors() != 0)
        return ::testing::AssertionFailure() << "the first assembly failed:\n" << ErrorFileText(Base());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ListingStageTest::Finalise() {
    if (!FinaliseFromListing()) {
        std::string errors;
        for (const std::string& line : Driver.ErrorList) errors += line + "\n";
        return ::testing::AssertionFailure() << "the listing stage failed:\n" << errors;
    }
    if (Driver.ErrorCount != 0) return ::testing::AssertionFailure() << "errors counted: " << Driver.ErrorList.at(0);
    // FinaliseFromListing can return true although the second assembly failed, so its errors are
    // checked separately.
    if (CheckAssemblerErrors() != 0)
        return ::testing::AssertionFailure() << "the second assembly failed:\n" << ErrorFileText(Base());
    return ::testing::AssertionSuccess();
}

// Matches whole lines exactly and uses the first match; a missing label gives an empty result.
std::vector<std::string> LinesAfter(const std::vector<std::string>& source, const std::string& label, size_t count) {
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] != label) continue;
        const size_t end = std::min(source.size(), i + 1 + count);
        return std::vector<std::string>(source.begin() + static_cast<long>(i) + 1, source.begin() + static_cast<long>(end));
    }
    return {};
}
