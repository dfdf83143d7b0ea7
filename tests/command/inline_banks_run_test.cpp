// The program's own instructions (ASM# opcodes, `@` lines, ASM blocks) run
// on the RAM and bits they name, whatever bank kvc's statements selected
// before them: through kvc, the assembler, the bank checker and gpsim, in
// both branch modes (a variable in bank 0 or none), with the counters and
// flags in banked RAM and in the access bank. Expected values are worked
// out by hand from the statements; RAM that no variable covers must stay 0.
#include "support/simulator.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <set>
#include <tuple>

namespace inline_banks_run_test {

namespace {

using Values = std::map<std::string, uint32_t>;

struct Layout {
    bool bankZero;      // B0 in bank 0 (branch mode 0), else in bank 1
    bool countersBanked;  // CNT, V, FLAG, K, MB in bank 3, else in the access bank
};

struct Declared {
    const char* name;
    uint32_t address;
};

std::vector<Declared> Variables(const Layout& layout) {
    const uint32_t counters = layout.countersBanked ? 0x300 : 0x40;
    return {{"X", 0x20},
            {"R", 0x21},
            {"R2", 0x22},
            {"GO", 0x23},  // a program's name that is also a bit name of the part
            {"B0", layout.bankZero ? 0x90u : 0x190u},
            {"CNT", counters},
            {"V", counters + 1},
            {"FLAG", counters + 2},
            {"K", counters + 3},
            {"T3", 0x340},
            {"S5", 0x540},
            {"XW", 0x4FF},  // a word across banks 4 and 5: XW+1 is XX
            {"XX", 0x500}};
}

struct Case {
    const char* what;
    std::vector<std::string> main, subs;
    Values expected;
};

std::string ProgramText(const Layout& layout, const Case& c) {
    std::string text = "DEVICE 18F4520\nADF\n";
    for (const Declared& v : Variables(layout)) text += std::string(v.name) + ", " + std::to_string(v.address) + ", BYTE\n";
    text += "EADF\nSTART:\n";
    for (const std::string& line : c.main) text += line + "\n";
    text += "DONE:\nEND\n";
    for (const std::string& line : c.subs) text += line + "\n";
    return text;
}

// Compiles and runs the case; every variable not named in `expected` must
// read 0, and so must RAM that no variable covers.
void ExpectRun(KvcWorkspace& ws, const Layout& layout, const Case& c, const std::string& companion = kDefaultCompanion) {
    const std::string program = ProgramText(layout, c);
    SCOPED_TRACE(std::string(c.what) + "\n" + program);
    const std::optional<DoneRun> done = CompileAndRunToDone(ws, "prog.imc", {program, companion}, {"QM_SV0", 0x600});
    if (!done) return;
    std::set<uint32_t> declared;
    for (const Declared& v : Variables(layout)) {
        declared.insert(v.address);
        const auto wanted = c.expected.find(v.name);
        EXPECT_EQ(done->ValueOf(v.name, 1), wanted == c.expected.end() ? 0 : wanted->second) << v.name;
    }
    const std::vector<uint8_t>& ram = done->run.bytes.at("QM_SV0");
    for (uint32_t at = 25; at < ram.size(); ++at)
        if (!declared.count(at)) {
            EXPECT_EQ(ram[at], 0) << "RAM at " << at;
        }
}

// What a PIC18 programmer writes inline.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // The operand's bank is selected, whatever bank came before.
        {"ASM# opcode on a banked counter", {"CNT = 5", "B0 = 1", "ASM#DECF CNT,F"}, {}, {{"CNT", 4}, {"B0", 1}}},
        {"@ line on a banked counter", {"CNT = 5", "B0 = 1", "@ incf CNT,F"}, {}, {{"CNT", 6}, {"B0", 1}}},
        {"block on two banks", {"CNT = 5", "B0 = 1", "ASM", " incf CNT,f", " decf B0,f", " incf CNT,F", "ENDASM", "V = 7"},
         {}, {{"CNT", 7}, {"V", 7}}},
        {"ASM# skip and bit opcodes", {"FLAG = 2", "B0 = 1", "ASM#BTFSC FLAG,1", "ASM#BSF FLAG,0", "ASM#MOVF FLAG,W",
                                       "ASM#MOVWF K"}, {}, {{"FLAG", 3}, {"K", 3}, {"B0", 1}}},
        {"operand plus a number", {"B0 = 1", "@ incf CNT+1,F", "@ incf V-1,F"}, {}, {{"CNT", 1}, {"V", 1}, {"B0", 1}}},
        // The program's own writes into BSR are followed.
        {"BSR assigned", {"V = 1", "BSR = 1", "V = 2"}, {}, {{"V", 2}}},
        {"ASM#MOVLB", {"V = 1", "ASM#MOVLB 1", "V = 2"}, {}, {{"V", 2}}},
        {"ASM#MOVWF BSR", {"V = 1", "ASM#MOVLW 1", "ASM#MOVWF BSR", "V = 2"}, {}, {{"V", 2}}},
        {"ASM#MOVFF K,BSR", {"K = 2", "ASM#MOVFF K,BSR", "V = 2"}, {}, {{"K", 2}, {"V", 2}}},
        {"ASM#CLRF BSR", {"V = 1", "ASM#CLRF BSR", "V = 2"}, {}, {{"V", 2}}},
        {"ASM#INCF BSR,F", {"V = 1", "ASM#INCF BSR,F", "V = 2"}, {}, {{"V", 2}}},
        {"@ movlb", {"V = 1", "@ movlb 1", "V = 2"}, {}, {{"V", 2}}},
        {"@ banksel", {"V = 1", "@ banksel B0", "V = 2", "B0 = 3"}, {}, {{"V", 2}, {"B0", 3}}},
        {"block movlb and movff into BSR", {"V = 1", "ASM", " movlb 1", " movff V,BSR", "ENDASM", "V = 2"}, {},
         {{"V", 2}}},
        // The part's bit names and ACCESS/BANKED; the program's own GO stays
        // its variable, and its label DONE its label.
        {"bit names",
         {"@ bsf X,GIE", "ASM#BSF X,TMR0IF", "ASM", " bsf X,LATB0", "ENDASM", "@ btfss X,0,ACCESS", "@ bsf X,DC",
          "@ bcf STATUS,C", "@ btfsc STATUS,C", "@ bsf X,3", "@ bsf STATUS,C", "ASM#BTFSC STATUS,C", "@ bsf X,4",
          "@ bsf X,GO", "@ incf GO,F", "@ btfsc X,DONE", "@ incf R,F", "FLAG = 1", "@ btfsc FLAG,0,BANKED",
          "@ incf R2,F"},
         {}, {{"X", 0x97}, {"GO", 1}, {"R", 1}, {"FLAG", 1}, {"R2", 1}}},
        // Skips chained over lines without an instruction: the GOTO is the
        // instruction the second one guards.
        {"skips around a comment", {"X = 2", "V = 3", "@ btfsc X,0", "REM and bit 1", "@ btfss X,1", "GOTO L1", "R = 9", "L1:"},
         {}, {{"X", 2}, {"V", 3}}},
        {"skips around an @ comment", {"X = 2", "V = 3", "@ btfsc X,0", "@ ; note", "@ btfss X,1", "GOTO L1", "R = 9", "L1:"},
         {}, {{"X", 2}, {"V", 3}}},
        {"skips around a label", {"X = 2", "V = 3", "@ btfsc X,0", "L4:", "@ btfss X,1", "GOTO L1", "R = 9", "L1:"},
         {}, {{"X", 2}, {"V", 3}}},
        {"skips around a comment before a banked instruction",
         {"X = 2", "B0 = 1", "@ btfsc X,0", "' and bit 1", "@ btfss X,1", "ASM#INCF CNT,F", "R = 9"}, {},
         {{"X", 2}, {"B0", 1}, {"CNT", 1}, {"R", 9}}},
        // An inline jump to a label between a skip and a GOTO.
        {"jump to a label after a skip", {"CNT = 1", "@ bra L2", "@ btfsc X,0", "L2:", "GOTO L1", "L1:", "B0 = B0 + 1"},
         {}, {{"CNT", 1}, {"B0", 1}}},
        // A block that calls, selects bank 0 and ends in a skip.
        {"block ending in a skip", {"ASM", " call SUB1", " movlb 0", " btfsc B0,0", "ENDASM", "GOTO L1", "R = 9", "L1:"},
         {"SUB1:", "V = 5", "RETURN"}, {{"V", 5}, {"R", 9}}},
        // Counted loops and flag tests on the counters before GOTO, GOSUB
        // and RETURN.
        {"@ decfsz loop", {"CNT = 3", "LOOP:", "V = V + 1", "@ decfsz CNT,F", "GOTO LOOP", "B0 = B0 + 1"}, {},
         {{"V", 3}, {"B0", 1}}},
        {"ASM#DECFSZ loop", {"CNT = 3", "B0 = 1", "LOOP:", "B0 = B0 + 2", "ASM#DECFSZ CNT,F", "GOTO LOOP", "V = 9"}, {},
         {{"B0", 7}, {"V", 9}}},
        {"flag before GOSUB, set", {"FLAG = 1", "@ btfsc FLAG,0", "GOSUB S", "B0 = B0 + 1"}, {"S:", "R = R + 1", "B0 = 5", "RETURN"},
         {{"FLAG", 1}, {"R", 1}, {"B0", 6}}},
        {"flag before GOSUB, clear", {"@ btfsc FLAG,0", "GOSUB S", "B0 = B0 + 1"}, {"S:", "R = R + 1", "B0 = 5", "RETURN"},
         {{"B0", 1}}},
        {"flag before RETURN", {"FLAG = 1", "GOSUB S", "B0 = B0 + 1", "GOSUB S", "V = 4"},
         {"S:", "@ btfsc FLAG,0", "RETURN", "R = 9", "RETURN"}, {{"FLAG", 1}, {"B0", 1}, {"V", 4}}},
        {"banked skip before GOTO", {"V = 5", "ASM#BTFSC V,0", "GOTO L1", "R = 9", "L1:", "B0 = 1"}, {},
         {{"V", 5}, {"B0", 1}}},
        {"label after a banked skip", {"CNT = 1", "ASM#MOVLB 3", "ASM#TSTFSZ CNT", "L1: ASM#INCF R,F", "B0 = 1"}, {},
         {{"CNT", 1}, {"R", 1}, {"B0", 1}}},
        // Bank selects in code that may not run where it stands: left out by
        // conditional assembly, in a WHILE loop of no pass, in a macro's
        // definition; and the selects a macro's call runs.
        {"conditional assembly left out", {"B0 = 1", "@ if 0", "@ incf CNT,F", "@ endif", "V = 2"}, {},
         {{"B0", 1}, {"V", 2}}},
        {"conditional block left out", {"B0 = 1", "ASM", " ifdef NOWHERE", " incf CNT,F", " else", " incf X,F", " endif",
                                        "ENDASM", "V = 2"}, {}, {{"B0", 1}, {"X", 1}, {"V", 2}}},
        {"WHILE of no pass", {"B0 = 1", "ASM", " variable i=0", " while i < 0", " incf CNT,F", "i += 1", " endw", "ENDASM",
                              "V = 2"}, {}, {{"B0", 1}, {"V", 2}}},
        {"macro defined, then called", {"ASM", "BUMP macro", " incf CNT,F", " endm", "ENDASM", "V = 2", "B0 = 1", "@ BUMP",
                                        "B0 = 2"}, {}, {{"CNT", 1}, {"V", 2}, {"B0", 2}}},
        // Inside a macro's definition the bank follows its own WHILE and
        // IF; a skip before the definition guards none of its lines.
        {"macro holding a loop and an ELSE",
         {"ASM", "TWICE macro", " local i", " incf CNT,F", "i = 0", " while i < 2", " incf CNT,F", " incf B0,F", "i += 1",
          " endw", " if 0", " incf R,F", " else", " incf CNT,F", " endif", " endm", " TWICE", "ENDASM"},
         {}, {{"CNT", 4}, {"B0", 2}}},
        {"skip before a macro's definition",
         {"ASM", " btfsc X,0", "BUMP macro", " incf CNT,F", " endm", " nop", " movlb 0", " BUMP", "ENDASM"}, {},
         {{"CNT", 1}}},
        // A skip that guards the first instruction of a body: the next pass's
        // (X is 0, so each btfsc skips), and a macro's.
        {"WHILE ending in a skip",
         {"ASM", " variable i=0", " while i < 3", " incf R,F", " btfsc X,0", "i += 1", " endw", " nop", "ENDASM", "V = 2"},
         {}, {{"R", 1}, {"V", 2}}},
        {"skip before a macro's call",
         {"ASM", "TWO macro", " incf R,F", " incf R,F", " endm", " btfsc X,0", " TWO", " nop", "ENDASM", "V = 2"}, {},
         {{"R", 1}, {"V", 2}}},
    };
    return cases;
}

