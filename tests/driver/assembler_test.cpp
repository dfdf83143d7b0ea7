// Reading the assembler's error and listing files back.
#include "driver/assembler.h"
#include "platform/paths.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/source_map.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace assembler_test {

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
    // The data EEPROM's bytes of the image, in whole words, are not program
    // memory, whether EDATA or an ORG there placed them; bytes past its end
    // and at the configuration words are not EEPROM bytes.
    Device.EepromStart = 0xF00000;
    Device.EepromSize = 256;
    const struct {
        const char* hex;
        uint32_t used;
    } images[] = {
        {":020000040000FA\n:0400000000EF00F01D\n:00000001FF\n", 1234},
        {":0200000400F00A\n:050000000908070605C8\n:00000001FF\n", 1228},
        {":0200000400F00A\n:0400FE00010203040000\n:020000040030CA\n:0100000007F8\n:00000001FF\n", 1232},
    };
    for (const auto& image : images) {
        WriteFile(dir / "ASL.HEX", image.hex);
        CountProgramBytes();
        EXPECT_EQ(Driver.RomBytesUsed, image.used) << image.hex;
    }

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
    EXPECT_FALSE(WriteAssemblerErrors());
    EXPECT_EQ(ReadFile(dir / "prog.QRE"), "kept");
}

// A line that names the work file names the .asm beside the program, and
// the program line of its assembly line where that is known. The first
// source is the library's lines, then the program's: here two library
// lines, then program lines 3 and 5 and the closing lines.
TEST_F(AssemblerFilesTest, ErrorLinesNameTheAsmFileAndTheProgramLine) {
    WriteFile(dir / "ASL.QMA", "; library\nQMCDSTD\n    nop\n    movlw 1\n LIST\nQM#ASMEND\n    END\r\n\n");
    Driver.CodeLineOrigins = {2, 4, -1, -1, -1};
    Driver.AssemblerFailed = 1;
    WriteFile(dir / "ASL.ERR",
              "Message[000] summary\n"
              "Error[113]   ASL.QMA 4 : Symbol not previously defined: \"X\"\n"
              "Error[1102]   ASL.QMA 3 : Parser error\n"
              "Warning[202]   ASL.QMA 1 : Argument out of range\n"
              "Error[125]   Illegal condition: EOF encountered before END.\n"
              "Error[105]   P18F4520.INC 12 : Cannot open file (Include File \"ASL.QMA2\" not found)\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteAssemblerErrors());
    const std::string shell = testing::internal::GetCapturedStderr();
    const std::string asmFile = dir / "prog.asm";
    EXPECT_EQ(ReadLines(dir / "prog.QRE"),
              (std::vector<std::string>{
                  "ASSEMBLER ERRORS",
                  "Error[113]   " + asmFile + " 4 : Symbol not previously defined: \"X\" (program line 5)",
                  "Error[1102]   " + asmFile + " 3 : Parser error (program line 3)",
                  "Warning[202]   " + asmFile + " 1 : Argument out of range",
                  "Error[125]   Illegal condition: EOF encountered before END.",
                  "Error[105]   P18F4520.INC 12 : Cannot open file (Include File \"ASL.QMA2\" not found)",
                  "ASSEMBLER ERRORS.",
              }));
    // Only the error lines, at the shell; one of no line names the .asm.
    EXPECT_EQ(shell, asmFile + ":4: error: Symbol not previously defined: \"X\" (program line 5)\n" +
                         asmFile + ":3: error: Parser error (program line 3)\n" + asmFile +
                         ": error: Illegal condition: EOF encountered before END.\n"
                         "P18F4520.INC:12: error: Cannot open file (Include File \"ASL.QMA2\" not found)\n");
}

TEST(SourceMap, FirstSourceOrigins) {
    ResetCompilerState();
    Driver.CodeLineOrigins = {0, 7, -1, -1, -1};
    const TextList source = {"lib", "lib", "A", "B", " LIST", "QM#ASMEND", "    END", ""};
    EXPECT_EQ(FirstSourceOrigins(ViewsOf(source)), (std::vector<int32_t>{-1, -1, 0, 7, -1, -1, -1, -1}));
    // Without the end label, or with fewer lines than the program has,
    // nothing is known.
    const TextList noEnd = {"lib", "A", "B", " LIST", "    END"};
    EXPECT_EQ(FirstSourceOrigins(ViewsOf(noEnd)), std::vector<int32_t>(5, -1));
    const TextList shorter = {"QM#ASMEND", "    END"};
    EXPECT_EQ(FirstSourceOrigins(ViewsOf(shorter)), std::vector<int32_t>(2, -1));
}

TEST_F(AssemblerFilesTest, CommandLineAndDigest) {
    Files.MPASM_commandline = "/e+ /l+ /x- /w2 /c- /m+ /q /s";
    EXPECT_EQ(AssemblerCommandLine(), " /e+ /l+ /x- /w2 /c- /m+ /q /s \"" + dir.path() + "/ASL.QMA\"");
    EXPECT_EQ(DigestFile(dir / "missing"), Md5Digest{});
    WriteFile(dir / "a", "abc");
    EXPECT_EQ(DigestFile(dir / "a")[0], 0x90);
}

}  // namespace assembler_test
