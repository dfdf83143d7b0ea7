// An interrupt handler shares the compiler's work registers with the code
// it interrupts: a handler whose multiplication goes through PRODL/PRODH
// corrupts a multiplication of the main code that it interrupts between
// the multiply and the read of its product, unless the handler saves and
// restores them. Timer 0 interrupts the main code while that computes in a
// loop, in gpsim; a handler that saves what the manual's rows (docs/interrupts.md) list for its
// statements leaves every result of the main code right, and one that
// saves nothing does not.
#include "support/float_bytes.h"
#include "support/simulator.h"
#include "support/work_registers.h"

#include <gtest/gtest.h>

namespace interrupt_work_registers_run_test {

namespace {

// The main code multiplies two WORDs (PRODL/PRODH and QM_SV0) and counts
// the products that come out wrong; the handler multiplies a BYTE (PRODL/
// PRODH) and counts its interrupts. W, STATUS and BSR come back through
// the fast return's shadow registers.
std::string Program(bool saveProducts) {
    const std::string save = saveProducts ? "SAVEL = PRODL\nSAVEH = PRODH\n" : "";
    const std::string restore = saveProducts ? "PRODL = SAVEL\nPRODH = SAVEH\n" : "";
    return "DEVICE 18F4520\n"
           "DF\nMA, 0, WORD\nMB, 2, WORD\nMW, 4, WORD\nERRS, 6, WORD\nHB, 8, BYTE\nTICKS, 9, WORD\n"
           "LOOPS, 11, WORD\nSAVEL, 13, BYTE\nSAVEH, 14, BYTE\nEDF\n"
           "ON_INTERRUPT ISR\n"
           "START:\nMA = 300\nMB = 7\nHB = 1\nT0CON = $C8\nINTCON = $A0\n"
           "MAIN:\nMW = MA * MB\nIF MW = 2100 THEN GOOD\nERRS = ERRS + 1\n"
           "GOOD:\nLOOPS = LOOPS + 1\nIF LOOPS < 3000 THEN MAIN\n"
           "INTCON = 0\n"
           "DONE:\nSTOP\n"
           "ISR:\n" + save + "HB = HB * 3\nTICKS = TICKS + 1\nINTCON.2 = 0\n" + restore + "RETFIE 1\n";
}

// A statement, or a few, and the value a variable must hold after them.
struct Computed {
    std::string lines;
    std::string variable;
    uint64_t expected;
};

// The main code and the handler compute on variables of their own, M and
// H; each checks its results and counts the wrong ones. The handler saves
// the work registers of `saved` (the manual's rows for its statements),
// byte by byte, first, and restores them last.
struct HandlerCase {
    const char* what;
    std::vector<Computed> main, handler;
    std::vector<const char*> saved;
};

uint64_t Dword(int64_t value) { return static_cast<uint32_t>(value); }

// Operands: M/H B1 B2 (BYTE), W1 W2 (WORD), D1 D2 (DWORD), F1 F2 (FLOAT);
// results RB, RW, RD, RF (with RFD, a DWORD over RF); STR, a RAM string.
const HandlerCase kCases[] = {
    {">>",
     {{"MRW = 300 >> MB2", "MRW", 300 >> 3}, {"MRB = MW1 >> MB2", "MRB", (40000 >> 3) & 0xFF}},
     {{"HRW = 300 >> HB2", "HRW", 300 >> 2}, {"HRB = HW1 >> HB2", "HRB", (1000 >> 2) & 0xFF}},
     {"PRODL", "PRODH", "QM_SV2"}},
    {"* with a DWORD",
     {{"MRD = MW1 * MW2", "MRD", 40000ull * 50000ull}, {"MRW = MD1 * MB1", "MRW", (3000000ull * 200) & 0xFFFF}},
     {{"HRD = HW1 * HW2", "HRD", 1000ull * 3000ull}, {"HRB = HB1 * HD1", "HRB", (70000ull * 100) & 0xFF}},
     {"PRODL", "PRODH", "QM_SV0", "QM_SV1", "QM_SV2", "QM_SV3", "QM_SV5"}},
    {"/ and //",
     {{"MRD = MD1 / MD2", "MRD", 3000000 / 70000}, {"MRW = MW1 // MB1", "MRW", 40000 % 200}},
     {{"HRD = HD1 / HD2", "HRD", 70000 / 13}, {"HRW = HW2 / HW1", "HRW", 3000 / 1000}},
     {"PRODL", "QM_SV0", "QM_SV1", "QM_SV2", "QM_SV3", "QM_SV5"}},
    {"an integer into a FLOAT",
     {{"MRF = MW1", "MRFD", FloatBytes(40000.0f)}, {"MRF = MD1", "MRFD", FloatBytes(3000000.0f)}},
     {{"HRF = HW1", "HRFD", FloatBytes(1000.0f)}},
     {"QM_SV0", "QM_SV4", "QM_SV5"}},
    {"FLOAT operators",
     {{"MRF = MF1 * MF2", "MRFD", FloatBytes(1.5f * 2.25f)}, {"MRF = MB1 + 3", "MRFD", FloatBytes(203.0f)}},
     {{"HRF = HF1 / HF2", "HRFD", FloatBytes(6.0f / 0.75f)}, {"HRF = HF1 - HF2", "HRFD", FloatBytes(5.25f)}},
     {"PRODL", "PRODH", "QM_SV0", "QM_SV1", "QM_SV2", "QM_SV3", "QM_SV4", "QM_SV5", "QM_SV6", "QM_SV7"}},
    {"signed opcodes",
     {{"MULT#SIGNED_1616_32 MW3, MW2, MRD", "MRD", Dword(-500 * (50000 - 65536))},
      {"DIV#SIGNED_3232_32 MD3, MD2, MRD", "MRD", Dword(-1000000 / 70000)}},
     {{"MULT#SIGNED_1616_32 HW3, HW2, HRD", "HRD", Dword(-300 * 3000)},
      {"MOD#SIGNED_1616_16 HW3, HW2, HRW", "HRW", 300}},
     {"PRODL", "PRODH", "QM_SV0", "QM_SV1", "QM_SV2", "QM_SV3", "QM_SV4", "QM_SV5"}},
    // The string is cleared first, so that a copy that went astray cannot
    // leave the last one standing.
    {"strings",
     {{"LOAD#EA 0, 1024\nCLEAR#VAR_C08 8\nLOAD#EA 0, 1024\nCODELOAD#EA PHELLO\nASSIGN#CS\n"
       "MRB = 0\nLOAD#EA 0, 1024\nCODELOAD#EA PHELLO\nCOMPARE#SSC\nNOTEQUAL#STR MDIFF\nMRB = 1\nMDIFF:",
       "MRB", 1}},
     {{"LOAD#EA 0, 1056\nCLEAR#VAR_C08 8\nLOAD#EA 0, 1056\nCODELOAD#EA PWORLD\nASSIGN#CS\n"
       "HRB = 0\nLOAD#EA 0, 1056\nCODELOAD#EA PWORLD\nCOMPARE#SSC\nNOTEQUAL#STR HDIFF\nHRB = 1\nHDIFF:",
       "HRB", 1}},
     {"FSR0", "FSR1", "FSR2", "TBLPTR", "TABLAT", "EECON1", "PRODL", "PRODH", "QM_SV0", "PCLATH", "PCLATU"}},
    // The whole list: the handler may then use any statement.
    {"every work register",
     {{"MRD = MD1 / MD2", "MRD", 3000000 / 70000}, {"MRF = MF1 * MF2", "MRFD", FloatBytes(1.5f * 2.25f)},
      {"LOAD#EA 0, 1024\nCODELOAD#EA PHELLO\nASSIGN#CS\nMRB = 0\nLOAD#EA 0, 1024\nCODELOAD#EA PHELLO\n"
       "COMPARE#SSC\nNOTEQUAL#STR MDIFF\nMRB = 1\nMDIFF:",
       "MRB", 1}},
     {{"HRF = HF1 / HF2", "HRFD", FloatBytes(6.0f / 0.75f)}, {"HRW = HW1 >> HB2", "HRW", 1000 >> 2},
      {"LOAD#EA 0, 1056\nCODELOAD#EA PWORLD\nASSIGN#CS\nLOAD#EA 2, 1056\nDELAYUS 300\nHRB = 1", "HRB", 1}},
     {}},
};

// Each side's variables, in banked RAM, and its operands' values.
std::string Variables(char side) {
    const uint32_t base = side == 'M' ? 0x100 : 0x200;
    const char* const names[][2] = {{"B1", "BYTE"}, {"B2", "BYTE"}, {"W1", "WORD"}, {"W2", "WORD"},
                                    {"W3", "WORD"}, {"D1", "DWORD"}, {"D2", "DWORD"}, {"D3", "DWORD"},
                                    {"F1", "FLOAT"}, {"F2", "FLOAT"}, {"RB", "BYTE"}, {"RW", "WORD"},
                                    {"RD", "DWORD"}, {"RF", "FLOAT"}};
    std::string text;
    uint32_t at = base;
    for (const auto& [name, type] : names) {
        text += std::string(1, side) + name + ", " + std::to_string(at) + ", " + type + "\n";
        if (std::string(name) == "RF") text += std::string(1, side) + "RFD, " + std::to_string(at) + ", DWORD\n";
        at += std::string(type) == "BYTE" ? 1 : std::string(type) == "WORD" ? 2 : 4;
    }
    return text;
}
std::string Values(char side) {
    const std::string s(1, side);
    return side == 'M' ? s + "B1 = 200\n" + s + "B2 = 3\n" + s + "W1 = 40000\n" + s + "W2 = 50000\n" + s +
                             "W3 = 65036\n" + s + "D1 = 3000000\n" + s + "D2 = 70000\n" + s + "D3 = 4293967296\n" +
                             s + "F1 = 1.5\n" + s + "F2 = 2.25\n"
                       : s + "B1 = 100\n" + s + "B2 = 2\n" + s + "W1 = 1000\n" + s + "W2 = 3000\n" + s +
                             "W3 = 65236\n" + s + "D1 = 70000\n" + s + "D2 = 13\n" + s + "D3 = 0\n" + s +
                             "F1 = 6.0\n" + s + "F2 = 0.75\n";
}

// The lines that compute and check, counting wrong results in `errors`.
std::string Checked(const std::vector<Computed>& computed, const std::string& errors, const std::string& prefix) {
    std::string text;
    for (size_t n = 0; n < computed.size(); ++n) {
        const std::string ok = prefix + "OK" + std::to_string(n);
        text += computed[n].lines + "\nIF " + computed[n].variable + " = " + std::to_string(computed[n].expected) +
                " THEN " + ok + " : " + errors + " = " + errors + " + 1\n" + ok + ":\n";
    }
    return text;
}

// The byte names of the registers saved (every work register when the
// list is empty).
std::vector<std::string> SavedBytes(const std::vector<const char*>& saved) {
    std::vector<std::string> bytes;
    for (const WorkRegister& r : WorkRegisters())
        if (saved.empty() || std::find_if(saved.begin(), saved.end(), [&](const char* s) { return r.name == std::string(s); }) != saved.end())
            for (const std::string& byte : ByteNamesOf(r)) bytes.push_back(byte);
    return bytes;
}

// Timer 0 with a prescaler of 16 interrupts the main loop until 2048
// interrupts have come; each reloads the timer with the low bits of its
// count, so that the next one comes after 2064 to 4096 cycles, at another
// point of the main code's statements each time.
std::string HandlerProgram(const HandlerCase& c, bool save) {
    const std::vector<std::string> bytes = save ? SavedBytes(c.saved) : std::vector<std::string>{};
    std::string declarations = "ADF\n" + Variables('M') + Variables('H') +
                               "ERRS, 1280, WORD\nHERRS, 1282, WORD\nTICKS, 1284, WORD\n";
    std::string saving, restoring;
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::string keep = "SV" + std::to_string(n);
        declarations += keep + ", " + std::to_string(1296 + n) + ", BYTE\n";
        saving += keep + " = " + bytes[n] + "\n";
        restoring += bytes[n] + " = " + keep + "\n";
    }
    return "DEVICE 18F4520\nCONFIG\nCONFIG WDT = OFF\nENDCONFIG\n" + declarations + "EADF\nON_INTERRUPT ISR\nSTART:\n" + Values('M') + Values('H') +
           "T0CON = $C3\nINTCON = $A0\n"
           "MAIN:\n" + Checked(c.main, "ERRS", "M") + "IF TICKSH < 8 THEN MAIN\nINTCON = 0\nDONE:\nSTOP\n"
           "ISR:\n" + saving + Checked(c.handler, "HERRS", "H") +
           "TICKS = TICKS + 1\nTMR0L = TICKS & 127\nINTCON.2 = 0\n" + restoring + "RETFIE 1\n"
           "CONST\nPHELLO:\n@ db 72,69,76,76,79,0\nPWORLD:\n@ db 87,79,82,76,68,0\nENDCONST\n";
}

class HandlerRun : public testing::TestWithParam<size_t> {};

}  // namespace

