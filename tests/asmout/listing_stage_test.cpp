// The listing stage around the sizing: the final source's shape, text that
// keeps its letter case, inline-assembly blocks, the tidied listing, and
// the stage's failures, which must never leave the first assembly (whose
// placeholders are NOPs) standing as a finished program.
#include "asmout/listing_stage.h"
#include "asmout/optimiser.h"
#include "asmout/peephole.h"
#include "driver/assembler.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "listing_stage_support.h"
#include "platform/paths.h"
#include "support/simulator.h"

#include <gtest/gtest.h>

namespace listing_stage_test {

namespace {

using Lines = std::vector<std::string>;

bool Contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST_F(ListingStageTest, FinalSourceKeepsTheProgramTextAsWritten) {
    ASSERT_TRUE(AssembleFirst({
        "    org 0",
        "    NOP;#REQ#_GOTO QMCDSTD",
        "QMCDSTD",
        "    movlw 'a'",
        "    movwf R0,0",
        "    clrf TBLPTRU,0",
        "    movlw high Text",
        "    movwf TBLPTRH,0",
        "    movlw low Text",
        "    movwf TBLPTRL,0",
        "    tblrd*+",
        "    movff TABLAT,R1",
        "    tblrd*+",
        "    movff TABLAT,R2",
        "    tblrd*+",  // the 0 and the byte that pads the line to a whole word
        "    tblrd*+",
        "    tblrd*+",
        "    movff TABLAT,R3",
        "    tblrd*+",
        "    movff TABLAT,R4",
        "    tblrd*+",
        "    movff TABLAT,R5",
        "    movlw 1 ; NOP;[BRA#] Nowhere",  // a placeholder word only in a comment
        "; L#MK Mixed Case",
        ";[qm#start_of_asm]",
        "NOP;[BRA#] Nowhere",  // inline assembly: never expanded
        ";[QM#END_OF_ASM]",
        "Done",
        "    NOP;[BRA#] Done",
        "Text",
        "    db \"Hi\", 0",
        "\tdb\t\"a\tb\"\t; a tab in the string",  // the listing shows tabs expanded
    }));
    ASSERT_TRUE(Finalise());
    const Lines source = FinalSource();
    ASSERT_GE(source.size(), 6u);
    EXPECT_EQ(source[0], "; Quillmere Structured BASIC Compiler for PIC18");
    EXPECT_EQ(source[1], "; KVC V1.2.0.7");
    EXPECT_EQ(source[2], ";");
    EXPECT_EQ(source[3].rfind("; " + dir.path() + "/prog.BAS ", 0), 0u) << source[3];
    EXPECT_EQ(source[4], ";");
    EXPECT_EQ(source.back(), "    END");
    EXPECT_EQ(source[source.size() - 2], "QM#ASMEND");
    EXPECT_EQ(source[source.size() - 3], " LIST");  // every line of the first source is kept
    for (const char* line : {"    movlw 'a'", "    db \"Hi\", 0", "\tdb\t\"a\tb\"\t; a tab in the string", "    movlw 1 ; NOP;[BRA#] Nowhere",
                             "; L#MK Mixed Case", "NOP;[BRA#] Nowhere", "    BRA QMCDSTD"})
        EXPECT_TRUE(Contains(source, line)) << line;
    EXPECT_EQ(LinesAfter(source, "Done", 1), Lines{"    BRA Done"});
    for (const std::string& line : source) {
        EXPECT_EQ(line.find("START_OF_ASM"), std::string::npos);
        EXPECT_EQ(line.find("END_OF_ASM"), std::string::npos);
    }
    // On the chip the literals hold their letters as written.
    SimulationRun run = Simulation(Base()).RunTo("Done", {{"R0"}, {"R1"}, {"R2"}, {"R3"}, {"R4"}, {"R5"}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("R0"), static_cast<uint64_t>('a'));
    EXPECT_EQ(run.Value("R1"), static_cast<uint64_t>('H'));
    EXPECT_EQ(run.Value("R2"), static_cast<uint64_t>('i'));
    EXPECT_EQ(run.Value("R3"), static_cast<uint64_t>('a'));
    EXPECT_EQ(run.Value("R4"), static_cast<uint64_t>('\t'));
    EXPECT_EQ(run.Value("R5"), static_cast<uint64_t>('b'));
}

TEST_F(ListingStageTest, MarkerLinesUpperCasedOnRequest) {
    Config.LmkCase = 1;
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "; L#MK Mixed Case", "    movlw 'a'"}));
    ASSERT_TRUE(Finalise());
    EXPECT_TRUE(Contains(FinalSource(), "; L#MK MIXED CASE"));
    EXPECT_TRUE(Contains(FinalSource(), "    movlw 'a'"));
}