// The same run R times from LP, where a jump back finds the bank that the
// loop's last instruction left, not the one before the loop.
Case LabelLoop(const char* what, std::vector<std::string> loop) {
    std::vector<std::string> main = {"T3 = 10", "S5 = 20", "R = 3"};
    main.insert(main.end(), loop.begin(), loop.end());
    return {what, main, {}, {{"T3", 13}, {"S5", 23}}};
}

// T3 at 0x340 written in each of the assembler's notations, after a
// statement that left bank 5 selected.
std::vector<Case> NotationCases() {
    std::vector<Case> cases;
    for (const char* t3 : {"h'340'", "H'0340'", "0x340", "340h", ".832", "d'832'", "D'832'", "832d", "b'1101000000'",
                           "1101000000b", "o'1500'", "q'1500'", "1500o", "0+T3", "T3+1-1"})
        cases.push_back({t3, {"S5 = 9", std::string("@ incf ") + t3 + ",F"}, {}, {{"S5", 9}, {"T3", 1}}});
    // XW+1 lies in bank 5, XW in bank 4.
    for (const char* xx : {"XW+.1", "XW+d'1'", "1+XW", "XW + 1", "XW+b'1'"})
        cases.push_back({xx, {"T3 = 9", std::string("@ incf ") + xx + ",F"}, {}, {{"T3", 9}, {"XX", 1}}});
    return cases;
}