TEST(InterruptWorkRegistersRun, HandlerThatSavesWhatItsStatementsUse) {
    KvcWorkspace ws;
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "PRODL/PRODH saved" : "PRODL/PRODH not saved");
        CompiledProgram compiled = CompileProgramIn(ws, "isr.imc", {Program(save)});
        ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;
        Simulation sim(compiled.base);
        const SimulationRun run = sim.RunTo("DONE", {{"ERRS", 2}, {"HB"}, {"TICKS", 2}, {"LOOPS", 2}});
        ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
        EXPECT_EQ(run.Value("LOOPS"), 3000u);
        // Many interrupts came, each one multiplied: HB is 3 to the power
        // of their count, in a byte.
        const uint64_t ticks = run.Value("TICKS");
        EXPECT_GT(ticks, 100u);
        uint32_t power = 1;
        for (uint64_t i = 0; i < ticks; ++i) power = (power * 3) & 0xFF;
        EXPECT_EQ(run.Value("HB"), power);
        if (save) EXPECT_EQ(run.Value("ERRS"), 0u);
        else EXPECT_GT(run.Value("ERRS"), 0u);
    }
}

// Saved as docs/interrupts.md says, the main code's results all come out right
// over 2048 interrupts, and so do the handler's; with nothing saved, the
// main code goes wrong, which shows that the interrupts meet it inside its
// statements.
TEST_P(HandlerRun, SavingTheRowsOfItsStatementsKeepsTheMainCodeRight) {
    const HandlerCase& c = kCases[GetParam()];
    SCOPED_TRACE(c.what);
    KvcWorkspace ws;
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved" : "nothing saved");
        const CompiledProgram compiled = CompileProgramIn(ws, "isr.imc", {HandlerProgram(c, save)});
        ASSERT_TRUE(compiled.Succeeded()) << compiled.run.stderrText;
        const SimulationRun run =
            Simulation(compiled.base).RunTo("DONE", {{"ERRS", 2}, {"HERRS", 2}, {"TICKS", 2}}, 40000000);
        if (save) {
            ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
            EXPECT_EQ(run.Value("TICKS"), 2048u);
            EXPECT_EQ(run.Value("HERRS"), 0u);
            EXPECT_EQ(run.Value("ERRS"), 0u);
        } else {
            // A wrong result, or a loop of a routine whose counter the
            // handler overwrote, which never gets back.
            EXPECT_TRUE(!run.reachedStop || run.Value("ERRS") > 0) << "the main code came through unharmed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HandlerRun, testing::Range<size_t>(0, std::size(kCases)));

}  // namespace interrupt_work_registers_run_test
