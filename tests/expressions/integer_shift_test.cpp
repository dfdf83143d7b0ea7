// The shift families line by line where the choice of form matters: a few
// unrolled constant counts, the loops over a variable count with their
// label order, the fixed-target forms of relative-branch mode, the
// workaround_shiftleft copy, the bank selected where two paths meet,
// folded constants (no shift written at all), runtime-routine requests and
// the refused codes.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "expressions/generators.h"
#include "library/routine_flags.h"
#include "support/integer_lines.h"

#include <gtest/gtest.h>

namespace integer_shift_test {

namespace {

// The variables of the integer line tests, and PRODLH, the alias of PRODH
// that the device's register list gives.
void PrepareShiftVariables() {
    PrepareVariables();
    DeclareAt(TypeByte, "PRODLH", 0xFF4);
}

struct ShiftLines {
    Generator generator;
    const char* code;
    OperationOperand left, right, dest;
    TextList lines;
    int workaround = 1;
    uint8_t relative = 0;
};

TextList LinesOf(const ShiftLines& c) {
    PrepareShiftVariables();
    Config.WorkaroundShiftLeft = c.workaround;
    Driver.RelativeBranchMode = c.relative;
    c.generator({c.code, c.left, c.right, c.dest});
    return TakeCode();
}

}  // namespace

TEST(IntegerShift, WritesTheLinesOfItsForms) {
    const ShiftLines cases[] = {
        // Unrolled constant counts.
        {IntShl, "BCB", {"X"}, {"5"}, {"X"},
         {"    swapf X,0,0", "    andlw 240", "    movwf X,0", "    bcf STATUS,0,0", "    rlcf X,1,0"}},
        {IntShl, "BCB", {"X"}, {"7"}, {"Y"},
         {"    rrcf X,0,0", "    rrcf Y,1,0", "    movlw 128", "    andwf Y,1,0"}},
        {IntShl, "BCW", {"X"}, {"11"}, {"V"},
         {"    movff X,VH", "    clrf V,0", "    swapf VH,1,0", "    rrncf VH,1,0", "    movlw 248",
          "    andwf VH,1,0"}},
        {IntShl, "BCD", {"X"}, {"13"}, {"Q"},
         {"    clrf QHHH,0", "    clrf QHH,0", "    movff X,QH", "    clrf Q,0", "    movlw 5", "QML_LBL2",
          "    bcf STATUS,0,0", "    rlcf QH,1,0", "    rlcf QHH,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] QML_LBL2"}},
        {IntShl, "WCW", {"V"}, {"11"}, {"V"},
         {"    movf V,0,0", "    movwf VH,0", "    clrf V,0", "    rlcf VH,1,0", "    rlcf VH,1,0", "    rlcf VH,1,0",
          "    movlw 248", "    andwf VH,1,0"}},
        // A count is never taken modulo anything: 65547 shifts every bit out.
        {IntShl, "WCW", {"V"}, {"65547"}, {"V"}, {"    clrf V,0", "    clrf VH,0"}},
        {IntShl, "WCA", {"V"}, {"2"}, {},
         {"    movff VH,PRODLH", "    movff V,PRODL", "    movlw 2", "NOP;#REQ#_CALL QM_SHFT_LEFT"}},
        {IntShr, "WCB", {"V"}, {"3"}, {"X"},
         {"    rrcf VH,0,0", "    movwf PRODH,0", "    rrcf V,0,0", "    movwf PRODL,0", "    rrcf PRODH,1,0",
          "    rrcf PRODL,1,0", "    rrcf PRODH,1,0", "    rrcf PRODL,0,0", "    movwf X,0"}},
        {IntShr, "DCB", {"Q"}, {"30"}, {"X"},
         {"    rlncf QHHH,0,0", "    rlncf WREG,1,0", "    andlw 3", "    movwf X,0"}},
        // By 33 the loop runs 33 times; by 32 the word is cleared.
        {IntShr, "DCW", {"Q"}, {"13"}, {"V"},
         {"    movff QHHH,QM_SV2HHH", "    movff QHH,QM_SV2HH", "    movff QH,QM_SV2H", "    movff Q,QM_SV2",
          "    movlw 13", "QMR_LBL2", "    bcf STATUS,0,0", "    rrcf QM_SV2HHH,1,0", "    rrcf QM_SV2HH,1,0",
          "    rrcf QM_SV2H,1,0", "    rrcf QM_SV2,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] QMR_LBL2",
          "    movff QM_SV2H,VH", "    movff QM_SV2,V"}},
        {IntShr, "DCW", {"Q"}, {"257"}, {"V"}, {"    clrf VH,0", "    clrf V,0"}},
        {IntShr, "DCW", {"Q"}, {"32"}, {"V"}, {"    clrf VH,0", "    clrf V,0"}},
        // In place by 9 the dword loops; apart, bytes move down and three rotate.
        {IntShr, "DCD", {"Q"}, {"9"}, {"Q"},
         {"    movlw 9", "QMR_LBL2", "    bcf STATUS,0,0", "    rrcf QHHH,1,0", "    rrcf QHH,1,0", "    rrcf QH,1,0",
          "    rrcf Q,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] QMR_LBL2"}},
        {IntShr, "DCD", {"Q"}, {"9"}, {"E"},
         {"    movff QH,E", "    movff QHH,EH", "    movff QHHH,EHH", "    clrf EHHH,0", "    bcf STATUS,0,0",
          "    rrcf EHH,1,0", "    rrcf EH,1,0", "    rrcf E,1,0"}},
        {IntShr, "BCT", {"X"}, {"6"}, {"P", 1}, {"    bsf P,1,0", "    btfss X,6,0", "    bcf P,1,0"}},
        // A bit result of a left shift: the value's bit 0 by a count of 0, else clear.
        {IntShl, "BCT", {"X"}, {"0"}, {"P", 3}, {"    bsf P,3,0", "    btfss X,0,0", "    bcf P,3,0"}},
        {IntShl, "WCT", {"V"}, {"4"}, {"P", 3}, {"    bcf P,3,0"}},
        {IntShl, "BBT", {"X"}, {"Y"}, {"P", 3},
         {"    movf Y,0,0", "    movlw 0", "    btfsc STATUS,2,0", "    movf X,0,0", "    bsf P,3,0",
          "    btfss WREG,0,0", "    bcf P,3,0"}},
        // Variable counts: LOOP made before EXIT, except for a dword value.
        {IntShl, "BBB", {"X"}, {"Y"}, {"P"},
         {"    movff X,P", "    movf Y,0,0", "NOP;[BZ#] QML_LBL3", "QML_LBL2", "    bcf STATUS,0,0", "    rlcf P,1,0",
          "    decfsz WREG,1,0", "NOP;[BRA#] QML_LBL2", "QML_LBL3"}},
        {IntShl, "DBD", {"Q"}, {"X"}, {"E"},
         {"    movff QHHH,EHHH", "    movff QHH,EHH", "    movff QH,EH", "    movff Q,E", "    movf X,0,0",
          "NOP;[BZ#] QML_LBL2", "QML_LBL3", "    bcf STATUS,0,0", "    rlcf E,1,0", "    rlcf EH,1,0",
          "    rlcf EHH,1,0", "    rlcf EHHH,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] QML_LBL3", "QML_LBL2"}},
        // The count in the destination is read before the copy overwrites it.
        {IntShl, "BBW", {"X"}, {"U"}, {"U"},
         {"    movff U,PRODL", "    movff X,U", "    movlb 1", "    clrf UH", "    movf PRODL,0,0",
          "NOP;[BZ#] QML_LBL3", "QML_LBL2", "    bcf STATUS,0,0", "    rlcf U,1", "    rlcf UH,1",
          "    decfsz WREG,1,0", "NOP;[BRA#] QML_LBL2", "QML_LBL3"}},
        {IntShr, "WBB", {"V"}, {"X"}, {"Y"},
         {"    movff VH,PRODLH", "    movff V,PRODL", "    movf X,0,0", "NOP;[BZ#] $ + 12", "    bcf STATUS,0,0",
          "    rrcf PRODH,1,0", "    rrcf PRODL,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 8",
          "    movff PRODL,Y"}},
        {IntShr, "CBA", {"300"}, {"X"}, {},
         {"    movlw 1", "    movwf PRODLH,0", "    movlw 44", "    movwf PRODL,0", "    movf X,0,0",
          "NOP;[BZ#] QMR_LBL3", "QMR_LBL2", "    bcf STATUS,0,0", "    rrcf PRODH,1,0", "    rrcf PRODL,1,0",
          "    decfsz WREG,1,0", "NOP;[BRA#] QMR_LBL2", "QMR_LBL3", "    movf PRODL,0,0"}},
        {IntShr, "BBT", {"X"}, {"Y"}, {"P", 1},
         {"    clrf PRODLH,0", "    movff X,PRODL", "    movf Y,0,0", "NOP;#REQ#_CALL QM_SHFT_RGHT", "    bsf P,1,0",
          "    btfss WREG,0,0", "    bcf P,1,0"}},
        {IntShr, "CBW", {"70000"}, {"X"}, {"V"},
         {"    clrf QM_SV2HHH,0", "    movlw 1", "    movwf QM_SV2HH,0", "    movlw 17", "    movwf QM_SV2H,0",
          "    movlw 112", "    movwf QM_SV2,0", "    movf X,0,0", "NOP;#REQ#_CALL QM_SHFT_RGHT32",
          "    movff QM_SV2H,VH", "    movff QM_SV2,V"}},
        // A count in W itself: no labels, fixed targets.
        {IntShl, "CBA", {"3"}, {"WREG"}, {},
         {"    movwf PRODH,0", "    movlw 3", "    movwf PRODL,0", "    movf PRODH,0,0", "NOP;[BZ#] $ + 10",
          "    bcf STATUS,0,0", "    rlcf PRODL,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 6", "    movf PRODL,0,0"}},
        // Relative-branch mode: no labels, fixed targets.
        {IntShl, "BBB", {"X"}, {"Y"}, {"Y"},
         {"    movf Y,0,0", "    movff X,Y", "NOP;[BZ#] $ + 10", "    bcf STATUS,0,0", "    rlcf Y,1,0",
          "    decfsz WREG,1,0", "NOP;[BRA#] $ - 6"},
         1, 1},
        {IntShr, "CBB", {"200"}, {"X"}, {"U"},
         {"    movlw 200", "    movlb 1", "    movwf U", "    movf X,0,0", "NOP;[BZ#] $ + 10", "    bcf STATUS,0,0",
          "    rrcf U,1", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 6"},
         1, 1},
        // workaround_shiftleft 0 changes nothing: a separate destination
        // gets all four bytes before the loop.
        {IntShl, "DCD", {"Q"}, {"5"}, {"E"},
         {"    movff QHHH,EHHH", "    movff QHH,EHH", "    movff QH,EH", "    movff Q,E", "    movlw 5", "QML_LBL2", "    bcf STATUS,0,0", "    rlcf E,1,0",
          "    rlcf EH,1,0", "    rlcf EHH,1,0", "    rlcf EHHH,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] QML_LBL2"},
         0},
        {IntShl, "DBD", {"Q"}, {"X"}, {"E"},
         {"    movff QHHH,EHHH", "    movff QHH,EHH", "    movff QH,EH", "    movff Q,E", "    movf X,0,0", "NOP;[BZ#] QML_LBL2", "QML_LBL3",
          "    bcf STATUS,0,0", "    rlcf E,1,0", "    rlcf EH,1,0", "    rlcf EHH,1,0", "    rlcf EHHH,1,0",
          "    decfsz WREG,1,0", "NOP;[BRA#] QML_LBL3", "QML_LBL2"},
         0},
        // Constants with constants fold: no shift is written. A count of 32
        // or more shifts every bit out, as it does at run time.
        {IntShl, "CCD", {"1"}, {"33"}, {"Q"}, {"    clrf QHHH,0", "    clrf QHH,0", "    clrf QH,0", "    clrf Q,0"}},
        {IntShl, "CCD", {"1"}, {"31"}, {"Q"}, {"    movlw 128", "    movwf QHHH,0", "    clrf QHH,0", "    clrf QH,0",
                                               "    clrf Q,0"}},
        {IntShr, "CCB", {"-1"}, {"31"}, {"X"}, {"    movlw 1", "    movwf X,0"}},
        {IntShr, "CCA", {"256"}, {"40"}, {}, {"    movlw 0"}},
        {IntShl, "CCT", {"3"}, {"1"}, {"P", 2}, {"    bcf P,2,0"}},  // bit 0 of 6
    };
    for (const ShiftLines& c : cases) {
        EXPECT_EQ(LinesOf(c), c.lines) << (c.generator == IntShl ? "<< " : ">> ") << c.code << " " << c.left.text << ", "
                                   << c.right.text;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.code;
    }
}

// Where a jump and the fall-through meet with different banks selected, the
// default bank is selected for both; a loop whose body crosses banks comes
// back to the bank its first register needs.
TEST(IntegerShift, BanksWhereLoopPathsMeet) {
    PrepareShiftVariables();
    IntShl({"WBW", {"S"}, {"X"}, {"S"}});
    EXPECT_EQ(TakeCode(), (TextList{"    movf X,0,0", "NOP;[BZ#] QML_LBL3", "QML_LBL2", "    bcf STATUS,0,0",
                                    "    movlb 1", "    rlcf S,1", "    movlb 2", "    rlcf SH,1", "    decfsz WREG,1,0",
                                    "NOP;[BRA#] QML_LBL2", "QML_LBL3", "    movlb 0"}));
    // Entered with bank 1 selected, the body has no movlb for S: it selects
    // bank 1 again before it loops.
    PrepareShiftVariables();
    AsmMovlb(1);
    TakeCode();
    IntShl({"WCW", {"S"}, {"5"}, {"S"}});
    EXPECT_EQ(TakeCode(), (TextList{"    movlw 5", "QML_LBL2", "    bcf STATUS,0,0", "    rlcf S,1", "    movlb 2",
                                    "    rlcf SH,1", "    movlb 1", "    decfsz WREG,1,0", "NOP;[BRA#] QML_LBL2"}));
    // A byte shifted into a word writes no ResetBank of its own, but a zero
    // count leaves with the count's bank and the loop with the word's: the
    // bank is unknown after the exit, so the next banked access selects one.
    PrepareShiftVariables();
    DeclareAt(TypeByte, "G", 0x230);
    IntShl({"BBW", {"X"}, {"G"}, {"U"}});
    EXPECT_EQ(TakeCode(), (TextList{"    movff X,U", "    movlb 1", "    clrf UH", "    movlb 2", "    movf G,0",
                                    "NOP;[BZ#] QML_LBL3", "QML_LBL2", "    bcf STATUS,0,0", "    movlb 1",
                                    "    rlcf U,1", "    rlcf UH,1", "    decfsz WREG,1,0", "NOP;[BRA#] QML_LBL2",
                                    "QML_LBL3"}));
    EXPECT_EQ(Asm.CurrentBank, kUnknownBank);
}

// A byte result into WREG itself is the result left in W.
TEST(IntegerShift, ByteResultIntoWregLeavesItInW) {
    for (Generator generator : {IntShl, IntShr}) {
        PrepareShiftVariables();
        generator({"BCB", {"X"}, {"6"}, {"WREG"}});
        const TextList intoWreg = TakeCode();
        PrepareShiftVariables();
        generator({"BCA", {"X"}, {"6"}, {}});
        EXPECT_EQ(intoWreg, TakeCode());
    }
}

// Relative-branch mode makes no labels, so the next label's number is
// unchanged; the label forms advance it in passes 3 and 4 alike.
TEST(IntegerShift, LabelNumbersInEveryPass) {
    for (int pass : {3, 4}) {
        PrepareShiftVariables();
        Driver.PassNumber = pass;
        Driver.RelativeBranchMode = 1;
        IntShl({"BBB", {"X"}, {"Y"}, {"P"}});
        EXPECT_EQ(Asm.LabelCounter, 1) << pass;
        Driver.RelativeBranchMode = 0;
        IntShr({"BBW", {"X"}, {"Y"}, {"V"}});
        IntShl({"BCD", {"X"}, {"20"}, {"Q"}});
        EXPECT_EQ(Asm.LabelCounter, 4) << pass;
        TakeCode();
    }
}

TEST(IntegerShift, RequestsTheShiftRoutines) {
    struct FlagCase {
        Generator generator;
        const char* code;
        OperationOperand left, right, dest;
        Routine routine;
    };
    const FlagCase cases[] = {
        {IntShl, "WCA", {"V"}, {"9"}, {}, QM_SHFT_LEFT},
        {IntShr, "BCA", {"X"}, {"2"}, {}, QM_SHFT_RGHT},
        {IntShr, "WWT", {"V"}, {"V"}, {"P", 0}, QM_SHFT_RGHT},
        {IntShr, "CBB", {"256"}, {"X"}, {"Y"}, QM_SHFT_RGHT32},
        {IntShr, "CDD", {"5"}, {"Q"}, {"E"}, QM_SHFT_RGHT32},
    };
    for (const FlagCase& c : cases) {
        PrepareShiftVariables();
        c.generator({c.code, c.left, c.right, c.dest});
        EXPECT_EQ(LibraryNeeded[c.routine], 1) << c.code;
    }
    // Inline forms request nothing.
    PrepareShiftVariables();
    IntShl({"WCA", {"V"}, {"1"}, {}});
    IntShr({"BCA", {"X"}, {"4"}, {}});
    IntShr({"CBB", {"255"}, {"X"}, {"Y"}});
    for (Routine r : {QM_SHFT_LEFT, QM_SHFT_RGHT, QM_SHFT_RGHT32, QM_SHFT_LEFT32}) EXPECT_EQ(LibraryNeeded[r], 0);
}

// A bit value, and a bit count except for a byte shifted left into W, a
// byte, a word or a dword and a word shifted left into a dword, report
// "Unsupported SHIFT" and write nothing; two right-shift members write their
// clrf lines around it.
TEST(IntegerShift, RefusedCodes) {
    struct Refused {
        Generator generator;
        const char* code;
        TextList lines;
    };
    const Refused cases[] = {
        {IntShl, "TBB", {}}, {IntShl, "TCD", {}}, {IntShl, "BTT", {}}, {IntShl, "CTB", {}}, {IntShl, "WTA", {}},
        {IntShl, "DTD", {}}, {IntShr, "BTA", {}}, {IntShr, "WTW", {}}, {IntShr, "TDD", {}}, {IntShr, "CTT", {}},
        {IntShr, "BTD", {"    clrf QHH,0", "    clrf QHHH,0"}},
        {IntShr, "WTD", {"    clrf QHH,0", "    clrf QHHH,0"}},
    };
    for (const Refused& c : cases) {
        PrepareShiftVariables();
        const bool bitLeft = c.code[0] == 'T', bitRight = c.code[1] == 'T';
        c.generator({c.code, {bitLeft ? "P" : "X", 1}, {bitRight ? "P" : "X", 2}, {"Q", 3}});
        EXPECT_EQ(TakeCode(), c.lines) << c.code;
        EXPECT_EQ(TakeErrors(), TextList{"Unsupported SHIFT"}) << c.code;
    }
}

}  // namespace integer_shift_test