// How the assembler reads a line: labels of every form, which jumps reach
// with any bank; writes into BSR through an FSR; numbers in every notation.
const std::vector<Case>& ReadingCases() {
    static const std::vector<Case> cases = [] {
        std::vector<Case> all = {
            LabelLoop("block label alone", {"ASM", " movlb 3", "LP", " incf T3,F", " incf S5,F", " decfsz R,F",
                                            " bra LP", "ENDASM"}),
            LabelLoop("block label with a colon", {"ASM", " movlb 3", "LP:", " incf T3,F", " incf S5,F",
                                                   " decfsz R,F", " bra LP", "ENDASM"}),
            LabelLoop("block label on the instruction's line", {"ASM", " movlb 3", "LP incf T3,F", " incf S5,F",
                                                                " decfsz R,F", " bra LP", "ENDASM"}),
            LabelLoop("@ label", {"@ movlb 3", "@LP incf T3,F", "@ incf S5,F", "@ decfsz R,F", "@ bra LP"}),
            LabelLoop("macro's local label", {"ASM", "LOOP3 macro", " local LL", " movlb 3", "LL incf T3,F",
                                              " incf S5,F", " decfsz R,F", " bra LL", " endm", " LOOP3", "ENDASM"}),
            {"GOTO into a block", {"T3 = 10", "B0 = 1", "GOTO INTO", "ASM", " movlb 3", "INTO incf T3,F", "ENDASM"}, {},
             {{"T3", 11}, {"B0", 1}}},
            {"@ bra into a block", {"T3 = 10", "B0 = 1", "@ bra BL", "ASM", " movlb 3", " nop", "BL incf T3,F", "ENDASM"},
             {}, {{"T3", 11}, {"B0", 1}}},
            // Jumps over the next instruction in the assembler's forms: kvc's
            // select goes before them, as before a skip.
            {"bnz $+4 taken", {"T3 = 10", "S5 = 1", "@ bcf STATUS,2", "@ bnz $+4", "@ incf T3,F", "S5 = 2"}, {},
             {{"T3", 10}, {"S5", 2}}},
            {"bnz $+4 not taken", {"T3 = 10", "S5 = 1", "@ bsf STATUS,2", "@ bnz $+4", "@ incf T3,F", "S5 = 2"}, {},
             {{"T3", 11}, {"S5", 2}}},
            {"bra $+2+2", {"T3 = 10", "S5 = 1", "@ bra $+2+2", "@ incf T3,F", "S5 = 2"}, {}, {{"T3", 10}, {"S5", 2}}},
            // Names defined from column 1, and FAST as the assembler's 1.
            {"names and FAST", {"@ i = 2", "@ MYC EQU 5", "@ movlw MYC + i", "@ call SF,FAST", "@ movwf R"},
             {"SF:", "@ movlw 1", "@ return FAST"}, {{"R", 7}}},
            {"BSR written through FSR0", {"S5 = 20", "@ lfsr 0,0xFE0", "@ decf INDF0,F", "@ incf S5,F"}, {},
             {{"S5", 21}}},
        };
        for (Case& c : NotationCases()) all.push_back(c);
        return all;
    }();
    return cases;
}