TEST_F(ListingStageTest, DigitCarryJumpWithRegisterAddresses) {
    Config.ShowLibVar = 0;  // STATUS written as its address
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "    bsf STATUS,1,0", "Here", "NOP;#REQ#_BJUMP 1,STATUS,1,Done",
                               "    incf WRONG,f,0", "    incf WRONG,f,0", "Done", "    bra Done"}));
    ASSERT_TRUE(Finalise());
    EXPECT_EQ(LinesAfter(FinalSource(), "Here", 2), (Lines{"    BTFSC 4056,1,0", "    BRA Done"}));
    SimulationRun run = Simulation(Base()).RunTo("Done", {{"WRONG"}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("WRONG"), 0u);
}

TEST_F(ListingStageTest, LabelsMissingFromTheListingTakeTheLongForms) {
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "A1", "NOP;#REQ#_CALL Nowhere", "A2", "NOP;#REQ#_GOTO Nowhere", "A3",
                               "NOP;#REQ#_BJUMP 1,STATUS,2,Nowhere"}));
    ASSERT_TRUE(FinaliseFromListing());
    const Lines source = FinalSource();
    EXPECT_EQ(LinesAfter(source, "A1", 1), Lines{"    CALL Nowhere"});
    EXPECT_EQ(LinesAfter(source, "A2", 1), Lines{"    GOTO Nowhere"});
    EXPECT_EQ(LinesAfter(source, "A3", 2), (Lines{"    BTFSC STATUS,2,0", "    GOTO Nowhere"}));
    EXPECT_EQ(CheckAssemblerErrors(), 2);  // the second assembly reports the label
}

TEST_F(ListingStageTest, CountedJumps) {
    // A loop that counts its bytes runs when nothing between changes size.
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "    movlw 3", "    movwf R0,0", "Loop", "    decfsz R0,f,0",
                               "NOP;[BRA#] $ - 2", "Done", "    bra Done"}));
    ASSERT_TRUE(Finalise());
    EXPECT_EQ(LinesAfter(FinalSource(), "Loop", 2), (Lines{"    decfsz R0,f,0", "    BRA $ - 2"}));
    SimulationRun run = Simulation(Base()).RunTo("Done", {{"R0"}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("R0"), 0u);

    // Requests between that grow are counted again, forward and backward,
    // so that each jump reaches the instruction it counted to: the skip
    // passes over the whole call, the loop returns to its bit jump.
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "    clrf R0,0", "    movlw 3", "    movwf R1,0", "    clrf R2,0",
                               "    clrf FLAGS,0", "Skip", "NOP;[BRA#] $ + 4", "NOP;#REQ#_CALL Far", "    bsf R0,0,0",
                               "Loop", "NOP;#REQ#_BJUMP 1,FLAGS,7,Far", "    incf R2,f,0", "    decfsz R1,f,0",
                               "NOP;[BRA#] $ - 6", "Done", "    bra Done", "    org 0x2000", "Far", "    bsf R0,1,0",
                               "    return 0"}));
    ASSERT_TRUE(Finalise());
    EXPECT_EQ(LinesAfter(FinalSource(), "Skip", 2), (Lines{"    BRA $ + 6", "    CALL Far"}));
    EXPECT_EQ(LinesAfter(FinalSource(), "Loop", 5),
              (Lines{"    BTFSC FLAGS,7,0", "    GOTO Far", "    incf R2,f,0", "    decfsz R1,f,0", "    BRA $ - 10"}));
    run = Simulation(Base()).RunTo("Done", {{"R0"}, {"R2"}});
    ASSERT_TRUE(run.reachedStop);
    EXPECT_EQ(run.Value("R0"), 1u);  // the call was skipped
    EXPECT_EQ(run.Value("R2"), 3u);  // the loop ran three times
}

