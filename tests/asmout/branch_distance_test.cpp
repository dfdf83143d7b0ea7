// Every placeholder form at the distances around its reach, forward and
// backward, written by the listing stage and run in gpsim. Each case is a
// block of its own in one program: the request, the code that runs when it
// is not taken, filler, the target; R<k> records which way the case went
// and WRONG counts filler that ran.
#include "listing_stage_support.h"
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace branch_distance_test {

namespace {

const uint8_t kTaken = 0x10;     // the target ran
const uint8_t kFellThrough = 0x01;  // the instruction after the request ran
const uint8_t kReturned = 0x11;  // a call reached its target and came back
const uint8_t kOther = 0x20;     // a second bit jump's target ran

const char* const kFiller = "    incf WRONG,f,0";
// A bit jump that is never taken and always grows to a skip and a GOTO.
const char* const kGrowingFiller = "NOP;#REQ#_BJUMP 1,FLAGS,7,FarAway";

struct JumpCase {
    std::vector<std::string> setup;    // lines right before the request
    std::string request;               // the placeholder up to its target label
    int distance;                      // target - request in the first listing
    std::vector<std::string> written;  // the final form
    uint8_t result;
    bool call = false;
    int growing = 0;  // filler lines that are growing bit jumps
    // Forward only: the lines between the request and the filler (default:
    // mark the fall-through, then leave the case), their bytes, and lines
    // after the target's code.
    std::vector<std::string> between = {"    bsf R{k},0,0", "    goto Next{k}"};
    int betweenBytes = 6;
    std::vector<std::string> after = {};
};

std::string Expand(std::string text, size_t k) {
    for (size_t at; (at = text.find("{k}")) != std::string::npos;) text.replace(at, 3, std::to_string(k));
    for (size_t at; (at = text.find("{T}")) != std::string::npos;) text.replace(at, 3, "Target" + std::to_string(k));
    return text;
}

void Add(std::vector<std::string>& out, const std::vector<std::string>& lines, size_t k) {
    for (const std::string& line : lines) out.push_back(Expand(line, k));
}

void AddFiller(std::vector<std::string>& out, int bytes, int growing) {
    ASSERT_TRUE(bytes >= 0 && bytes % 2 == 0) << bytes;
    for (int i = 0; i < bytes / 2; ++i) out.push_back(i < growing ? kGrowingFiller : kFiller);
}

std::vector<std::string> TargetCode(const JumpCase& c) {
    if (c.call) return {"    bsf R{k},4,0", "    return 0"};
    return {"    bsf R{k},4,0"};
}

void AddForward(std::vector<std::string>& out, const JumpCase& c, size_t k) {
    Add(out, c.setup, k);
    Add(out, {"Here{k}", c.request + "{T}"}, k);
    Add(out, c.between, k);
    AddFiller(out, c.distance - 2 - c.betweenBytes, c.growing);
    Add(out, {"{T}"}, k);
    Add(out, TargetCode(c), k);
    Add(out, c.after, k);
    Add(out, {"Next{k}"}, k);
}

void AddBackward(std::vector<std::string>& out, const JumpCase& c, size_t k) {
    Add(out, c.setup, k);
    Add(out, {"    goto Here{k}", "{T}"}, k);
    Add(out, TargetCode(c), k);
    if (!c.call) Add(out, {"    goto Next{k}"}, k);
    const int codeBytes = c.call ? 4 : 6;  // bsf and return, or bsf and goto
    AddFiller(out, -c.distance - codeBytes, c.growing);
    Add(out, {"Here{k}", c.request + "{T}", "    bsf R{k},0,0", "Next{k}"}, k);
}

std::vector<std::string> Program(const std::vector<JumpCase>& cases) {
    std::vector<std::string> out = {"    org 0", "    NOP;#REQ#_GOTO QMCDSTD", "QMCDSTD", "    clrf WRONG,0"};
    for (size_t k = 0; k < cases.size(); ++k) out.push_back("    clrf R" + std::to_string(k) + ",0");
    for (size_t k = 0; k < cases.size(); ++k) {
        if (cases[k].distance > 0) AddForward(out, cases[k], k);
        else AddBackward(out, cases[k], k);
    }
    out.push_back("Done");
    out.push_back("    bra Done");
    AddFiller(out, 1100, 0);  // the growing bit jumps' target is out of BRA reach
    out.push_back("FarAway");
    out.push_back("    bra FarAway");
    return out;
}

class BranchDistanceTest : public ListingStageTest {
protected:
    // Assembles the cases, checks their first-listing distances, runs the
    // listing stage, checks the forms written and the run in gpsim.
    void Run(const std::vector<JumpCase>& cases) {
        ASSERT_TRUE(AssembleFirst(Program(cases)));
        {
            ListingSymbols first(dir / "ASL.LST");
            for (size_t k = 0; k < cases.size(); ++k)
                ASSERT_EQ(static_cast<int>(first.Value("Target" + std::to_string(k)) - first.Value("Here" + std::to_string(k))),
                          cases[k].distance)
                    << "case " << k;
        }
        ASSERT_TRUE(Finalise());
        const std::vector<std::string> source = FinalSource();
        std::vector<Variable> variables = {{"WRONG"}};
        for (size_t k = 0; k < cases.size(); ++k) {
            std::vector<std::string> written;
            Add(written, cases[k].written, k);
            EXPECT_EQ(LinesAfter(source, "Here" + std::to_string(k), written.size()), written) << "case " << k;
            variables.push_back({"R" + std::to_string(k)});
        }
        SimulationRun run = Simulation(Base()).RunTo("Done", variables);
        ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
        EXPECT_EQ(run.Value("WRONG"), 0u);
        for (size_t k = 0; k < cases.size(); ++k)
            EXPECT_EQ(run.Value("R" + std::to_string(k)), cases[k].result) << "case " << k;
    }
};

std::vector<std::string> Flags(int value) { return {"    movlw " + std::to_string(value), "    movwf FLAGS,0"}; }

const std::vector<std::string> kZeroSet = {"    bsf STATUS,2,0"};
const std::vector<std::string> kZeroClear = {"    bcf STATUS,2,0"};

}  // namespace

TEST_F(BranchDistanceTest, SizedCallsAndGotosAtTheirReach) {
    JumpCase call{{}, "NOP;#REQ#_CALL ", 0, {}, kReturned, true};
    JumpCase jump{{}, "NOP;#REQ#_GOTO ", 0, {}, kTaken};
    std::vector<JumpCase> cases;
    for (int distance : {1020, 1022, -1020, -1022}) {
        const bool near = std::abs(distance) <= 1020;
        call.distance = jump.distance = distance;
        call.written = {near ? "    RCALL {T}" : "    CALL {T}"};
        jump.written = {near ? "    BRA {T}" : "    GOTO {T}"};
        cases.push_back(call);
        cases.push_back(jump);
    }
    Run(cases);
}

TEST_F(BranchDistanceTest, BitJumpsOnStatusFlagsAndRegisters) {
    Run({
        // Within 120 bytes a flag of STATUS takes one conditional branch.
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", 120, {"    BZ {T}"}, kTaken},
        {kZeroSet, "NOP;#REQ#_BJUMP 0,STATUS,2,", 120, {"    BNZ {T}"}, kFellThrough},
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", -120, {"    BZ {T}"}, kTaken},
        {kZeroClear, "NOP;#REQ#_BJUMP 0,STATUS,2,", -120, {"    BNZ {T}"}, kTaken},
        {{"    bcf STATUS,0,0"}, "NOP;#REQ#_BJUMP 0,STATUS,0,", 20, {"    BNC {T}"}, kTaken},
        {{"    bsf STATUS,3,0"}, "NOP;#REQ#_BJUMP 1,STATUS,3,", -20, {"    BOV {T}"}, kTaken},
        {{"    bsf STATUS,4,0"}, "NOP;#REQ#_BJUMP 0,STATUS,4,", 20, {"    BNN {T}"}, kFellThrough},
        // Beyond, the inverted skip and BRA.
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", 122, {"    BTFSC STATUS,2,0", "    BRA {T}"}, kTaken},
        {kZeroClear, "NOP;#REQ#_BJUMP 1,STATUS,2,", -122, {"    BTFSC STATUS,2,0", "    BRA {T}"}, kFellThrough},
        // Digit carry and the unimplemented bit 6 have no branch of their own.
        {{"    bsf STATUS,1,0"}, "NOP;#REQ#_BJUMP 1,STATUS,1,", 40, {"    BTFSC STATUS,1,0", "    BRA {T}"}, kTaken},
        {{}, "NOP;#REQ#_BJUMP 0,STATUS,6,", 40, {"    BTFSS STATUS,6,0", "    BRA {T}"}, kTaken},
        // Other registers: the inverted skip and BRA up to 1023 bytes, GOTO beyond.
        {Flags(0), "NOP;#REQ#_BJUMP 0,FLAGS,3,", 60, {"    BTFSS FLAGS,3,0", "    BRA {T}"}, kTaken},
        {{"    movlw 1"}, "NOP;#REQ#_BJUMP 1,WREG,0,", -60, {"    BTFSC WREG,0,0", "    BRA {T}"}, kTaken},
        {Flags(8), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 1022, {"    BTFSC FLAGS,3,0", "    BRA {T}"}, kTaken},
        {Flags(8), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 1024, {"    BTFSC FLAGS,3,0", "    GOTO {T}"}, kTaken},
        {Flags(0), "NOP;#REQ#_BJUMP 1,FLAGS,3,", -1022, {"    BTFSC FLAGS,3,0", "    BRA {T}"}, kFellThrough},
        {Flags(0), "NOP;#REQ#_BJUMP 0,FLAGS,3,", -1024, {"    BTFSS FLAGS,3,0", "    GOTO {T}"}, kTaken},
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", 1024, {"    BTFSC STATUS,2,0", "    GOTO {T}"}, kTaken},
    });
}

TEST_F(BranchDistanceTest, BitJumpOverOneInstruction) {
    const std::vector<std::string> mark = {"    bsf R{k},0,0"};
    const std::vector<std::string> longGoto = {"NOP;[GOTO#] Next{k}"};
    // A second bit jump, to a target of its own, in the one slot.
    const std::vector<std::string> bitJump = {"NOP;#REQ#_BJUMP 1,FLAGS,2,Other{k}"};
    const std::vector<std::string> labelAndBitJump = {"Mid{k}", "NOP;#REQ#_BJUMP 1,FLAGS,2,Other{k}"};
    const std::vector<std::string> other = {"    goto Next{k}", "Other{k}", "    bsf R{k},5,0"};
    const std::vector<std::string> skipThenBra = {"    BTFSC FLAGS,3,0", "    BRA {T}"};
    Run({
        {Flags(8), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 4, {"    BTFSS FLAGS,3,0"}, kTaken, false, 0, mark, 2},
        {Flags(0), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 4, {"    BTFSS FLAGS,3,0"}, kTaken | kFellThrough, false, 0, mark, 2},
        // The skip passes over a two-word instruction as well.
        {Flags(0), "NOP;#REQ#_BJUMP 0,FLAGS,3,", 4, {"    BTFSC FLAGS,3,0"}, kTaken, false, 0, longGoto, 2},
        {Flags(8), "NOP;#REQ#_BJUMP 0,FLAGS,3,", 4, {"    BTFSC FLAGS,3,0"}, 0, false, 0, longGoto, 2},
        // A bit jump that follows becomes two instructions: no single skip,
        // also when a label stands between the two.
        {Flags(0x0C), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 4, skipThenBra, kTaken, false, 0, bitJump, 2, other},
        {Flags(0x04), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 4, skipThenBra, kOther, false, 0, bitJump, 2, other},
        {Flags(0x00), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 4, skipThenBra, kTaken, false, 0, bitJump, 2, other},
        {Flags(0x0C), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 4, skipThenBra, kTaken, false, 0, labelAndBitJump, 2, other},
    });
}

TEST_F(BranchDistanceTest, FixedFormsAtTheEdgeOfTheirReach) {
    Run({
        {{}, "NOP;[BRA#] ", 2048, {"    BRA {T}"}, kTaken},
        {{}, "NOP;[BRA#] ", -2046, {"    BRA {T}"}, kTaken},
        {kZeroSet, "NOP;[BZ#] ", 256, {"    BZ {T}"}, kTaken},
        {kZeroClear, "NOP;[BNZ#] ", -254, {"    BNZ {T}"}, kTaken},
        {{"    bsf STATUS,0,0"}, "NOP;[BC#] ", 30, {"    BC {T}"}, kTaken},
        {{"    bsf STATUS,0,0"}, "NOP;[BNC#] ", 30, {"    BNC {T}"}, kFellThrough},
        {{"    bcf STATUS,3,0"}, "NOP;[BOV#] ", -30, {"    BOV {T}"}, kFellThrough},
        {{"    bcf STATUS,3,0"}, "NOP;[BNOV#] ", -30, {"    BNOV {T}"}, kTaken},
        {{"    bsf STATUS,4,0"}, "NOP;[BN#] ", 30, {"    BN {T}"}, kTaken},
        {{"    bsf STATUS,4,0"}, "NOP;[BNN#] ", 30, {"    BNN {T}"}, kFellThrough},
        {{}, "NOP;[RCALL#] ", 2048, {"    RCALL {T}"}, kReturned, true},
        {{}, "NOP;[CALL#] ", -3000, {"    CALL {T}"}, kReturned, true},
        {{}, "NOP;[GOTO#] ", 3000, {"    GOTO {T}"}, kTaken},
    });
}

// Forms chosen short by the first listing's distance that the growth of the
// forms between pushes out of reach take the longer form.
TEST_F(BranchDistanceTest, GrowthBetweenLengthensShortForms) {
    Run({
        {{}, "NOP;#REQ#_GOTO ", 1020, {"    GOTO {T}"}, kTaken, false, 300},
        {{}, "NOP;#REQ#_GOTO ", -1020, {"    GOTO {T}"}, kTaken, false, 300},
        {{}, "NOP;#REQ#_CALL ", 1020, {"    CALL {T}"}, kReturned, true, 300},
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", 120, {"    BTFSC STATUS,2,0", "    BRA {T}"}, kTaken, false, 40},
        {kZeroClear, "NOP;#REQ#_BJUMP 0,STATUS,2,", -120, {"    BTFSS STATUS,2,0", "    BRA {T}"}, kTaken, false, 40},
        {Flags(8), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 1022, {"    BTFSC FLAGS,3,0", "    GOTO {T}"}, kTaken, false, 300},
        // Growth that leaves the target in reach changes nothing.
        {{}, "NOP;#REQ#_GOTO ", 1020, {"    BRA {T}"}, kTaken, false, 100},
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", 120, {"    BZ {T}"}, kTaken, false, 25},
    });
}

// Growth that brings a short form exactly to the end of its reach keeps
// it; two bytes more lengthen it. A branch reaches from the address after
// itself: BZ 127 words forward and 128 back, BRA and RCALL 1023 forward
// and 1024 back. Each grower adds four bytes.
TEST_F(BranchDistanceTest, ShortFormsAtTheEdgeOfTheirReachAfterGrowth) {
    const std::vector<std::string> skipThenBra = {"    BTFSC STATUS,2,0", "    BRA {T}"};
    Run({
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", 120, {"    BZ {T}"}, kTaken, false, 34},       // +254
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", 118, skipThenBra, kTaken, false, 35},          // +256
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", -118, {"    BZ {T}"}, kTaken, false, 34},      // -256
        {kZeroSet, "NOP;#REQ#_BJUMP 1,STATUS,2,", -120, skipThenBra, kTaken, false, 34},         // -258
        {{}, "NOP;#REQ#_GOTO ", 1020, {"    BRA {T}"}, kTaken, false, 257},                      // +2046
        {{}, "NOP;#REQ#_GOTO ", 1018, {"    GOTO {T}"}, kTaken, false, 258},                     // +2048
        {{}, "NOP;#REQ#_CALL ", 1020, {"    RCALL {T}"}, kReturned, true, 257},                  // +2046
        {{}, "NOP;#REQ#_CALL ", 1018, {"    CALL {T}"}, kReturned, true, 258},                   // +2048
        {{}, "NOP;#REQ#_GOTO ", -1018, {"    BRA {T}"}, kTaken, false, 257},                     // -2048
        {{}, "NOP;#REQ#_CALL ", -1020, {"    CALL {T}"}, kReturned, true, 257},                  // -2050
        // The BRA of a bit jump reaches from the address after it, past the
        // skip, which moves the target two bytes on as well.
        {Flags(8), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 1020, {"    BTFSC FLAGS,3,0", "    BRA {T}"}, kTaken, false, 257},
        {Flags(8), "NOP;#REQ#_BJUMP 1,FLAGS,3,", 1018, {"    BTFSC FLAGS,3,0", "    GOTO {T}"}, kTaken, false, 258},
    });
}

}  // namespace branch_distance_test