const Case& CaseNamed(const std::string& what) {
    for (const Case& c : Cases())
        if (c.what == what) return c;
    throw std::runtime_error("no case " + what);
}

}  // namespace

class InlineBanks : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(InlineBanks, InstructionsRunOnTheRamTheyName) {
    const Layout layout{std::get<0>(GetParam()), std::get<1>(GetParam())};
    KvcWorkspace ws;
    for (const Case& c : Cases()) ExpectRun(ws, layout, c);
}

TEST_P(InlineBanks, LinesRunAsTheAssemblerReadsThem) {
    const Layout layout{std::get<0>(GetParam()), std::get<1>(GetParam())};
    KvcWorkspace ws;
    for (const Case& c : ReadingCases()) ExpectRun(ws, layout, c);
}

INSTANTIATE_TEST_SUITE_P(Layouts, InlineBanks, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "BankZeroUsed" : "NothingInBankZero") +
                                    (std::get<1>(info.param) ? "_CountersBanked" : "_CountersInAccessBank");
                         });

// The skip chain with the markers of qm_asm_block between its lines.
TEST(InlineBanksSettings, SkipsAroundBlockMarkers) {
    KvcWorkspace ws("[OPTIONS]\nqm_asm_block=1\n");
    ExpectRun(ws, {true, true}, CaseNamed("skips around a comment"));
}

