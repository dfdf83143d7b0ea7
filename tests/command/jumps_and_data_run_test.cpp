// Jumps, calls, TOGGLE and EEPROM data through kvc, the assembler and
// gpsim: nested GOSUBs return in order with the stack balanced, GOTO and
// GOSUB reach targets across the program, TOGGLE flips port pins and RAM
// bits, and the EDATA bytes lie in the EEPROM part of the hex file.
#include "support/simulator.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace jumps_and_data_run_test {

namespace {

// Every loaded byte of an Intel HEX file by its address (data and extended
// linear address records).
std::map<uint32_t, uint8_t> HexImage(const std::string& path) {
    std::map<uint32_t, uint8_t> image;
    uint32_t upper = 0;
    for (const std::string& line : ReadLines(path)) {
        if (line.size() < 11 || line[0] != ':') continue;
        auto byteAt = [&](size_t i) { return static_cast<uint8_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16)); };
        const uint8_t count = byteAt(0);
        const uint32_t offset = (byteAt(1) << 8) | byteAt(2);
        const uint8_t type = byteAt(3);
        if (type == 0x04) upper = static_cast<uint32_t>((byteAt(4) << 8) | byteAt(5)) << 16;
        if (type != 0x00) continue;
        for (uint8_t i = 0; i < count; ++i) image[upper + offset + i] = byteAt(4 + i);
    }
    return image;
}

// One statement per line; `label:` lines are labels.
std::string Program(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Writes `value` to the next byte of the trace that FSR0 walks.
std::string Trace(int value) { return "ASM#MOVLW " + std::to_string(value) + "\nASM#MOVWF POSTINC0"; }

}  // namespace

