// Reading the program and its companion file, plain and from the container.
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/input.h"
#include "driver/settings.h"
#include "platform/paths.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace input_test {

namespace {

// Runs LoadSource and ReadInfoFile on real files in a temporary directory and checks what they
// leave in the shared Driver and Device state. SetUp resets that state and points both file names
// into the directory; a test then sets its options, writes the file, either packed by
// MakeImcContainer or plain, and only then calls the reader. Refusals are checked through the
// return value and the optional problem text, while overlong lines are reported in the driver's
// error list and do not make the load fail.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCompilerState();
        Files.BASIC_FILENAME = dir / "prog.imc";
        Files.INF_FILENAME = dir / "prog.INF";
    }
    TempDir dir;
};

}  // namespace

// The scrambling key the front end uses, 128 hexadecimal digits, byte 0
// first: typed here, not taken from the compiler's table.
const std::string kKeyDigits =
    "3c9e17a4d26b58f0e1437a9c05bd2e8861f4a7d30c5b9e2476e1a8d43f0b6c92"
    "75d8e3a1490fbc6257e9d4a2133c8f6eb7051da9c46e2f8839a7d5c0e4b1726f";

// Two digits make one byte, so entry 1 is read from characters 2 and 3. The entry must be below
// 64: past the digits, substr yields nothing to convert and stoi throws.
uint8_t KeyByte(size_t entry) { return static_cast<uint8_t>(std::stoi(kKeyDigits.substr(2 * entry, 2), nullptr, 16)); }

// Text byte i is combined with entry (i + 1) % 64: over two rounds of the
// key, every entry is used twice, entry 0 at i = 63 and 127.
TEST_F(InputTest, ContainerLayout) {
    ASSERT_EQ(kKeyDigits.size(), 128u);
    std::string text;
    // The values 0x55 + i run up to 0xD4, so bytes above 0x7F are covered as well, and no text
    // byte is zero.
    for (int i = 0; i < 128; ++i) text += static_cast<char>(i % 3 == 0 ? 'A' : 0x55 + i);
    const std::string file = MakeImcContainer(text);
    ASSERT_EQ(file.size(), 132u);
    EXPECT_EQ(file.substr(0, 4), std::string("\x75\xCD\xAC\x01", 4));
    // The text starts after the four magic bytes, which the key does not touch. The casts to
    // uint8_t keep a negative char from being sign-extended before the comparison.
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(file[4 + i]), static_cast<uint8_t>(text[i]) ^ KeyByte((i + 1) % 64))
            << "text byte " << i << ", key entry " << (i + 1) % 64;
}

TEST_F(InputTest, LoadsTrimsAndAppendsAnEmptyLine) {
    // Blanks, tabs and the carriage return go from the end of a line, but its indentation stays.
    // The last line needs no newline to count, and the appended empty line makes the total 4.
    WriteFile(Files.BASIC_FILENAME, MakeImcContainer("  A = 1 \t\r\nB = 2\nC = 3"));
    ASSERT_TRUE(LoadSource());
    EXPECT_EQ(Driver.SourceLines, (TextList{"  A = 1", "B = 2", "C = 3", ""}));
    EXPECT_EQ(Driver.SourceLineCount, 4u);
}

TEST_F(InputTest, ZeroByteEndsTheTextAndMagicOnlyGivesOneLine) {
    // The length of 14 is given because the string would otherwise end at its zero byte. The text
    // after that byte is dropped, so C = 3 must not appear.
    WriteFile(Files.BASIC_FILENAME, MakeImcContainer(std::string("A = 1\nB\0C = 3\n", 14)));
    ASSERT_TRUE(LoadSource());
    EXPECT_EQ(Driver.SourceLines, (TextList{"A = 1", "B", ""}));
    // The file is now just the four magic bytes, the shortest that is accepted. The second load
    // also has to replace the lines of the first, not add to them.
    WriteFile(Files.BASIC_FILENAME, MakeImcContainer(""));
    ASSERT_TRUE(LoadSource());
    EXPECT_EQ(Driver.SourceLines, TextList{""});
}

