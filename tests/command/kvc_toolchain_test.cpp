// kvc with the real assembler adapter, gpasm and the generated device files:
// the shipped example assembles and runs, an assembly failure reaches the
// result list file, and a settings combination that cannot work is refused.
#include "support/float_bytes.h"
#include "support/simulator.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kvc_toolchain_test {

namespace {

std::string Example(const char* name) { return ReadFile(std::string(KVC_SOURCE_DIR) + "/examples/" + name); }

}  // namespace

// The example that `bash build.sh` compiles: its variables and port B hold
// what its assignments say.
TEST(KvcToolchain, ShippedExampleAssemblesAndRuns) {
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "counter.imc", {Example("counter.txt"), Example("counter.inf.txt")});
    ASSERT_EQ(p.run.exitStatus, 0) << p.run.stderrText << (p.resultList.size() > 1 ? p.resultList[1] : "");
    EXPECT_EQ(p.run.Notifications(), (std::vector<int>{2, 3, 5, 4, 5, 128}));
    ASSERT_EQ(p.resultList.size(), 2u);
    EXPECT_EQ(p.resultList[0].substr(0, 8), "18F4520,");
    EXPECT_EQ(p.resultList[1], "SUCCESS");
    for (const char* ext : {".asm", ".lst", ".err", ".hex", ".cod"})
        EXPECT_TRUE(Exists(p.base + ext)) << ext;
    EXPECT_EQ(ReadLines(p.base + ".err").size(), 1u);  // the information line alone

    // The start label after the vectors and the routines the program needs
    // (the delay and float multiplication), the program's label after the
    // library's two start instructions; the variables where their blocks put
    // them.
    ListingSymbols symbols(p.base + ".lst");
    EXPECT_LT(symbols.Value("QMDLYMS"), symbols.Value("QMCDSTD"));
    EXPECT_LT(symbols.Value("QM_FLOAT_MULTIPLY"), symbols.Value("QMCDSTD"));
    EXPECT_EQ(symbols.Value("START"), symbols.Value("QMCDSTD") + 4);
    EXPECT_EQ(symbols.Value("COUNT"), 25u);  // DF: after the 25 system bytes
    EXPECT_EQ(symbols.Value("FLAGS"), 256u);  // ADF: where the block says

    SimulationRun run = Simulation(p.base).RunTo("DONE", {{"COUNT"}, {"LIMIT", 2}, {"TOTAL", 4}, {"RATE", 4},
                                                          {"FLAGS"}, {"WHERE", 2}, {"TRISB"}, {"LATB"},
                                                          {"STEPS"}, {"AREA", 4}});
    ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
    EXPECT_EQ(run.Value("COUNT"), 25u);
    EXPECT_EQ(run.Value("LIMIT"), 1000u);
    EXPECT_EQ(run.Value("TOTAL"), 1030u);  // 1000 plus 3 until it is no longer below 1030
    EXPECT_EQ(run.Value("STEPS"), 10u);
    EXPECT_EQ(run.Value("RATE"), FloatBytes(10.0f));  // 2.5 * 4
    EXPECT_EQ(run.Value("AREA"), FloatBytes(15.0f));  // 10 * 1.5
    EXPECT_EQ(run.Value("FLAGS"), 0x81u);  // bit 0 set, bit 7 from the odd count
    EXPECT_EQ(run.Value("WHERE"), 256u);
    EXPECT_EQ(run.Value("TRISB"), 0u);
    EXPECT_EQ(run.Value("LATB"), 10u);  // the last step count
}

