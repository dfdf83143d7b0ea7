// A skip that the program writes guards the one instruction after it,
// whatever the compiler inserts, rewrites or drops around it: every bank
// reset it writes and every optimiser rule, each behind a program skip (an
// ASM# opcode, an `@` line, the end of an ASM block, ASM#SKIP) taken and
// not taken, in both branch modes, after the default bank and after
// another. The expected RAM is worked out by hand from the instructions as
// written; the harness runs the bank checker over every listing.
#include "platform/paths.h"
#include "support/bank_checker.h"
#include "support/simulator.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <tuple>

namespace program_skips_run_test {

namespace {

// XB = 0, so `btfsc XB,0` skips and `btfss XB,0` does not. With nothing in
// bank 0 (relative branch mode) the access-bank bytes are free SFRs.
std::string Declarations(bool bankZero) {
    if (bankZero)
        return "XB, 32, BYTE\nR, 33, BYTE\nR2, 34, BYTE\nAFTER, 35, BYTE\nV3, 768, BYTE\nW0, 145, BYTE\n";
    return "XB, 4083, BYTE\nR, 4084, BYTE\nR2, 4085, BYTE\nAFTER, 4086, BYTE\nV3, 768, BYTE\nW0, 657, BYTE\n";
}

struct SkipSource {
    const char* name;
    std::vector<std::string> lines;
    bool taken;
};
const SkipSource kSources[] = {
    {"opcode taken", {"ASM#BTFSC XB,0"}, true},
    {"opcode not taken", {"ASM#BTFSS XB,0"}, false},
    {"at-line taken", {"@ btfsc XB,0"}, true},
    {"at-line not taken", {"@ btfss XB,0"}, false},
    {"block taken", {"ASM", " btfsc XB,0", "ENDASM"}, true},
    {"block not taken", {"ASM", " btfss XB,0", "ENDASM"}, false},
    {"ASM#SKIP", {"ASM#SKIP"}, true},
    {"assembler's skpz taken", {"@ bsf STATUS,2", "@ skpz"}, true},
};

// The lines before the skip: none (the default bank), a store into bank 3,
// or the program's own bank select (a bank the compiler does not know).
const char* const kBefore[] = {nullptr, "V3 = 5", "ASM#MOVLB 2"};

using Values = std::map<std::string, uint32_t>;

// `SKIP` stands for the skip's lines, `BEFORE` for what comes before them
// (right before the skip when the row has no BEFORE).
struct Row {
    const char* name;
    std::vector<std::string> main, subs;
    Values taken, notTaken;
    bool skipsOwnMovlb = false;  // the program's skip guards the program's movlb
};

// Lines that write no code between a skip and what it guards, and the
// lines after it that close them; `~` stands for a number of its own.
// An IF whose branches both end in an instruction is settled after them.
struct Between {
    const char* name;
    std::vector<std::string> before, after;
};
const Between kBetween[] = {
    {"listing directives",
     {"@ nolist", "@ list n=0, c=120", "@ expand", "@ noexpand", "@ title \"t\"", "@ subtitle \"s\"", "@ page",
      "@ space 1"},
     {}},
    {"messages", {"@ errorlevel -302", "@ messg \"between\""}, {}},
    {"names", {"@ #define QD~ 1", "@ #undefine QD~", "@ constant QC~ = 3", "@QE~ equ 5", "@QS~ set 5"}, {}},
    {"assembler variable", {"@ variable QV~", "@QV~ = 2", "@QV~ += 1", "@QV~++"}, {}},
    {"CBLOCK", {"@ cblock 0x60", "@  QB~a, QB~b", "@  QB~c:2", "@ endc"}, {}},
    {"block of definitions", {"ASM", " cblock 0x60", "  QK~", " endc", "QM~ macro", " incf R,f", " endm", "ENDASM"}, {}},
    {"IF", {"@ if 1"}, {"@ else", "@ nop", "@ endif"}},
    {"empty IF, ELSE", {"@ ifdef QNONE", "@ endif", "@ if 0", "@ nop", "@ else"}, {"@ endif"}},
};

// A GOTO, a GOSUB, an inline instruction on banked RAM (W0), a MOVFF and
// a RETURN, each after a store into bank 3, a skip and the lines between.
Row RowWithLinesBetween(const Between& between, bool atLines) {
    int number = 0;
    auto guard = [&](std::vector<std::string>& out, const std::string& guarded) {
        auto numbered = [&](std::string line) {
            for (size_t at; (at = line.find('~')) != std::string::npos;) line.replace(at, 1, std::to_string(number));
            return line;
        };
        ++number;
        out.insert(out.end(), {"V3 = 5", "SKIP"});
        for (const std::string& line : between.before) out.push_back(numbered(line));
        out.push_back(guarded);
        for (const std::string& line : between.after) out.push_back(numbered(line));
    };
    Row row{between.name, {"W0 = 7"}, {"SUB1:", "R = R + 2", "RETURN", "SUB2:"}, {}, {}};
    guard(row.main, "GOTO LG");
    row.main.insert(row.main.end(), {"R = R + 1", "LG:"});
    guard(row.main, "GOSUB SUB1");
    guard(row.main, atLines ? "@ incf W0,f" : "ASM#INCF W0,F");
    guard(row.main, atLines ? "@ movff W0,AFTER" : "ASM#MOVFF W0,AFTER");
    row.main.push_back("GOSUB SUB2");
    guard(row.subs, "RETURN");
    row.subs.insert(row.subs.end(), {"R = R + 4", "RETURN"});
    row.taken = {{"R", 5}, {"W0", 7}, {"AFTER", 0}};
    row.notTaken = {{"R", 2}, {"W0", 8}, {"AFTER", 8}};
    return row;
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = [] {
    std::vector<Row> rows = {
        {"goto", {"SKIP", "GOTO L1", "R = 1", "L1:", "W0 = 7"}, {}, {{"R", 1}, {"W0", 7}}, {{"R", 0}, {"W0", 7}}},
        {"gosub", {"SKIP", "GOSUB SUB1", "AFTER = 1"}, {"SUB1:", "R = R + 1", "RETURN"},
         {{"R", 0}, {"AFTER", 1}}, {{"R", 1}, {"AFTER", 1}}},
        {"return", {"GOSUB SUB1", "AFTER = 1"}, {"SUB1:", "SKIP", "RETURN", "R = 99", "RETURN"},
         {{"R", 99}, {"AFTER", 1}}, {{"R", 0}, {"AFTER", 1}}},
        {"label and inline instruction", {"SKIP", "L2: ASM#INCF R,F", "AFTER = 1"}, {},
         {{"R", 0}, {"AFTER", 1}}, {{"R", 1}, {"AFTER", 1}}},
        {"ASM block", {"SKIP", "ASM", " incf R,f", " incf AFTER,f", "ENDASM"}, {},
         {{"R", 0}, {"AFTER", 1}}, {{"R", 1}, {"AFTER", 1}}},
        {"inline instruction", {"SKIP", "ASM#INCF R,F", "AFTER = 1"}, {}, {{"R", 0}, {"AFTER", 1}},
         {{"R", 1}, {"AFTER", 1}}},
        // A call and a return: no jump may take their place.
        {"GOSUB, inline return", {"GOSUB SUB1", "AFTER = 1"},
         {"SUB1:", "SKIP", "GOSUB SUB2", "ASM#RETURN", "R = 99", "RETURN", "SUB2:", "R2 = R2 + 1", "RETURN"},
         {{"R", 0}, {"R2", 0}, {"AFTER", 1}}, {{"R", 0}, {"R2", 1}, {"AFTER", 1}}},
        {"inline call and return", {"GOSUB SUB1", "AFTER = 1"},
         {"SUB1:", "SKIP", "ASM#CALL SUB2", "ASM#RETURN", "R = 99", "RETURN", "SUB2:", "R2 = R2 + 1", "RETURN"},
         {{"R", 0}, {"R2", 0}, {"AFTER", 1}}, {{"R", 0}, {"R2", 1}, {"AFTER", 1}}},
        {"at-line call and return", {"GOSUB SUB1", "AFTER = 1"},
         {"SUB1:", "SKIP", "@ call SUB2", "@ return", "R = 99", "RETURN", "SUB2:", "R2 = R2 + 1", "RETURN"},
         {{"R", 0}, {"R2", 0}, {"AFTER", 1}}, {{"R", 0}, {"R2", 1}, {"AFTER", 1}}},
        // Two bank selects: the first is the one the skip guards.
        {"two movlb", {"SKIP", "ASM#MOVLB 1", "ASM#MOVLB 2", "ASM#MOVFF BSR,R"}, {}, {{"R", 2}}, {{"R", 2}}, true},
        {"movlb, then the compiler's", {"SKIP", "ASM#MOVLB 1", "V3 = 6", "ASM#MOVFF BSR,R"}, {},
         {{"R", 3}, {"V3", 6}}, {{"R", 3}, {"V3", 6}}, true},
        {"block of two movlb", {"SKIP", "ASM", " movlb 1", " movlb 2", " movff BSR,R", " movlb 0", "ENDASM"}, {},
         {{"R", 2}}, {{"R", 2}}, true},
        // The program's own select under the skip may not run: the
        // instruction after it finds its bank selected either way.
        {"movlb under the skip", {"BEFORE", "V3 = 0", "W0 = 20", "SKIP", "@ movlb 3", "@ incf V3,F"}, {}, {{"V3", 1}, {"W0", 20}},
         {{"V3", 1}, {"W0", 20}}, true},
        {"banksel under the skip, a comment between", {"BEFORE", "V3 = 0", "W0 = 20", "SKIP", "@ ; note", "@ banksel V3", "ASM#INCF V3,F"},
         {}, {{"V3", 1}, {"W0", 20}}, {{"V3", 1}, {"W0", 20}}, true},
        {"ASM#MOVLB under the skip", {"BEFORE", "V3 = 0", "W0 = 20", "SKIP", "ASM#MOVLB 3", "ASM", " incf V3,F", "ENDASM"}, {},
         {{"V3", 1}, {"W0", 20}}, {{"V3", 1}, {"W0", 20}}, true},
        // Interrupt returns: retfie returns as a return does here.
        {"return after retfie", {"GOSUB SUB1", "AFTER = 1"}, {"SUB1:", "SKIP", "ASM#RETFIE", "ASM#RETURN", "R = 99", "RETURN"},
         {{"R", 0}, {"AFTER", 1}}, {{"R", 0}, {"AFTER", 1}}},
        {"movlb before retfie 1", {"GOSUB SUB1", "AFTER = 1"},
         {"SUB1:", "SKIP", "ASM#MOVLB 1", "ASM#RETFIE FAST", "R = 99", "RETURN"}, {{"R", 0}, {"AFTER", 1}},
         {{"R", 0}, {"AFTER", 1}}, true},
        // W is 5, or 4 when the decf runs: the IF jumps either way.
        {"decf, tstfsz, goto", {"BEFORE", "R = 0", "ASM#MOVLW 5", "SKIP", "WREG = WREG - 1", "IF WREG <> 0 THEN LT", "R2 = 1", "LT:", "AFTER = 1"},
         {}, {{"R2", 0}, {"AFTER", 1}}, {{"R2", 0}, {"AFTER", 1}}},
        // A move onto itself stays the instruction the skip guards.
        {"movff onto itself", {"SKIP", "ASM#MOVFF R2,R2", "ASM#INCF R,F"}, {}, {{"R", 1}}, {{"R", 1}}},
        {"at-line movff onto itself", {"SKIP", "@ movff R2,R2", "ASM#INCF R,F"}, {}, {{"R", 1}}, {{"R", 1}}},
        {"block movff onto itself", {"SKIP", "ASM", " movff R2,R2", "ENDASM", "ASM#INCF R,F"}, {}, {{"R", 1}},
         {{"R", 1}}},
        {"movff", {"R2 = 4", "SKIP", "ASM#MOVFF R2,R", "AFTER = 1"}, {}, {{"R", 0}, {"AFTER", 1}},
         {{"R", 4}, {"AFTER", 1}}},
    };
    for (size_t i = 0; i < std::size(kBetween); ++i) rows.push_back(RowWithLinesBetween(kBetween[i], i % 2 == 0));
    return rows;
    }();
    return rows;
}

std::vector<std::string> Expand(const std::vector<std::string>& lines, const SkipSource& source, const char* before) {
    const bool placed = std::find(lines.begin(), lines.end(), "BEFORE") != lines.end();
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line == "BEFORE") {
            if (before) out.push_back(before);
        } else if (line == "SKIP") {
            if (before && !placed) out.push_back(before);
            out.insert(out.end(), source.lines.begin(), source.lines.end());
        } else {
            out.push_back(line);
        }
    }
    return out;
}

