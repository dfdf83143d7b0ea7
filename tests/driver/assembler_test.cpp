// Reading the assembler's error and listing files back.
#include "driver/assembler.h"
#include "platform/paths.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "statements/statement_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

class AssemblerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCompilerState();
        Files.ASM_FILENAME = dir.path() + "/ASL.QMA";
        Files.BASIC_FILENAME = dir / "prog.imc";
    }
    TempDir dir;
};

std::string Listing(const std::string& sizeLine, int lines = 30) {
    std::string text;
    for (int i = 0; i < lines - 1; ++i) text += "line " + std::to_string(i) + "\n";
    return text + sizeLine + "\n";
}

}  // namespace

TEST_F(AssemblerFilesTest, ErrorFileVerdicts) {
    struct Case {
        const char* content;
        int32_t result;
    } cases[] = {
        {"Warning[205] x\nError[113] y\n", 2},
        {"Warning[205] x\nMessage[302] y\n", 0},
        {"", 1},
        {"error in lower case\n", 2},
        {"E\n", 0},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "ASL.ERR", c.content);
        EXPECT_EQ(CheckAssemblerErrors(), c.result) << c.content;
    }
    DeleteFile(dir / "ASL.ERR");
    EXPECT_EQ(CheckAssemblerErrors(), 1);
}

TEST_F(AssemblerFilesTest, ProgramBytesFromTheListing) {
    WriteFile(dir / "ASL.LST", Listing("Program Memory Bytes Used:   1234 / 32768"));
    EXPECT_TRUE(ReadListingSize());
    EXPECT_EQ(Driver.RomBytesUsed, 1234u);
    Stmt.EeDataCount = 5;
    CountProgramBytes();
    EXPECT_EQ(Driver.RomBytesUsed, 1228u);
    EXPECT_EQ(Stmt.EeDataCount, 6u);

    WriteFile(dir / "ASL.LST", Listing("Program Memory Bytes Used:1234"));
    ReadListingSize();
    EXPECT_EQ(Driver.RomBytesUsed, 234u);  // a digit right after the colon is skipped
    WriteFile(dir / "ASL.LST", Listing("Program Memory Bytes Used: 99", 20));
    EXPECT_TRUE(ReadListingSize());
    EXPECT_EQ(Driver.RomBytesUsed, 0u);  // 20 lines or fewer: not looked at
    DeleteFile(dir / "ASL.LST");
    EXPECT_FALSE(ReadListingSize());
}

TEST_F(AssemblerFilesTest, ErrorRewriteAfterAFailedRun) {
    Driver.AssemblerFailed = 1;
    WriteFile(dir / "ASL.ERR", "Message[000] summary\nError[113] a\nError[113] b\n");
    WriteAssemblerErrors();
    EXPECT_EQ(ReadFile(dir / "prog.QRE"), "ASSEMBLER ERRORS\r\nError[113] a\r\nError[113] b\r\nASSEMBLER ERRORS.\r\n");
    WriteFile(dir / "ASL.ERR", "only\n");
    WriteAssemblerErrors();
    EXPECT_EQ(ReadFile(dir / "prog.QRE"), "ASSEMBLER ERRORS\r\nASSEMBLER ERRORS.\r\n");
    Driver.AssemblerFailed = 0;
    WriteFile(dir / "prog.QRE", "kept");
    WriteAssemblerErrors();
    EXPECT_EQ(ReadFile(dir / "prog.QRE"), "kept");
}

TEST_F(AssemblerFilesTest, CommandLineAndDigest) {
    Files.MPASM_commandline = "/e+ /l+ /x- /w2 /c- /m+ /q /s";
    EXPECT_EQ(AssemblerCommandLine(), " /e+ /l+ /x- /w2 /c- /m+ /q /s \"" + dir.path() + "/ASL.QMA\"");
    EXPECT_EQ(DigestFile(dir / "missing"), Md5Digest{});
    WriteFile(dir / "a", "abc");
    EXPECT_EQ(DigestFile(dir / "a")[0], 0x90);
}