TEST_F(ListingStageTest, TidiedListing) {
    Config.TidyList = 1;
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", " list", "    movlw 'a'", "  NOLIST", " LIST"}));
    ASSERT_TRUE(Finalise());
    const Lines listing = ReadLines(dir / "ASL.LST");
    ASSERT_FALSE(listing.empty());
    bool sawMovlw = false;
    for (const std::string& line : listing) {
        EXPECT_EQ(line, UpperCase(line));
        if (line.size() > 28) {
            EXPECT_NE(Trim(line.substr(28)), "LIST") << line;
            EXPECT_NE(Trim(line.substr(28)), "NOLIST") << line;
        }
        sawMovlw |= line.find("MOVLW 'A'") != std::string::npos;
    }
    EXPECT_TRUE(sawMovlw);
    EXPECT_TRUE(TidyListing());
    DeleteFile(dir / "ASL.LST");
    EXPECT_FALSE(TidyListing());
}

TEST_F(ListingStageTest, FailuresAreRecordedAndNoSecondRunHappens) {
    // No listing at all.
    EXPECT_FALSE(FinaliseFromListing());
    ASSERT_EQ(Driver.ErrorList.size(), 1u);
    EXPECT_EQ(Driver.ErrorList[0], "Cannot read the listing " + dir.path() + "/ASL.LST");
    EXPECT_EQ(Driver.ErrorCount, 1u);

    // A listing without a symbol table.
    WriteFile(dir / "ASL.LST", "000000 0000           00001     nop\n");
    EXPECT_FALSE(FinaliseFromListing());
    EXPECT_EQ(Driver.ErrorList.back(), "No symbol table in the listing " + dir.path() + "/ASL.LST");
    EXPECT_EQ(Driver.ErrorCount, 2u);

    // An assembly that stopped before the end of the program.
    Driver.ErrorList.clear();
    Driver.ErrorCount = 0;
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "NOP;#REQ#_GOTO QMCDSTD", " END", "    nop"}));
    EXPECT_FALSE(FinaliseFromListing());
    EXPECT_EQ(Driver.ErrorList, Lines{"The assembly stopped before the end of the program: the listing " +
                                      dir.path() + "/ASL.LST has no QM#ASMEND line"});

    // Bit jump requests that cannot be read.
    Driver.ErrorList.clear();
    Driver.ErrorCount = 0;
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "NOP;#REQ#_BJUMP 2,FLAGS,3,QMCDSTD", "NOP;#REQ#_BJUMP 1,FLAGS,8,QMCDSTD",
                               "NOP;#REQ#_BJUMP 1,FLAGS,3,", "NOP;#REQ#_BJUMP 1,,3,QMCDSTD", "NOP;#REQ#_BJUMP 1,FLAGS,3,QMCDSTD"}));
    EXPECT_FALSE(FinaliseFromListing());
    EXPECT_EQ(Driver.ErrorList, (Lines{"Invalid bit jump request: NOP;#REQ#_BJUMP 2,FLAGS,3,QMCDSTD",
                                       "Invalid bit jump request: NOP;#REQ#_BJUMP 1,FLAGS,8,QMCDSTD",
                                       "Invalid bit jump request: NOP;#REQ#_BJUMP 1,FLAGS,3,",
                                       "Invalid bit jump request: NOP;#REQ#_BJUMP 1,,3,QMCDSTD"}));
    EXPECT_EQ(Driver.ErrorCount, 4u);
}