std::string ProgramText(bool bankZero, const std::vector<std::string>& main, const std::vector<std::string>& subs) {
    std::ostringstream text;
    text << "DEVICE 18F4520\nADF\n" << Declarations(bankZero) << "EADF\nSTART:\n";
    for (const char* name : {"XB", "R", "R2", "AFTER", "V3", "W0"}) text << name << " = 0\n";
    for (const std::string& line : main) text << line << "\n";
    text << "DONE:\nEND\n";
    for (const std::string& line : subs) text << line << "\n";
    return text.str();
}

// Compiled as CompileProgramIn does, with its bank check but for the one
// finding `forgiven` that the checker cannot help: a program's skip over its
// own movlb, the entries of a computed jump (where the checker's path ends).
CompiledProgram CompileForgiving(KvcWorkspace& ws, const std::string& program, const std::string& forgiven) {
    ws.WriteProgram("prog.imc", program, kDefaultCompanion);
    CompiledProgram compiled;
    compiled.run = ws.Run({ws / "prog.imc"});
    compiled.base = ws / "prog";
    compiled.resultList = ReadLines(compiled.base + ".QRE");
    if (!compiled.Succeeded()) return compiled;
    std::vector<BankFinding> findings = CheckBanks(NativePath(compiled.base + ".lst"));
    std::erase_if(findings, [&](const BankFinding& f) { return f.problem == forgiven; });
    EXPECT_TRUE(findings.empty()) << DescribeFindings(findings);
    return compiled;
}