// Three levels of GOSUB: each level writes a byte to the trace before and
// after its call, so the bytes show the order of the calls and returns.
TEST(JumpsRun, NestedGosubsReturnInOrder) {
    const std::string program = Program({
        "START:", "ASM#LFSR 0,QM_SV1", Trace(1), "GOSUB LEVEL1", Trace(7), "DONE:", "END",
        "LEVEL1:", Trace(2), "GOSUB LEVEL2", Trace(6), "RETURN",
        "LEVEL2:", Trace(3), "GOSUB LEVEL3", Trace(5), "RETURN",
        "LEVEL3:", Trace(4), "RETURN",
    });
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    SimulationRun run = Simulation(p.base).RunTo("DONE", {{"QM_SV1", 7}, {"STKPTR", 1}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.bytes["QM_SV1"], (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(run.Value("STKPTR") & 0x1F, 0u);  // every call returned
}

// A call followed by a fast return stays a call: the return restores W
// from the shadow register that the fast call into OUTER filled (3), after
// INNER has returned with 9 in W. A jump to INNER in its place would come
// back to START with 9.
TEST(JumpsRun, ACallBeforeAFastReturnStaysACall) {
    const std::string program = Program({
        "START:", "ASM#MOVLW 3", "ASM#CALL OUTER,1", "ASM#MOVWF QM_SV1", "DONE:", "END",
        "OUTER:", "ASM#MOVLW 7", "ASM#CALL INNER", "ASM#RETURN FAST",
        "INNER:", "ASM#MOVLW 9", "ASM#RETURN",
    });
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    SimulationRun run = Simulation(p.base).RunTo("DONE", {{"QM_SV1"}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("QM_SV1"), 3u);
}

// The targets lie more than a relative branch can reach (3000 bytes of
// NOPs), so the listing stage makes them GOTO and CALL; the short ones
// stay BRA and RCALL.
TEST(JumpsRun, GotoAndGosubAcrossTheProgram) {
    std::string program = Program({
        "START:", "ASM#CLRF QM_SV0", "GOTO FAR", "BACK:", "GOSUB FARSUB", "GOSUB NEARSUB", "DONE:", "END",
        "NEARSUB:", "ASM#INCF QM_SV0,F", "RETURN",
    });
    for (int i = 0; i < 1500; ++i) program += "ASM#NOP\n";
    program += Program({"FAR:", "ASM#MOVLW 5", "ASM#ADDWF QM_SV0,F", "GOTO BACK",
                        "FARSUB:", "ASM#MOVLW 16", "ASM#ADDWF QM_SV0,F", "RETURN"});
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    const std::string source = ReadFile(p.base + ".asm");
    for (const char* line : {"    GOTO FAR\n", "    GOTO BACK\n", "    CALL FARSUB\n", "    RCALL NEARSUB\n"})
        EXPECT_NE(source.find(line), std::string::npos) << line;

    SimulationRun run = Simulation(p.base).RunTo("DONE", {{"QM_SV0", 1}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("QM_SV0"), 5u + 16u + 1u);
}

// A port pin is toggled and made an output (RB3 was an input, RB0 an
// output already); a latch bit or a RAM bit is only toggled, and no
// direction register changes for it (RB6 stays an input). RB3's input
// reads whatever the simulator's open pin gives, so its latch bit is not
// checked. The port's pins are made digital first: an analog pin reads 0.
TEST(ToggleRun, PortPinsAndRamBits) {
    const std::string program = Program({
        "START:", "ASM#MOVLW $0F", "ASM#MOVWF ADCON1", "ASM#CLRF LATB", "ASM#MOVLW $7E", "ASM#MOVWF TRISB", "ASM#MOVLW $0F", "ASM#MOVWF QM_SV0",
        "TOGGLE LATB.7", "TOGGLE PORTB.0", "TOGGLE PORTB.3", "TOGGLE LATB.6",
        "TOGGLE QM_SV0.5", "TOGGLE QM_SV0.0", "TOGGLE QM_SV0.5", "TOGGLE QM_SV0.6",
        "DONE:", "END",
    });
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    SimulationRun run = Simulation(p.base).RunTo("DONE", {{"QM_SV0", 1}, {"LATB", 1}, {"TRISB", 1}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("QM_SV0"), 0x0Fu ^ 0x01u ^ 0x40u);
    EXPECT_EQ(run.Value("TRISB"), 0x7Eu & ~0x08u);
    EXPECT_EQ(run.Value("LATB") & 0x81u, 0x81u);
}

// Bits of declared variables in banked RAM: each TOGGLE selects the bank
// of its byte (the bank checker follows BSR through the listing), and a
// word's bits 8 to 15 lie in its high byte.
TEST(ToggleRun, DeclaredBitsInTheirBanks) {
    const std::string program = Program({
        "DF", "A0, 0, BYTE", "EDF", "ADF", "B1, 300, BYTE", "W2, 528, WORD", "EADF",
        "START:", "A0 = $F0", "B1 = $0F", "W2 = $00FF",
        "TOGGLE B1.7", "TOGGLE W2.9", "TOGGLE A0.0", "TOGGLE W2.0", "TOGGLE B1.0", "TOGGLE W2.15",
        "DONE:", "END",
    });
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    Simulation sim(p.base);
    EXPECT_EQ(sim.Address("B1"), 300u);
    EXPECT_EQ(sim.Address("W2"), 528u);
    SimulationRun run = sim.RunTo("DONE", {{"A0", 1}, {"B1", 1}, {"W2", 2}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("A0"), 0xF0u ^ 0x01u);
    EXPECT_EQ(run.Value("B1"), 0x0Fu ^ 0x80u ^ 0x01u);
    EXPECT_EQ(run.Value("W2"), 0x00FFu ^ 0x0200u ^ 0x0001u ^ 0x8000u);
}

// A counted loop of inline instructions on declared variables, closed by a
// GOTO: the sum of 1 to N in a word, the carry added into its high byte.
TEST(JumpsRun, InlineLoopOnDeclaredVariables) {
    const int n = 30;
    const std::string program = Program({
        "DF", "N, 0, BYTE", "SUM, 1, WORD", "EDF",
        "START:", "N = " + std::to_string(n), "SUM = 0",
        "LOOP:", "ASM#MOVF N,W", "ASM#ADDWF SUM,F", "ASM#MOVLW 0", "ASM#ADDWFC SUM.BYTE1,F", "ASM#DECFSZ N,F",
        "GOTO LOOP", "DONE:", "END",
    });
    int sum = 0;
    for (int i = 1; i <= n; ++i) sum += i;
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    SimulationRun run = Simulation(p.base).RunTo("DONE", {{"N", 1}, {"SUM", 2}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("SUM"), static_cast<uint64_t>(sum));
    EXPECT_EQ(run.Value("N"), 0u);
}

TEST(EepromDataRun, BytesLieInTheEepromOfTheHexFile) {
    const std::string program = Program({"START:", "EDATA 1, $FF, %101, \"A\"", "EDATA 0X10,_", "  200", "END"});
    const std::vector<uint8_t> bytes{1, 0xFF, 5, 'A', 0x10, 200};
    for (const char* settings : {"", "[OPTIONS]\nhex_eedata=0\n"}) {
        KvcWorkspace ws(settings);
        CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
        ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
        const std::map<uint32_t, uint8_t> image = HexImage(p.base + ".hex");
        const uint32_t eeprom = 0xF00000;  // the 18F4520's data EEPROM in the hex address space
        for (size_t i = 0; i < bytes.size(); ++i) {
            auto at = image.find(eeprom + static_cast<uint32_t>(i));
            ASSERT_NE(at, image.end()) << settings << " byte " << i;
            EXPECT_EQ(at->second, bytes[i]) << settings << " byte " << i;
        }
        EXPECT_EQ(image.count(eeprom + static_cast<uint32_t>(bytes.size())), 0u);
    }
}

// The assembler's error names a line of the assembly source that kvc
// leaves beside the program, and that line is the rejected inline text.
TEST(InlineAssemblyRun, RejectedLineIsNamedByTheAssembler) {
    const std::string program = Program({"START:", "ASM#NOP", "@ bogus 5", "ASM", "  movlw", "ENDASM", "END"});
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    EXPECT_EQ(p.run.exitStatus, 1);
    EXPECT_EQ(p.run.Notifications().back(), 129);
    ASSERT_GE(p.resultList.size(), 4u);
    EXPECT_EQ(p.resultList.front(), "ASSEMBLER ERRORS");
    EXPECT_EQ(p.resultList.back(), "ASSEMBLER ERRORS.");
    const std::vector<std::string> source = ReadLines(p.base + ".asm");
    std::set<std::string> rejected;
    for (size_t i = 1; i + 1 < p.resultList.size(); ++i) {
        // "Error[nnn]   <source> <line> : <message>"
        const std::string& error = p.resultList[i];
        ASSERT_EQ(error.rfind("Error[", 0), 0u) << error;
        std::istringstream words(error.substr(0, error.find(" : ")));
        std::string code, file;
        size_t line = 0;
        ASSERT_TRUE(words >> code >> file >> line) << error;
        ASSERT_GE(line, 1u);
        ASSERT_LE(line, source.size());
        rejected.insert(source[line - 1]);
    }
    EXPECT_EQ(rejected, (std::set<std::string>{" bogus 5", "  movlw"}));
}

// A label that inline code jumps to or calls is reached with whatever bank
// the inline code left (here bank 2, selected for V): the first banked
// access after the label must select its own bank. Each X lies in the
// banked part of bank 0, its twin S in bank 2 at the same low address; a
// write that trusted the default bank at the label would land in S. The
// flag instruction before each conditional branch makes it taken; the
// line after the branch is never run. After an inline call, and after the
// user's own movlb, the bank is unknown too: `V = 6` must select bank 2
// again, and so must the write to X after `ASM#MOVLB 2`.
TEST(JumpsRun, InlineJumpsReachLabelsWithAnUnknownBank) {
    const std::pair<const char*, const char*> jumps[] = {
        {"", "ASM#GOTO"}, {"", "ASM#BRA"},       {"ASM#SETZ", "ASM#BZ"},   {"ASM#CLRZ", "ASM#BNZ"},
        {"ASM#SETC", "ASM#BC"}, {"ASM#CLRC", "ASM#BNC"}, {"ASM#SETDC", "ASM#BDC"}, {"ASM#CLRDC", "ASM#BNDC"},
        {"ASM#BSF STATUS,4", "ASM#BN"}, {"ASM#BCF STATUS,4", "ASM#BNN"},
        {"ASM#BSF STATUS,3", "ASM#BOV"}, {"ASM#BCF STATUS,3", "ASM#BNOV"},
        {"", "@ bra"}, {"", "@ goto"}, {"", "ASM#CALL"}, {"", "ASM#RCALL"},
    };
    std::string declarations = "ADF\nV, $2F0, BYTE\n", code = "START:\n", subs;
    const int count = static_cast<int>(std::size(jumps));
    for (int k = 0; k < count; ++k) {
        const std::string n = std::to_string(k);
        declarations += "X" + n + ", " + std::to_string(0xA0 + k) + ", BYTE\nS" + n + ", " +
                        std::to_string(0x2A0 + k) + ", BYTE\n";
        const auto& [flag, jump] = jumps[k];
        const bool call = std::string(jump).find("CALL") != std::string::npos;
        code += "V = 5\n" + std::string(flag) + (*flag ? "\n" : "") + jump + " L" + n + "\n";
        if (call) {
            code += "V = 6\n";
            subs += "L" + n + ":\nX" + n + " = 7\nRETURN\n";
        } else {
            code += "X" + n + " = 99\nL" + n + ":\nX" + n + " = 7\n";
        }
    }
    declarations += "XM, " + std::to_string(0xA0 + count) + ", BYTE\n";
    code += "ASM#MOVLB 2\nXM = 9\n";
    const std::string program = declarations + "EADF\n" + code + "DONE:\nEND\n" + subs;
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    std::vector<Variable> read = {{"V"}, {"XM"}};
    for (int k = 0; k < count; ++k) {
        read.push_back({"X" + std::to_string(k)});
        read.push_back({"S" + std::to_string(k)});
    }
    SimulationRun run = Simulation(p.base).RunTo("DONE", read);
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("V"), 6u);  // the calls return to `V = 6`
    EXPECT_EQ(run.Value("XM"), 9u);
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(run.Value("X" + std::to_string(k)), 7u) << jumps[k].second;
        EXPECT_EQ(run.Value("S" + std::to_string(k)), 0u) << jumps[k].second;
    }
}

}  // namespace jumps_and_data_run_test
