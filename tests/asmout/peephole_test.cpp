// The peephole passes as line tables: each rule rewrites its pattern, and
// the near misses next to it stay as they are.
#include "asmout/optimiser.h"
#include "asmout/peephole.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace peephole_test {

namespace {

using Lines = std::vector<std::string>;

// One row of a pass table. The count is of rewrites, not of lines lost: the decf rule below merges
// two lines into one, may drop a marker as well, and still returns 1.
struct PassCase {
    const char* name;
    Lines in;
    Lines out;
    int32_t rewrites;
};

// The passes take no arguments and edit Driver.CodeList in place, so each row resets the state
// before it puts its own lines there. Count and text are both compared, since either could be
// right without the other.
void Check(int32_t (*pass)(), const std::vector<PassCase>& cases) {
    for (const PassCase& c : cases) {
        ResetCompilerState();
        Driver.CodeList = c.in;
        EXPECT_EQ(pass(), c.rewrites) << c.name;
        EXPECT_EQ(Driver.CodeList, c.out) << c.name;
    }
}

// A comment line writes no instruction, so a pattern may continue behind it. Its fate depends on
// the rule: the tail-call rule drops it, the movlb rule keeps it.
const char* const kMarker = "; L#MK def";

}  // namespace

TEST(Peephole, TailCallsBecomeJumps) {
    // The jump keeps the form of the call: a request stays a request, a fixed line stays fixed.
    // SUB1's own return then goes straight to the outer caller. A label in between blocks this,
    // because code that jumps to it still needs the return. A fast call stays too, as it saves W,
    // STATUS and BSR in the shadow registers and a GOTO would not.
    Check(OptimiseTailCalls, {
        {"emitted call", {"    call SUB1", "    return 0", "X"}, {"    GOTO SUB1", "X"}, 1},
        {"call request through a marker", {"NOP;#REQ#_CALL SUB1", kMarker, "    return 0"}, {"NOP;#REQ#_GOTO SUB1"}, 1},
        {"fixed call", {"NOP;[CALL#] SUB1", "    RETURN"}, {"NOP;[GOTO#] SUB1"}, 1},
        {"return with its comment", {"    call SUB1", "    return 0 ; done"}, {"    GOTO SUB1"}, 1},
        // A fast return restores W, STATUS and BSR after SUB1 has returned:
        // the call stays.
        {"fast return", {"    call SUB1", "    return 1"}, {"    call SUB1", "    return 1"}, 0},
        {"fast return by name", {"NOP;#REQ#_CALL SUB1", kMarker, "    RETURN FAST"},
         {"NOP;#REQ#_CALL SUB1", kMarker, "    RETURN FAST"}, 0},
        {"fast return, comment", {"NOP;[CALL#] SUB1", "    return 1;fast"}, {"NOP;[CALL#] SUB1", "    return 1;fast"}, 0},
        {"label between", {"    call SUB1", "L1", "    return 0"}, {"    call SUB1", "L1", "    return 0"}, 0},
        {"two markers", {"    call SUB1", kMarker, kMarker, "    return 0"},
         {"    call SUB1", kMarker, kMarker, "    return 0"}, 0},
        {"rcall is no call", {"    rcall SUB1", "    return 0"}, {"    rcall SUB1", "    return 0"}, 0},
        {"fast call", {"    call SUB1,1", "    return 0"}, {"    call SUB1,1", "    return 0"}, 0},
        {"fast call as written", {"    call SUB1, FAST", "    return 0"}, {"    call SUB1, FAST", "    return 0"}, 0},
        {"call at the end", {"    call SUB1"}, {"    call SUB1"}, 0},
    });
}

TEST(Peephole, OnlyTheLastOfAMovlbRunStays) {
    // Each bank select overwrites BSR, so one directly followed by another has no effect. Every
    // dropped line counts, so three in a row give 2. An instruction in between might work in the
    // first bank, which keeps both.
    Check(OptimiseDoubleMovlb, {
        {"three in a row", {"    movlb 1", "    movlb 2", "    MOVLB 3"}, {"    MOVLB 3"}, 2},
        {"through a marker", {"    movlb 1", kMarker, "    movlb 2"}, {kMarker, "    movlb 2"}, 1},
        {"instruction between", {"    movlb 1", "    clrf 5", "    movlb 2"},
         {"    movlb 1", "    clrf 5", "    movlb 2"}, 0},
    });
}