// The assembler's lines are in the result list file when the front end is
// told of the failure. Each names the .asm beside the program, at the line
// that failed, and the program line it came from: in the first assembly
// (a line gpasm cannot parse) and in the second (a label no one defines,
// which the first assembly's jump request did not need).
TEST(KvcToolchain, AssemblyFailureGivesTheAssemblersLines) {
    const struct {
        const char* program;
        int programLine;
        const char* asmText;  // what the named line of the .asm holds
    } cases[] = {
        {"START:\n@ movlw 5 +\nDONE:\nEND\n", 2, " movlw 5 +"},
        {"START:\nASM#NOP\nGOTO NOWHERE\nDONE:\nEND\n", 3, "    GOTO NOWHERE"},
    };
    for (const auto& c : cases) {
        KvcWorkspace ws;
        std::vector<std::string> whileNotified;  // the result list file as the front end reads it at 129
        auto frontEnd = [&](const std::string& message) {
            if (message == "QM_Notify_27092005 129 0") whileNotified = ReadLines(ws / "prog.QRE");
        };
        ws.WriteProgram("prog.imc", c.program);
        KvcResult r = ws.Run({ws / "prog.imc"}, true, frontEnd);
        EXPECT_EQ(r.exitStatus, 1) << r.stderrText;
        EXPECT_EQ(r.Notifications().back(), 129);

        const std::vector<std::string> qre = ReadLines(ws / "prog.QRE");
        EXPECT_EQ(whileNotified, qre);
        ASSERT_GE(qre.size(), 3u);
        EXPECT_EQ(qre.front(), "ASSEMBLER ERRORS");
        EXPECT_EQ(qre.back(), "ASSEMBLER ERRORS.");
        const std::string named = "   " + (ws / "prog.asm") + " ";
        const std::string suffix = " (program line " + std::to_string(c.programLine) + ")";
        const std::vector<std::string> source = ReadLines(ws / "prog.asm");
        for (size_t i = 1; i + 1 < qre.size(); ++i) {
            const std::string& line = qre[i];
            EXPECT_EQ(line.rfind("Error[", 0), 0u) << line;
            const size_t at = line.find(named);
            ASSERT_NE(at, std::string::npos) << line;
            EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix) << line;
            const size_t asmLine = std::stoul(line.substr(at + named.size()));
            ASSERT_LE(asmLine, source.size()) << line;
            EXPECT_EQ(source[asmLine - 1], c.asmText) << line;
        }
    }
}

TEST(KvcToolchain, CompanionRegistersNeedTheDeviceInclude) {
    KvcWorkspace ws("[OPTIONS]\nuse_inf=1\n");
    ws.WriteProgram("prog.imc", "START:\n",
                    "MAXRAM=1536\nMAXROM=32768\n** HARDWARE REGISTERS **\nWREG=$FE8\n** EOF **\n");
    KvcResult r = ws.Run({ws / "prog.imc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.Notifications(), std::vector<int>{130});
    std::vector<std::string> qre = ReadLines(ws / "prog.QRE");
    ASSERT_EQ(qre.size(), 2u);
    EXPECT_EQ(qre[0], "ERROR");
    EXPECT_NE(qre[1].find("use_asl_inc=0"), std::string::npos) << qre[1];

    ws.WriteSettings("[OPTIONS]\nuse_inf=1\nuse_asl_inc=0\n");
    r = ws.Run({ws / "prog.imc"});
    EXPECT_EQ(r.exitStatus, 0) << ReadFile(ws / "prog.QRE");
}


// Without the listing stage every branch and call request would stay a NOP:
// such a program is refused, with the count of its requests (one for each
// GOSUB, GOTO and END here); a program without one still compiles, unless
// its assembly stopped before its end.
TEST(KvcToolchain, ListingStageOffRefusesBranches) {
    const std::string branches = "START:\nGOSUB SUB1\nGOTO LAST\nSUB1:\nRETURN\nLAST:\nEND\n";
    for (int skip : {2, 3}) {
        KvcWorkspace ws("[OPTIONS]\nskip_optimize=" + std::to_string(skip) + "\n");
        CompiledProgram p = CompileProgramIn(ws, "prog.imc", {branches});
        EXPECT_EQ(p.run.exitStatus, 1) << skip;
        EXPECT_EQ(p.run.Notifications().back(), 130) << skip;
        EXPECT_EQ(p.resultList, (std::vector<std::string>{
                                    "ERROR", "3 branch and call requests left as NOPs: skip_optimize=" +
                                                 std::to_string(skip) + " turns the listing stage off"}));

        p = CompileProgramIn(ws, "plain.imc", {"START:\nASM#NOP\n@ nop\n"});
        EXPECT_TRUE(p.Succeeded()) << skip << ": " << ReadFile(p.base + ".QRE");

        // An END the assembler meets in an included file stops it there;
        // kvc refuses one written inline at its line.
        std::ofstream(ws / "stop.inc") << " end\n";
        p = CompileProgramIn(ws, "short.imc", {"START:\nASM#NOP\n@ #include \"" + (ws / "stop.inc") + "\"\nASM#NOP\n"});
        EXPECT_EQ(p.run.exitStatus, 1) << skip;
        ASSERT_EQ(p.resultList.size(), 2u) << skip;
        EXPECT_EQ(p.resultList[0], "ERROR");
        EXPECT_EQ(p.resultList[1].rfind("The assembly stopped before the end of the program: the listing ", 0), 0u)
            << p.resultList[1];
        p = CompileProgramIn(ws, "inline_end.imc", {"START:\nASM#NOP\n@ end\nASM#NOP\n"});
        EXPECT_EQ(p.resultList, (std::vector<std::string>{"ERROR", "Error at Line [3]\t*** END would end the assembly "
                                                                   "before kvc's own code and library: no END in "
                                                                   "inline assembly! ***"}));
    }
}

}  // namespace kvc_toolchain_test