const char* const kOwnMovlbSkipped = "a skip over a movlb";

void ExpectRun(const std::string& what, const std::string& program, const Values& expected,
               const std::string& forgiven = "") {
    SCOPED_TRACE(what + "\n" + program);
    KvcWorkspace ws;
    CompiledProgram p = forgiven.empty() ? CompileProgramIn(ws, "prog.imc", {program}) : CompileForgiving(ws, program, forgiven);
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    std::vector<Variable> read;
    for (const auto& [name, value] : expected) read.push_back({name});
    SimulationRun run = Simulation(p.base).RunTo("DONE", read);
    ASSERT_TRUE(run.reachedStop);
    for (const auto& [name, value] : expected) EXPECT_EQ(run.Value(name), value) << name;
}

// A program with `lines` after its start (bank 0 used), refused with one
// message at `line` of its text (the lines given start at 17).
struct Refusal {
    std::vector<std::string> lines;
    int line;
    std::string message;
};

void ExpectRefused(const Refusal& c) {
    const std::string program = ProgramText(true, c.lines, {});
    SCOPED_TRACE(program);
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    EXPECT_EQ(p.resultList, (std::vector<std::string>{"ERROR", "Error at Line [" + std::to_string(c.line) + "]\t*** " +
                                                                   c.message + "! ***"}));
}

}  // namespace

