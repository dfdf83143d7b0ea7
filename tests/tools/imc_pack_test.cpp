// The container tool: a plain text packed and unpacked again is the same
// text byte for byte, the packed file is what the compiler reads, and a
// bad input or output leaves no file behind.
#include "driver/input.h"
#include "driver/settings.h"
#include "support/kvc_command.h"
#include "support/run_program.h"
#include "support/simulator.h"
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

// A program packed by hand, each byte its text byte XOR the key entry one
// further on (the first text byte takes entry 1), written out here so that
// the packer and the compiler's reader are both held to the same bytes.
TEST(ImcPack, MatchesAProgramPackedByHand) {
    const std::string text = "DF\nX, 0, BYTE\nEDF\nSTART:\nX = 7\nDONE:\nEND\n";
    // 'D'^9e 'F'^17 '\n'^a4 'X'^d2 ','^6b ' '^58 '0'^f0 ','^e1
    // ' '^43 'B'^7a 'Y'^9c 'T'^05 'E'^bd '\n'^2e 'E'^88 'D'^61
    // 'F'^f4 '\n'^a7 'S'^d3 'T'^0c 'A'^5b 'R'^9e 'T'^24 ':'^76
    // '\n'^e1 'X'^a8 ' '^d4 '='^3f ' '^0b '7'^6c '\n'^92 'D'^75
    // 'O'^d8 'N'^e3 'E'^a1 ':'^49 '\n'^0f 'E'^bc 'N'^62 'D'^57
    // '\n'^e9
    const unsigned char packed[] = {
        0x75, 0xcd, 0xac, 0x01,  // the mark, low byte first
        0xda, 0x51, 0xae, 0x8a, 0x47, 0x78, 0xc0, 0xcd, 0x63, 0x38, 0xc5, 0x51, 0xf8, 0x24, 0xcd, 0x25,
        0xb2, 0xad, 0x80, 0x58, 0x1a, 0xcc, 0x70, 0x4c, 0xeb, 0xf0, 0xf4, 0x02, 0x2b, 0x5b, 0x98, 0x31,
        0x97, 0xad, 0xe4, 0x73, 0x05, 0xf9, 0x2c, 0x13, 0xe3,
    };
    const std::string expected(reinterpret_cast<const char*>(packed), sizeof packed);
    ASSERT_EQ(expected.size(), 4 + text.size());

    KvcWorkspace ws;
    WriteFile(ws / "prog.txt", text);
    const ProgramOutput out = RunProgram({kImcPack, ws / "prog.txt", ws / "prog.imc"});
    ASSERT_EQ(out.exitStatus, 0) << out.err;
    const std::string file = ReadFile(ws / "prog.imc");
    ASSERT_EQ(file.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(file[i]), static_cast<uint8_t>(expected[i])) << "byte " << i;

    // The compiler reads the hand-packed bytes as the program: X holds 7.
    WriteFile(ws / "prog.imc", expected);
    WriteFile(ws / "companion.txt", kDefaultCompanion);
    ASSERT_EQ(RunProgram({kImcPack, ws / "companion.txt", ws / "prog.INF"}).exitStatus, 0);
    const KvcResult run = ws.Run({ws / "prog.imc"});
    ASSERT_EQ(run.exitStatus, 0) << ReadFile(ws / "prog.QRE");
    const SimulationRun sim = Simulation(ws / "prog").RunTo("DONE", {{"X"}});
    ASSERT_TRUE(sim.reachedStop);
    EXPECT_EQ(sim.Value("X"), 7u);
}

}  // namespace imc_pack_test