// Without the listing stage the first assembly is the final one, and its
// listing must reach the program's end just the same.
TEST_F(ListingStageTest, WithoutTheStageTheListingMustReachTheEnd) {
    const std::string missing = "Cannot read the listing " + dir.path() + "/ASL.LST";
    const std::string stopped = "The assembly stopped before the end of the program: the listing " + dir.path() +
                                "/ASL.LST has no QM#ASMEND line";
    const struct {
        Lines program;  // empty: no assembly, so no listing
        bool whole;
        Lines errors;
    } cases[] = {
        {{"QMCDSTD", "    nop"}, true, {}},
        {{"QMCDSTD", "    nop", " END", "    nop"}, false, {stopped}},
        {{}, false, {missing}},
    };
    for (const auto& c : cases) {
        Driver.ErrorList.clear();
        Driver.ErrorCount = 0;
        DeleteFile(dir / "ASL.LST");
        if (!c.program.empty()) {
            ASSERT_TRUE(AssembleFirst(c.program));
        }
        EXPECT_EQ(CheckListingReachesEnd(), c.whole) << c.program.size();
        EXPECT_EQ(Driver.ErrorList, c.errors);
        EXPECT_EQ(Driver.ErrorCount, c.errors.size());
        EXPECT_TRUE(Driver.CodeList.empty());
    }
}

TEST_F(ListingStageTest, ASecondRunThatNeverStartsLeavesNoErrorFile) {
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "NOP;#REQ#_GOTO QMCDSTD"}));
    ASSERT_EQ(CheckAssemblerErrors(), 0);
    Files.MPASM_exe = dir / "missing/mpasmx";
    EXPECT_TRUE(FinaliseFromListing());
    EXPECT_EQ(CheckAssemblerErrors(), 1);  // reported as a failed run, not the first run's success
}

TEST_F(ListingStageTest, AFixedBranchOutOfReachFailsTheSecondAssembly) {
    Lines program = {"QMCDSTD", "NOP;[BRA#] Far"};
    for (int i = 0; i < 1025; ++i) program.push_back("    nop");
    program.push_back("Far");
    program.push_back("    nop");
    ASSERT_TRUE(AssembleFirst(program));
    EXPECT_TRUE(FinaliseFromListing());
    EXPECT_EQ(CheckAssemblerErrors(), 2);
}

// The peephole pass turns decf/tstfsz/goto into one sized request: BNZ for a
// short loop, a skip and BRA for a long one, and both loops still count.
TEST_F(ListingStageTest, DecrementLoopsOfAnyLength) {
    for (int fillerBytes : {0, 200}) {
        Driver.CodeList = {"QMCDSTD", "    clrf R1,0", "    movlw 5", "Loop", "    incf R1,f,0"};
        for (int i = 0; i < fillerBytes / 2; ++i) Driver.CodeList.push_back("    nop");
        for (const char* line : {"    decf WREG,1,0", "    tstfsz WREG,0", "NOP;#REQ#_GOTO Loop", "Done", "    bra Done"})
            Driver.CodeList.push_back(line);
        EXPECT_EQ(OptimiseDecfTstfszGoto(), 1);
        ASSERT_TRUE(AssembleFirst(Driver.CodeList));
        ASSERT_TRUE(Finalise());
        const Lines expected = fillerBytes == 0 ? Lines{"    BNZ Loop", "Done"} : Lines{"    BTFSS STATUS,2,0", "    BRA Loop"};
        EXPECT_EQ(LinesAfter(FinalSource(), "    decf WREG,1,0", 2), expected);
        SimulationRun run = Simulation(Base()).RunTo("Done", {{"R1"}});
        ASSERT_TRUE(run.reachedStop);
        EXPECT_EQ(run.Value("R1"), 5u) << fillerBytes;
    }
}

}  // namespace listing_stage_test