// The bit names come from the part, with either include and with the
// registers from the companion file.
TEST(InlineBanksSettings, BitNamesWithEveryRegisterSource) {
    const Case& bits = CaseNamed("bit names");
    {
        KvcWorkspace ws("[OPTIONS]\nuse_asl_inc=0\n");
        ExpectRun(ws, {true, false}, bits);
    }
    KvcWorkspace ws("[OPTIONS]\nuse_inf=1\nuse_asl_inc=0\n");
    ExpectRun(ws, {false, true}, bits,
              "MAXRAM=1536\nMAXROM=32768\n** HARDWARE REGISTERS **\nWREG=$FE8\nSTATUS=$FD8\nBSR=$FE0\n"
              "PCL=$FF9\nTOSL=$FFD\nTOSH=$FFE\nTOSU=$FFF\n** EOF **\n");
}

// Literals beyond a byte are refused at their line, whatever hex_movlw.
TEST(InlineBanksSettings, LiteralsBeyondAByteAreRefused) {
    for (const char* hex : {"0", "1"}) {
        KvcWorkspace ws(std::string("[OPTIONS]\nhex_movlw=") + hex + "\n");
        for (const auto& [statement, mnemonic] : {std::pair{"ASM#MOVLW 300", "MOVLW"}, {"ASM#ADDLW 256", "ADDLW"},
                                                   {"ASM#ANDLW 1000", "ANDLW"}}) {
            const CompiledProgram p = CompileProgramIn(ws, "prog.imc", {std::string("START:\nASM#NOP\n") + statement + "\n"});
            EXPECT_EQ(p.resultList, (std::vector<std::string>{
                                        "ERROR", std::string("Error at Line [3]\t*** ") + mnemonic + " value exceeds byte! ***"}))
                << statement << ", hex_movlw=" << hex;
        }
    }
}

}  // namespace inline_banks_run_test