TEST(Peephole, DecrementTestAndGotoBecomesOneSizedBranch) {
    // The goto request becomes a bit jump on the zero flag, which the
    // listing stage writes as BNZ when the loop start is near.
    Check(OptimiseDecfTstfszGoto, {
        {"the pattern", {"    decf WREG,1,0", "    tstfsz WREG,0", "NOP;#REQ#_GOTO LOOP1", "X"},
         {"    decf WREG,1,0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP1", "X"}, 1},
        {"markers kept alive", {"    DECF wreg,1,0", kMarker, "    tstfsz WREG,0", kMarker, "NOP;#REQ#_GOTO L"},
         {"    DECF wreg,1,0", kMarker, "NOP;#REQ#_BJUMP 0,STATUS,2,L"}, 1},
        {"addresses, not names", {"    decf 4072,1,0", "    tstfsz 4072,0", "NOP;#REQ#_GOTO L"},
         {"    decf 4072,1,0", "    tstfsz 4072,0", "NOP;#REQ#_GOTO L"}, 0},
        {"decf into the file", {"    decf WREG,0,0", "    tstfsz WREG,0", "NOP;#REQ#_GOTO L"},
         {"    decf WREG,0,0", "    tstfsz WREG,0", "NOP;#REQ#_GOTO L"}, 0},
        {"line between", {"    decf WREG,1,0", "    nop", "    tstfsz WREG,0", "NOP;#REQ#_GOTO L"},
         {"    decf WREG,1,0", "    nop", "    tstfsz WREG,0", "NOP;#REQ#_GOTO L"}, 0},
        {"fixed goto", {"    decf WREG,1,0", "    tstfsz WREG,0", "NOP;[GOTO#] L"},
         {"    decf WREG,1,0", "    tstfsz WREG,0", "NOP;[GOTO#] L"}, 0},
        {"second test", {"    decf WREG,1,0", "    tstfsz WREG,0", "    nop", "    tstfsz WREG,0", "NOP;#REQ#_GOTO L"},
         {"    decf WREG,1,0", "    tstfsz WREG,0", "    nop", "    tstfsz WREG,0", "NOP;#REQ#_GOTO L"}, 0},
    });
}

TEST(Peephole, InterruptReturns) {
    // retfie 1 restores BSR from its shadow register, so a bank selected just before it is lost.
    // Without the fast option BSR keeps what movlb wrote, and the select must stay.
    Check(OptimiseMovlbRetfieFast, {
        {"fast retfie", {"    movlb 2", kMarker, "    retfie 1"}, {kMarker, "    retfie 1"}, 1},
        {"plain retfie", {"    movlb 2", "    retfie"}, {"    movlb 2", "    retfie"}, 0},
        {"retfie 0", {"    movlb 2", "    retfie 0"}, {"    movlb 2", "    retfie 0"}, 0},
    });
    // Execution never runs on past a retfie, so a return behind it can only be reached through a
    // label. The marker goes with the return.
    Check(OptimiseReturnAfterRetfie, {
        {"return after retfie", {"    retfie 1", kMarker, "    return 0", "X"}, {"    retfie 1", "X"}, 1},
        {"label between", {"    retfie 1", "L", "    return 0"}, {"    retfie 1", "L", "    return 0"}, 0},
    });
}

// A skip guards the first line of each pattern: behind any skip, with a
// marker, a label or a block's end between, every pattern stays whole.
TEST(Peephole, NoRuleRewritesWhatASkipGuards) {
    // Rewriting a guarded pattern would change what is skipped: with btfsc before movlb 1 and
    // movlb 2, dropping the first select would leave the second one conditional.
    struct Rule {
        int32_t (*pass)();
        Lines pattern;
    };
    const Rule rules[] = {
        {OptimiseTailCalls, {"    call SUB1", "    return 0"}},
        {OptimiseTailCalls, {"NOP;#REQ#_CALL SUB1", "    return 0"}},
        {OptimiseDoubleMovlb, {"    movlb 1", "    movlb 2"}},
        {OptimiseDecfTstfszGoto, {"    decf WREG,1,0", "    tstfsz WREG,0", "NOP;#REQ#_GOTO L"}},
        {OptimiseMovlbRetfieFast, {"    movlb 1", "    retfie 1"}},
        {OptimiseReturnAfterRetfie, {"    retfie 0", "    return 0"}},
    };
    // bra $+4 belongs here because the branch takes two bytes and lands two bytes further on,
    // behind a one-word instruction.
    const Lines skips[] = {{"    btfsc XB,0"},  {"    btfss XB,0,0"}, {"    decfsz R,1"},  {"    incfsz R,F"},
                           {"    dcfsnz R,0"},   {"    infsnz R,1,1"}, {"    cpfseq R"},    {"    CPFSGT R,0"},
                           {"    cpfslt R"},     {"    tstfsz WREG,0"}, {"NOP;[BRA#] $ + 4"}, {" bra $+4"},
                           {"    btfsc XB,0", kMarker}, {"L1 btfsc XB,0", "L2"},
                           {";[QM#START_OF_ASM]", " btfsc XB,0", ";[QM#END_OF_ASM]"}};
    for (const Rule& rule : rules)
        for (const Lines& skip : skips) {
            Lines lines = skip;
            lines.insert(lines.end(), rule.pattern.begin(), rule.pattern.end());
            // A line behind the pattern, so that no pass leaves the pattern alone merely because
            // the list ends there.
            lines.push_back("X");
            // The same list is input and expected output. Six rules behind fifteen skips make 90
            // such rows, each named by the first line of its skip.
            Check(rule.pass, {{skip.front().c_str(), lines, lines, 0}});
        }
}