// A branch mode (true: a variable in bank 0) and a skip source.
class ProgramSkipRules : public ::testing::TestWithParam<std::tuple<bool, size_t>> {};

// Every row behind the skip source, after one of the banks in turn.
TEST_P(ProgramSkipRules, GuardTheirInstruction) {
    const auto [bankZero, s] = GetParam();
    const SkipSource& source = kSources[s];
    const std::vector<Row>& rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const char* before = kBefore[(r + s + (bankZero ? 0 : 1)) % std::size(kBefore)];
        ExpectRun(std::string(row.name) + ", " + source.name + ", before: " + (before ? before : "nothing"),
                  ProgramText(bankZero, Expand(row.main, source, before), Expand(row.subs, source, before)),
                  source.taken ? row.taken : row.notTaken, row.skipsOwnMovlb ? kOwnMovlbSkipped : "");
    }
}

INSTANTIATE_TEST_SUITE_P(BranchModesAndSources, ProgramSkipRules,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(size_t{0}, std::size(kSources))),
                         [](const ::testing::TestParamInfo<std::tuple<bool, size_t>>& info) {
                             std::string name = std::get<0>(info.param) ? "BankZeroUsed_" : "NothingInBankZero_";
                             for (char c : std::string(kSources[std::get<1>(info.param)].name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The block's move into TOSL goes through W and selects V3's bank: the
// select back at ENDASM goes before the block's last line, the skip.
TEST(ProgramSkips, ABlockEndingInASkipGuardsTheNextInstruction) {
    for (bool bankZero : {true, false})
        ExpectRun("block", ProgramText(bankZero, {"ASM", " movff V3,TOSL", " btfsc XB,0", "ENDASM", "ASM#INCF R,F", "AFTER = 1"}, {}),
                  {{"R", 0}, {"AFTER", 1}});
}

// ASM#SKIP counts `$ + 4` over the IF in the first layout; the IF grows to
// a skip and a branch, and the count grows with it to land on the GOTO.
TEST(ProgramSkips, ACountedSkipOverAGrowingJumpIsRecounted) {
    for (bool bankZero : {true, false})
        for (const char* after : {"GOTO LGOOD", "R2 = 3"})
            ExpectRun(after,
                      ProgramText(bankZero,
                                  {"ASM#SKIP", "IF XB.1 = 0 THEN LBAD", after, "GOTO LGOOD", "R = 5", "LBAD:", "R = 9",
                                   "GOTO LEND", "LGOOD:", "R = 1", "LEND:"},
                                  {}),
                      {{"R", 1}});
}

// A move onto itself of a register that acts when read or written stays:
// movff POSTINC0,POSTINC0 steps FSR0 on from R2.
TEST(ProgramSkips, AMoveOntoItselfOfAnIndirectRegisterStays) {
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(
        ws, "prog.imc", {ProgramText(true, {"ASM#LFSR 0,R2", "ASM#MOVFF POSTINC0,POSTINC0", "ASM#MOVFF FSR0L,R"}, {})});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    SimulationRun run = Simulation(p.base).RunTo("DONE", {{"R"}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_GT(run.Value("R"), 34u);  // FSR0 has left R2 (34)
}

// Refused at their line: a bank select the skip would read or a jump to
// a label after the skip would miss, instructions that cannot stay one.
TEST(ProgramSkips, WhatCannotFollowASkipIsRefusedAtItsLine) {
    const std::string bankWhy = "Bank switch needed between a skip and the instruction it skips: the skip tests banked "
                                "RAM, which a bank switch before it would change; test a register in the access bank "
                                "or in the bank of the instruction's register";
    const std::string labelWhy = "Bank switch needed between a skip and the instruction it skips: a label stands "
                                 "between them, and a jump to the label would miss a bank switch before the skip; "
                                 "move the label before the skip";
    auto uncounted = [](const std::string& what) {
        return what + " would come after a skip and a line that may write no instruction (a macro, #include, IF, "
                      "ELSE, ENDIF, WHILE, ENDW, ORG, RES or FILL), and the skip may guard it; write the instruction "
                      "the skip guards right after the skip";
    };
    auto several = [](int instructions) {
        return "This statement is " + std::to_string(instructions) + " instructions, and the skip before it guards "
               "only the first: skip a GOTO over the statement instead";
    };
    const Refusal cases[] = {
        {{"V3 = 5", "ASM#BTFSC V3,0", "ASM#INCF W0,F"}, 19, bankWhy},
        {{"V3 = 5", "@ btfsc V3,0", "@ incf W0,f"}, 19, bankWhy},
        {{"ASM#MOVLB 3", "ASM#TSTFSZ V3", "L1: ASM#CLRF W0"}, 19, bankWhy},
        {{"@ btfsc XB,0", "L2:", "ASM#INCF V3,F"}, 19, labelWhy},
        {{"ASM#BTFSC XB,0", "ASM#BDC L1", "L1:"}, 18,
         "ASM#BDC after a skip: it is two instructions, a bit test and a jump, and the skip guards only the first; "
         "write the skip's test into a jump of its own"},
        {{"ASM#BTFSC XB,0", "ASM#MOVFF V3,TOSL"}, 18,
         "MOVFF to TOSL after a skip: it takes two instructions through W, and the skip guards only one"},
        {{"@ btfss XB,0", "ASM#MOVFF R,PCL"}, 18,
         "MOVFF to PCL after a skip: it takes two instructions through W, and the skip guards only one"},
        // The second skip of a chain tests the access bank, the first banked RAM.
        {{"V3 = 5", "@ btfsc V3,0", "@ btfss XB,0", "@ incf W0,f"}, 20, bankWhy},
        // The assembler reads 0145 in decimal: W0, banked, not 0x65.
        {{"V3 = 5", "@ btfsc 0145,0", "@ incf V3,f"}, 19, bankWhy},
        // Lines that may write no instruction between the skip and kvc's code.
        {{"ASM", "ONE macro", " incf R,f", " endm", "ENDASM", "@ btfsc XB,0", "@ ONE", "R2 = 1"}, 24,
         uncounted("This statement's code")},
        {{"@ btfsc XB,0", "@ #include \"/dev/null\"", "GOTO DONE"}, 19, uncounted("A bank switch")},
        {{"@ btfsc XB,0", "@ res 0", "@ incf V3,f"}, 19, uncounted("A bank switch")},
        {{"@ btfsc XB,0", "@ if 1", "@ incf R,f", "@ endif", "R2 = 1"}, 21, uncounted("This statement's code")},
        {{"@ btfsc XB,0", "@ if 1", "@ btfsc XB,1", "@ else", "@ nop", "@ endif", "R2 = 1"}, 23,
         uncounted("This statement's code")},
        {{"@ btfsc XB,0", "@ variable wi = 0", "@ while wi < 1", "@ incf R,f", "@wi += 1", "@ endw", "R2 = 1"}, 23,
         uncounted("This statement's code")},
        {{"ASM", "ONE macro", " incf R,f", " endm", "ENDASM", "@ btfsc XB,0", "@ ONE", "@ btfss XB,1",
          "ASM#INCF V3,F"},
         25, uncounted("A bank switch")},
        // kvc's bank select at the top of a body that a skip guards: the
        // loop's own last line on its next pass, the skip before a call.
        {{"ASM", " variable wi = 0", " while wi < 2", " incf V3,f", " btfsc XB,0", "wi += 1", " endw", " nop", "ENDASM"},
         23,
         "The skip that ends this WHILE loop's body would guard, on the loop's next pass, the code kvc writes at the "
         "top of the body (a bank select, or a statement's code), not the body's first instruction: end the body "
         "with an instruction that is no skip"},
        {{"@ variable wi = 0", "@ while wi < 2", "R2 = R2 + 1", "@ btfss XB,0", "@wi += 1", "@ endw", "@ nop"}, 22,
         "The skip that ends this WHILE loop's body would guard, on the loop's next pass, the code kvc writes at the "
         "top of the body (a bank select, or a statement's code), not the body's first instruction: end the body "
         "with an instruction that is no skip"},
        {{"ASM", "ONE3 macro", " incf V3,f", " endm", "ENDASM", "@ btfsc XB,0", "@ ONE3", "@ nop"}, 23,
         "A skip before this call of ONE3 would guard the code kvc writes at the top of ONE3 (a bank select, or a "
         "statement's code), not the macro's first instruction: jump over the call instead of skipping it"},
        // A statement of more than one instruction: the skip would skip
        // only its first.
        {{"@ btfsc XB,0", "R = 5"}, 18, several(2)},
        {{"ASM#BTFSS XB,0", "REM between", "W0 = 200"}, 19, several(2)},
        {{"ASM", " btfsc XB,0", "ENDASM", "END"}, 20, several(2)},
        // Statements of no code between: the skip guards what follows them.
        {{"@ btfsc XB,0", "R2 = R2 + 0", "R = 5"}, 19, several(2)},
        {{"@ btfsc XB,0", "R2 = R2", "R2 = R2 * 1", "R = 5"}, 20, several(2)},
        {{"ASM#BTFSS XB,0", "R2 = R2 << 0", "DELAYUS 0", "W0 = 200"}, 20, several(2)},
        {{"@ btfsc XB,0", "@ org $", "ASM#BDC DONE", "@ nop"}, 19,
         "ASM#BDC after a skip: it is two instructions, a bit test and a jump, and the skip guards only the first; "
         "write the skip's test into a jump of its own"},
    };
    for (const Refusal& c : cases) ExpectRefused(c);
}

// A computed jump into a table of two-instruction entries: R2 picks the
// entry, each runs on the bank selected before the jump.
std::vector<std::string> ComputedJump(const char* entry1) {
    return {"ASM", " movlb 3", " movlw high JT", " movwf PCLATH", " rlncf R2,W", " rlncf WREG,W", " addlw low JT",
            " btfsc STATUS,C", " incf PCLATH,F", " movwf PCL", "JT incf V3,F", " bra OUT", entry1, " bra OUT", "OUT",
            " movlb 0", "ENDASM"};
}

// An entry whose register lies in another bank than the one selected
// before the jump: kvc's select would change the entry's size.
TEST(ProgramSkips, ASelectInAComputedJumpsTableIsRefused) {
    ExpectRefused({ComputedJump(" incf W0,F"), 29,
                   "Bank switch needed where a computed jump (a write to PCL) may land: it would change the size of "
                   "the entries the jump counts; select the bank before the jump, and keep each entry's registers in "
                   "that bank or the access bank"});
}

// A statement of one instruction is what a skip guards: a store of 0, an
// increment, a bit set, on the access bank and on banked RAM (whose select
// goes before the skip).
TEST(ProgramSkips, AStatementOfOneInstructionIsGuarded) {
    for (bool bankZero : {true, false})
        ExpectRun(bankZero ? "bank 0 used" : "nothing in bank 0",
                  ProgramText(bankZero,
                              {"R = 9", "V3 = 4", "@ btfsc XB,0", "R = 0", "@ btfss XB,0", "R2 = R2 + 1", "@ btfsc XB,0",
                               "AFTER.3 = 1", "@ btfss XB,0", "V3 = V3 + 1", "@ btfsc XB,0", "W0 = W0 + 1"},
                              {}),
                  {{"R", 9}, {"R2", 1}, {"AFTER", 0}, {"V3", 5}, {"W0", 0}});
}

// A jump relative to its own address lands where the program counted:
// over and back across the program's own instructions, an ASM#GOTO
// counted as the two words it takes, a loop back to a counter in banked
// RAM (whose select stays before the loop). XB is 0.
TEST(RelativeJumps, LandWhereTheProgramCounted) {
    for (bool bankZero : {true, false})
        ExpectRun(bankZero ? "bank 0 used" : "nothing in bank 0",
                  ProgramText(bankZero,
                              {"ASM#GOTO $ + 6", "ASM#INCF R,F", "ASM#INCF R2,F",  // skips the first only
                               "@ bra $ + 6", "@ incf R,f", "@ incf R,f", "@ incf AFTER,f",
                               "ASM", " movlw 3", " movwf XB", " incf R2,f", " decfsz XB,f", " bra $ - 4", "ENDASM",
                               "V3 = 2", "@ incf AFTER,f", "@ decfsz V3,f", "@ bra $ - 4", "@ goto $ + 6", "@ nop",
                               "@ incf R,f"},  // the goto jumps over the nop alone
                              {}),
                  {{"XB", 0}, {"R", 1}, {"R2", 4}, {"AFTER", 3}, {"V3", 0}});
}

TEST(ProgramSkips, AComputedJumpLandsOnTheEntryItCounts) {
    for (bool bankZero : {true, false})
        for (uint32_t entry : {0u, 1u}) {
            std::vector<std::string> main = {"V3 = 5", "R2 = " + std::to_string(entry)};
            for (const std::string& line : ComputedJump(" decf V3,F")) main.push_back(line);
            main.push_back("W0 = 1");
            ExpectRun(bankZero ? "bank 0 used" : "nothing in bank 0", ProgramText(bankZero, main, {}),
                      {{"V3", entry == 0 ? 6u : 4u}, {"W0", 1}}, "banked access to V3 (bank 3) with BSR 0");
        }
}

// A jump's span ends on the instruction before its target: an lfsr counts
// two words, and kvc's code right after the span is no part of it.
TEST(RelativeJumps, SpansEndWhereTheirWordsDo) {
    for (bool bankZero : {true, false})
        ExpectRun(bankZero ? "bank 0 used" : "nothing in bank 0",
                  ProgramText(bankZero, {"@ bra $ + 6", "@ lfsr 0,0", "R = 5", "@ bra $ + 6", "@ incf R2,f",
                                         "@ incf R2,f", "V3 = 7"}, {}),
                  {{"R", 5}, {"R2", 0}, {"V3", 7}});
}

// Refused at the jump's line, where kvc writes code of its own in its
// span or cannot count what stands there.
TEST(RelativeJumps, OverCodeOfKvcsOwnAreRefused) {
    auto jumpTo = [](const std::string& target) {
        return "The jump to " + target + " counts the instructions between as written, and there kvc writes code "
               "of its own (a bank select, a statement) or cannot count them (a macro, data, conditional assembly, a "
               "jump to a label): jump to a label instead";
    };
    const Refusal cases[] = {
        {{"@ bra $ + 6", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("$ + 6")},  // a select before V3's incf
        {{"ASM#GOTO $ + 8", "R = 5"}, 17, jumpTo("$ + 6")},                   // a statement (counted as the goto's)
        {{"V3 = 1", "@ incf V3,f", "@ incf R,f", "@ bra $ - 6"}, 20, jumpTo("$ - 6")},  // back over a select
        {{"R = 1", "@ bra $ - 4"}, 18, jumpTo("$ - 4")},                                // back into a statement
        {{"ASM", "ONE macro", " nop", " endm", "ENDASM", "@ bra $ + 6", "@ ONE", "@ nop"}, 22, jumpTo("$ + 6")},
        {{"@ goto $ + 6", "@ if 1", "@ nop", "@ endif"}, 17, jumpTo("$ + 6")},
        // Targets written as the assembler's expressions.
        {{"@ bra $+2+4", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("$+2+4")},
        {{"@ bra $+.6", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("$+.6")},
        {{"@ bra $+d'6'", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("$+d'6'")},
        {{"@ bra $+h'6'", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("$+h'6'")},
        {{"@ bra $+(2*3)", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("$+(2*3)")},
        {{"@ bra 6+$", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("6+$")},
        {{"@ bra ($+6)", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("($+6)")},
        {{"@ bra $-2+8", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("$-2+8")},
        {{"@ bra $+6h", "@ incf R,f", "@ incf V3,f"}, 17, jumpTo("$+6h")},
        {{"V3 = 1", "@ incf V3,f", "@ incf R,f", "@ bra $-3*2"}, 20, jumpTo("$-3*2")},
    };
    for (const Refusal& c : cases) ExpectRefused(c);
}

// After a skip and a macro call, an instruction of the program's own
// settles which instruction the skip guards: kvc's code may follow.
TEST(ProgramSkips, AnInstructionAfterAMacroCallEndsTheSkipsReach) {
    for (bool bankZero : {true, false})
        ExpectRun(bankZero ? "bank 0 used" : "nothing in bank 0",
                  ProgramText(bankZero,
                              {"ASM", "ONE macro", " incf R2,f", " endm", "ENDASM", "V3 = 5", "@ btfsc XB,0", "@ ONE",
                               "@ nop", "W0 = W0 + 1", "V3 = 5", "@ btfss XB,0", "@ ONE", "@ nop", "W0 = W0 + 2"},
                              {}),
                  {{"R2", 1}, {"W0", 3}});
}

}  // namespace program_skips_run_test
