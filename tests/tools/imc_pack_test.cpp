// The container tool: a plain text packed and unpacked again is the same
// text byte for byte, the packed file is what the compiler reads, and a
// bad input or output leaves no file behind.
#include "driver/input.h"
#include "driver/settings.h"
#include "support/run_program.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace imc_pack_test {

namespace {

const std::string kImcPack = std::string(KVC_BINARY_DIR) + "/imc_pack";

size_t Entries(const TempDir& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

}  // namespace

TEST(ImcPack, PackAndUnpackRoundTrip) {
    // Line ends of both kinds, a last line without one, bytes of every
    // value and a text longer than the key, and nothing at all.
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const std::string texts[] = {"DEVICE 18F4520\r\nSTART:\nA = 1", bytes + bytes, ""};
    for (const std::string& text : texts) {
        TempDir dir;
        WriteFile(dir / "prog.txt", text);
        ProgramOutput out = RunProgram({kImcPack, dir / "prog.txt", dir / "prog.imc"});
        ASSERT_EQ(out.exitStatus, 0) << out.err;
        EXPECT_EQ(out.out + out.err, "");
        EXPECT_EQ(ReadFile(dir / "prog.imc"), MakeImcContainer(text));
        // The compiler's own reader finds the text in it.
        Config.ImcDecode = 1;
        TextList read, expected;
        ASSERT_TRUE(LoadTextFile(dir / "prog.imc", read));
        SetTextFromBuffer(expected, text.data(), text.size());
        EXPECT_EQ(read, expected);

        out = RunProgram({kImcPack, "-d", dir / "prog.imc", dir / "back.txt"});
        ASSERT_EQ(out.exitStatus, 0) << out.err;
        EXPECT_EQ(out.out + out.err, "");
        EXPECT_EQ(ReadFile(dir / "back.txt"), text);
    }
}

TEST(ImcPack, ErrorsLeaveNoOutput) {
    const struct {
        std::vector<std::string> args;  // names in the directory, or options
        int exitStatus;
        const char* err;
    } cases[] = {
        {{"missing.txt", "out.imc"}, 1, "missing.txt cannot be read: No such file or directory"},
        {{"-d", "missing.imc", "out.txt"}, 1, "missing.imc cannot be read: No such file or directory"},
        {{"-d", "plain.txt", "out.txt"}, 1, "plain.txt is not an intermediate-code container (wrong magic)"},
        {{"-d", "short.imc", "out.txt"}, 1, "short.imc is too short for an intermediate-code container"},
        {{"plain.txt", "sub/out.imc"}, 1, "sub/out.imc cannot be written: No such file or directory"},
        {{"plain.txt", "plain.txt"}, 2, "the output"},
        {{"plain.txt"}, 2, "usage: imc_pack"},
        {{"-d", "plain.txt"}, 2, "usage: imc_pack"},
        {{"--help", "plain.txt"}, 2, "unknown option --help"},
        {{"-d", "-x", "out.txt"}, 2, "unknown option -x"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFile(dir / "plain.txt", "START:\n");
        WriteFile(dir / "short.imc", std::string("\x75\xCD", 2));
        std::vector<std::string> argv{kImcPack};
        for (const std::string& a : c.args) argv.push_back(a[0] == '-' ? a : dir / a);
        const ProgramOutput out = RunProgram(argv);
        const std::string what = c.args.back();
        EXPECT_EQ(out.exitStatus, c.exitStatus) << what;
        EXPECT_EQ(out.out, "") << what;
        EXPECT_NE(out.err.find(c.err), std::string::npos) << what << ": " << out.err;
        EXPECT_EQ(Entries(dir), 2u) << what << ": a file was left";
        EXPECT_EQ(ReadFile(dir / "plain.txt"), "START:\n") << what;
    }
}

TEST(ImcPack, HelpAndVersion) {
    ProgramOutput out = RunProgram({kImcPack, "--help"});
    EXPECT_EQ(out.exitStatus, 0);
    EXPECT_EQ(out.out.rfind("usage: imc_pack", 0), 0u) << out.out;
    EXPECT_EQ(out.err, "");
    out = RunProgram({kImcPack, "--version"});
    EXPECT_EQ(out.exitStatus, 0);
    EXPECT_EQ(out.out.rfind("imc_pack V", 0), 0u) << out.out;
    EXPECT_EQ(out.err, "");
}

}  // namespace imc_pack_test