TEST(Peephole, InlineAssemblyBlocksAreNeverRewritten) {
    // Block lines are recognised in either letter case. The start line comes out in capitals
    // without being counted: the one rewrite is the call behind the block.
    Check(OptimiseTailCalls, {
        {"block", {";[qm#start_of_asm]", "    call SUB1", "    return 0", ";[QM#END_OF_ASM]", "    call S2", "    return 0"},
         {";[QM#START_OF_ASM]", "    call SUB1", "    return 0", ";[QM#END_OF_ASM]", "    GOTO S2"}, 1},
        // The end line starts no pattern.
        {"end line", {";[QM#START_OF_ASM]", ";[QM#END_OF_ASM]", "    return 0"},
         {";[QM#START_OF_ASM]", ";[QM#END_OF_ASM]", "    return 0"}, 0},
    });
}

TEST(Peephole, OptimiseCodeListRunsThePassesInOrder) {
    ResetCompilerState();
    const Lines untouched = {";[qm#start_of_asm]", "    call S", "    return 0", ";[QM#END_OF_ASM]", " LIST", "QM#ASMEND",
                             "    END\r\n"};
    Driver.CodeList = untouched;
    // False means that no rule applied; putting the start line into capitals does not count as a
    // change.
    EXPECT_FALSE(OptimiseCodeList());
    Lines expected = untouched;
    expected[0] = ";[QM#START_OF_ASM]";
    EXPECT_EQ(Driver.CodeList, expected);

    // The interrupt-return passes work on what the tail-call pass left.
    Driver.CodeList = {"    movlb 1", "    movlb 2", "    retfie 1", "    call S", "    return 0", "    return 0"};
    // movlb 1 falls to movlb 2, which in turn falls to retfie 1. The call takes the first return
    // with it and becomes GOTO S; the second return stays, since a GOTO is no retfie.
    EXPECT_TRUE(OptimiseCodeList());
    EXPECT_EQ(Driver.CodeList, (Lines{"    retfie 1", "    GOTO S", "    return 0"}));

    // With this setting at 0 neither interrupt-return rule applies, though the lines hold a
    // pattern for each of them.
    Config.IvtOptimize = 0;
    Driver.CodeList = {"    movlb 2", "    retfie 1", "    return 0"};
    EXPECT_FALSE(OptimiseCodeList());
    EXPECT_EQ(Driver.CodeList, (Lines{"    movlb 2", "    retfie 1", "    return 0"}));
}

// Each line keeps the program line it came from: a rewritten line takes
// that of the line it replaces, dropped lines take theirs along.
TEST(Peephole, LinesKeepTheirProgramLines) {
    ResetCompilerState();
    Driver.CodeList = {"    movlb 1", "    movlb 2", "    call S", "    return 0", "    nop", "    retfie 1", "    return 0"};
    // One entry for each line of CodeList, in the same order, so a pass that drops a line has to
    // drop its entry too.
    Driver.CodeLineOrigins = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(OptimiseCodeList());
    EXPECT_EQ(Driver.CodeList, (Lines{"    movlb 2", "    GOTO S", "    nop", "    retfie 1"}));
    // GOTO S replaces the call and takes its 2, not the 3 of the return. 0, 3 and 6 leave with
    // movlb 1 and the two returns.
    EXPECT_EQ(Driver.CodeLineOrigins, (std::vector<int32_t>{1, 2, 4, 5}));
}

}  // namespace peephole_test