TEST_F(InputTest, RefusesWhatIsNoContainer) {
    struct Case {
        std::string content;
        const char* problem;
    } cases[] = {
        {"", "too short"},
        {"\x75\xCD\xAC", "too short"},
        {"A = 1\n", "wrong magic"},
        {std::string("\x00\x01\x02\xFF garbage", 12), "wrong magic"},
    };
    for (const Case& c : cases) {
        WriteFile(Files.BASIC_FILENAME, c.content);
        std::string problem;
        EXPECT_FALSE(LoadSource(&problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // A missing file fails too, and the call without an argument shows that the problem text is
    // optional.
    DeleteFile(Files.BASIC_FILENAME);
    EXPECT_FALSE(LoadSource());
}

TEST_F(InputTest, PlainFilesWithDecodingOff) {
    // With decoding off the magic is not required, so a file refused as "wrong magic" in the test
    // above loads here as it stands.
    Config.ImcDecode = 0;
    WriteFile(Files.BASIC_FILENAME, "A = 1\r\n");
    ASSERT_TRUE(LoadSource());
    EXPECT_EQ(Driver.SourceLines, (TextList{"A = 1", ""}));
}

TEST_F(InputTest, OverlongLinesAreReportedWithTheirNumber) {
    WriteFile(Files.BASIC_FILENAME,
              MakeImcContainer("A = 1\n" + std::string(349, 'B') + "\n" + std::string(100000, 'C') + "\n"));
    ASSERT_TRUE(LoadSource());
    ASSERT_EQ(Driver.ErrorCount, 1u);
    EXPECT_EQ(Driver.ErrorList[0],
              "Error at Line [3]\t*** Line too long: 100000 characters, at most 349 are allowed! ***");
}

// A comment line is never compiled, so any length will do; a label or a
// statement before the comment makes the line one that is compiled.
TEST_F(InputTest, CommentLinesMayBeOfAnyLength) {
    const std::string comment(1000, 'c');
    const struct {
        std::string line;
        bool reported;
    } cases[] = {
        {"' " + comment, false},        {"  ; " + comment, false},   {"REM " + comment, false},
        {"rem\t" + comment, false},     {"REMARK " + comment, false}, {"REM'" + comment, false},
        {"REMX " + comment, true},      {"REM: " + comment, true},    {"L1: ' " + comment, true},
        {"A = 1 ' " + comment, true},
    };
    for (const auto& c : cases) {
        // The state is set up once per test, not per row, so the count has to go back to zero
        // before each load.
        Driver.ErrorCount = 0;
        WriteFile(Files.BASIC_FILENAME, MakeImcContainer("A = 1\n" + c.line + "\n"));
        ASSERT_TRUE(LoadSource());
        EXPECT_EQ(Driver.ErrorCount, c.reported ? 1u : 0u) << c.line.substr(0, 8);
    }
}

TEST_F(InputTest, DumpOfTheDecodedProgram) {
    Config.ImcGen = 1;
    WriteFile(Files.BASIC_FILENAME, MakeImcContainer("A = 1  \nB = 2"));
    ASSERT_TRUE(LoadSource());
    // The dump shows the text before trimming: the two blanks after A = 1 are kept, line ends
    // become CR LF, and the appended empty line is written too.
    EXPECT_EQ(ReadFile(dir / "prog.imcgen"), "A = 1  \r\nB = 2\r\n\r\n");
}

TEST_F(InputTest, CompanionFile) {
    WriteFile(Files.INF_FILENAME,
              MakeImcContainer("MAXRAM=1536\nMAXROM = $8000\nx\n** HARDWARE REGISTERS **\nPORTA=$F80\n\n"
                               "PORTB=3969\n** EOF **\nLATA=1\n"));
    Config.UseInf = 1;
    ASSERT_TRUE(ReadInfoFile(1));
    EXPECT_EQ(Device.MaxRam, 1536u);
    EXPECT_EQ(Device.MaxRom, 32768u);
    EXPECT_EQ(Device.HardwareRegisters, (TextList{"PORTA=$F80", "PORTB=3969"}));

    Device = DeviceFacts();
    // Zero is a valid size, unlike a text that is no number, so the read must succeed.
    WriteFile(Files.INF_FILENAME, MakeImcContainer("MAXRAM=0\nMAXROM=0\n** HARDWARE REGISTERS **\nPORTA=1\n"));
    ASSERT_TRUE(ReadInfoFile(1));  // a section without its end runs to the end
    EXPECT_EQ(Device.MaxRam, 0u);
    EXPECT_EQ(Device.HardwareRegisters, TextList{"PORTA=1"});
}

// A companion file that is there but gives no sizes is refused and named;
// a missing one is no problem to report.
TEST_F(InputTest, CompanionFileThatCannotBeRead) {
    const std::string inf = Files.INF_FILENAME;
    const struct {
        std::string content;
        std::string problem;
    } cases[] = {
        {"MAXRAM=1536\nMAXROM=32768\n",
         inf + " is not an intermediate-code container (wrong magic): a plain-text file is packed with imc_pack"},
        {MakeImcContainer("MAXRAM=oops\nMAXROM=32768\n"),
         inf + " is not a valid companion file: line 1 gives no data memory size"},
        {MakeImcContainer("MAXRAM=1536\n** HARDWARE REGISTERS **\nPORTA=1\n"),
         inf + " is not a valid companion file: line 2 gives no program memory size"},
    };
    Config.UseInf = 1;
    for (const auto& c : cases) {
        Device = DeviceFacts();
        WriteFile(inf, c.content);
        std::string problem;
        EXPECT_FALSE(ReadInfoFile(1, &problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(Device.MaxRam, 0u);
        EXPECT_EQ(Device.MaxRom, 0u);
        EXPECT_TRUE(Device.HardwareRegisters.empty());
    }
    DeleteFile(inf);
    std::string problem;
    // Both failures return false; only the empty problem text tells a caller that the file is
    // absent and not faulty.
    EXPECT_FALSE(ReadInfoFile(1, &problem));
    EXPECT_EQ(problem, "");
}

}  // namespace input_test
