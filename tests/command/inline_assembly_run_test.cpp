// The program's own assembler text reaches the chip exactly as written,
// whatever directive it holds: each program runs in gpsim, in both branch
// modes, and RAM is compared with values worked out by hand from the lines
// as written. NOLIST hides lines from the listing only; an #include, a
// WHILE loop or a macro is assembled once, by the assembler; `@` and ASM
// may follow a label or another statement on their line. What kvc cannot
// carry is refused at its line.
#include "support/simulator.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace inline_assembly_run_test {

namespace {

using Values = std::map<std::string, uint32_t>;

// X, R, AFTER and XB start at 0; CNT and SVW are work bytes. With nothing
// in bank 0 (relative branch mode) they are free special registers of the
// access bank.
const char* const kNames[] = {"X", "R", "AFTER", "XB", "CNT", "SVW"};
const uint32_t kBankZeroAt[] = {32, 33, 34, 35, 36, 37};
const uint32_t kRegisterAt[] = {0xFF3, 0xFF4, 0xFF5, 0xFF6, 0xFE9, 0xFE1};  // PRODL ... FSR1L
const int kFirstLine = 15;  // the program line of the first line a case gives

// `{DIR}` in a line stands for the workspace, where the include files lie.
std::string ProgramText(bool bankZero, const std::vector<std::string>& lines, const std::string& dir) {
    std::ostringstream text;
    text << "DEVICE 18F4520\nADF\n";
    for (size_t i = 0; i < std::size(kNames); ++i)
        text << kNames[i] << ", " << (bankZero ? kBankZeroAt : kRegisterAt)[i] << ", BYTE\n";
    text << "EADF\nSTART:\n";
    for (const char* name : {"X", "R", "AFTER", "XB"}) text << name << " = 0\n";
    for (std::string line : lines) {
        if (const size_t at = line.find("{DIR}"); at != std::string::npos) line.replace(at, 5, dir);
        text << line << "\n";
    }
    return text.str();
}

struct RunCase {
    const char* name;
    std::vector<std::string> lines;  // the program from START on, DONE and END included
    Values expected;
    std::vector<std::string> inAsm = {};  // lines the final assembly source holds exactly once
};

const std::vector<std::string> kEnd = {"DONE:", "END"};

std::vector<std::string> Join(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

const std::vector<RunCase>& RunCases() {
    static const std::vector<RunCase> cases = {
        // NOLIST hides lines from the listing, never from the program.
        {"NOLIST in @ lines", Join({"X = 1", "@ NOLIST", "@ movlw 5", "@ movwf X", "@ LIST", "R = 2"}, kEnd),
         {{"X", 5}, {"R", 2}}, {" NOLIST", " movlw 5"}},
        {"nolist in a block", Join({"X = 1", "ASM", " nolist", " movlw 5", " movwf X", " list", "ENDASM", "R = 2"}, kEnd),
         {{"X", 5}, {"R", 2}}},
        {"nolist to the end", Join({"X = 1", "@ nolist", "X = X + 2", "GOTO L1", "X = 99", "L1:", "R = 4"}, kEnd),
         {{"X", 3}, {"R", 4}}},
        // An included file is assembled once, from its #include line.
        {"#include in a block", Join({"X = 1", "ASM", "#include \"{DIR}/add3.inc\"", "ENDASM"}, kEnd), {{"X", 4}}},
        {"WHILE in a block",
         Join({"X = 1", "ASM", " variable i=0", " while i < 3", " incf X,f", "i += 1", " endw", "ENDASM"}, kEnd),
         {{"X", 4}}},
        {"macro in a block",
         Join({"ASM", "ADDK macro k", " movlw k", " addwf X,f", " endm", " ADDK 2", " ADDK 5", "ENDASM", "R = X"}, kEnd),
         {{"X", 7}, {"R", 7}}},
        {"macro expansion off, a jump after",
         Join({"@ noexpand", "@TWICE macro", "@ incf X,f", "@ incf X,f", "@ endm", "@ TWICE", "@ expand", "GOTO L1",
               "X = 99", "L1:", "R = X"},
              kEnd),
         {{"X", 2}, {"R", 2}}},
        // Conditional assembly around statements: only the true part runs,
        // its jump sized; the false part's jump is no instruction.
        {"IF around statements",
         Join({"@ if 0", "X = 7", "GOTO L1", "@ else", "X = 9", "GOTO L2", "@ endif", "L1:", "R = 1", "L2:", "AFTER = 1"},
              kEnd),
         {{"X", 9}, {"R", 0}, {"AFTER", 1}}},
        // A label and an `@` line on one line: the instruction stays, and
        // is the one instruction a skip before the label guards.
        {"label and @ line", Join({"L1: @ incf R,F", "L2:@ incf R,F", "L3:@incf R,f", "AFTER = R"}, kEnd),
         {{"R", 3}, {"AFTER", 3}}},
        {"skip taken over a label and @ line", Join({"@ btfsc XB,0", "L1: @ incf R,F", "AFTER = 1"}, kEnd),
         {{"R", 0}, {"AFTER", 1}}},
        {"skip not taken over a label and @ line", Join({"@ btfss XB,0", "L1: @ incf R,F", "AFTER = 1"}, kEnd),
         {{"R", 1}, {"AFTER", 1}}},
        // `@` and ASM after another statement or a label.
        {"@ after a statement", Join({"X = 1 : @ incf X,F", "R = 2 : @ incf R,F"}, kEnd),
         {{"X", 2}, {"R", 3}}},
        {"ASM after a label and a statement",
         Join({"L5: ASM", " incf X,F", "ENDASM", "R = 2 : ASM ; a comment", " incf R,F", "ENDASM : AFTER = 4"}, kEnd),
         {{"X", 1}, {"R", 3}, {"AFTER", 4}}},
        // Directives that change only the listing, or define names.
        {"listing directives",
         Join({"@ TITLE \"1000 0000 0000: a title long enough to reach the listing's source column\"",
               "@ SUBTITLE \"2000 0000 0000: and a subtitle as long as the title is\"", "@ PAGE", "@ SPACE 3",
               "GOTO L1", "X = 99", "L1:", "@ errorlevel -302", "@ #define FIVE 5", "@ movlw FIVE", "@ movwf R"},
              kEnd),
         {{"X", 0}, {"R", 5}}},
        {"CBLOCK and RES",
         Join({"@ cblock 0x70", "@ TMPA, TMPB", "@ endc", "@ movlw 6", "@ movwf TMPB", "@ clrw", "@ movf TMPB,W", "@ movwf X", "@ res 4",
               "R = 1"},
              kEnd),
         {{"X", 6}, {"R", 1}}},
        {"data and ORG in the code",
         Join({"GOTO L1", "@ db 1, 2, 3", "@ dw 0x1234", "L1:", "X = 1", "GOTO L2", "@ org 0x2000", "L2:", "R = 2",
               "IF X = 1 THEN L3", "R = 99", "L3:", "AFTER = 3"},
              kEnd),
         {{"X", 1}, {"R", 2}, {"AFTER", 3}}},
    };
    return cases;
}

class InlineTextRuns : public ::testing::TestWithParam<bool> {};

// The final source holds `line` exactly once.
size_t Occurrences(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

void ExpectRun(KvcWorkspace& ws, bool bankZero, const RunCase& c) {
    const std::string program = ProgramText(bankZero, c.lines, ws.dir().path());
    SCOPED_TRACE(std::string(c.name) + "\n" + program);
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    std::vector<Variable> read;
    for (const auto& [name, value] : c.expected) read.push_back({name});
    SimulationRun run = Simulation(p.base).RunTo("DONE", read);
    ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
    for (const auto& [name, value] : c.expected) EXPECT_EQ(run.Value(name), value) << name;
    const std::vector<std::string> source = ReadLines(p.base + ".asm");
    for (const std::string& line : c.inAsm) EXPECT_EQ(Occurrences(source, line), 1u) << line;
}

}  // namespace

TEST_P(InlineTextRuns, EveryLineWrittenRunsOnce) {
    KvcWorkspace ws;
    WriteFile(ws / "add3.inc", "    movlw 3\n    addwf X,f\n");
    for (const RunCase& c : RunCases()) ExpectRun(ws, GetParam(), c);
}

INSTANTIATE_TEST_SUITE_P(BranchModes, InlineTextRuns, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BankZeroUsed" : "NothingInBankZero");
                         });

// Statements the assembler would assemble more than once, or through a
// macro, cannot take one form per jump; text after ASM, or after ENDASM
// without a colon, would be lost. Each is refused at its line.
TEST(InlineTextRefused, AtTheirLine) {
    struct Case {
        std::vector<std::string> lines;
        int line;  // counted from the first line given
        std::string message;
    };
    const std::string twice = "A jump or call is assembled more than once here (in an assembler WHILE loop or "
                              "macro), where it cannot take one form";
    const std::string byMacro = "A jump or call is assembled here by an assembler macro or an included file, where "
                                "kvc cannot size it";
    const Case cases[] = {
        {{"@ variable i=0", "@ while i < 2", "GOTO L1", "@i += 1", "@ endw", "L1:"}, 2, twice},
        {{"@JUMPS macro", "GOTO L1", "@ endm", "@ JUMPS", "L1:"}, 3, byMacro},
        {{"ASM : X = 2", "ENDASM"}, 0, "Only a comment may follow ASM on its line"},
        {{"ASM", " nop", "ENDASM X = 2"}, 2, "Only a comment, or ':' and a statement, may follow ENDASM on its line"},
    };
    for (const Case& c : cases) {
        const std::string program = ProgramText(true, Join(c.lines, kEnd), "");
        SCOPED_TRACE(program);
        KvcWorkspace ws;
        CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
        EXPECT_EQ(p.resultList, (std::vector<std::string>{"ERROR", "Error at Line [" + std::to_string(kFirstLine + c.line) +
                                                                       "]\t*** " + c.message + "! ***"}));
    }
}

}  // namespace inline_assembly_run_test
