// Integer addition, line by line for the forms whose choice matters: the
// constant shortcuts, the in-place forms, banks around skips, folded
// constants (no arithmetic at all) and the label numbers a dword sum uses.
#include "driver/driver_state.h"
#include "driver/symbols.h"
#include "expressions/generators.h"
#include "statements/statement_state.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// X, Y bytes and P.b bits in the access bank; V a word and Q a dword in the
// access bank; S a word in bank 1 whose high byte lies in bank 2; U a word
// in bank 1.
void PrepareVariables() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 0x20);
    DeclareAt(TypeByte, "Y", 0x21);
    DeclareAt(TypeByte, "P", 0x22);
    DeclareAt(TypeWord, "V", 0x24);
    DeclareAt(TypeDword, "Q", 0x28);
    DeclareAt(TypeWord, "S", 0x1FF);
    DeclareAt(TypeWord, "U", 0x120);
}

struct LinesCase {
    const char* code;
    OperationOperand left, right, dest;
    TextList lines;
};

}  // namespace

TEST(IntegerAddition, WritesTheLinesOfItsForms) {
    const LinesCase cases[] = {
        {"BCB", {"X"}, {"1"}, {"X"}, {"    incf X,1,0"}},
        {"BCB", {"X"}, {"255"}, {"X"}, {"    decf X,1,0"}},
        {"BCB", {"X"}, {"-1"}, {"X"}, {"    decf X,1,0"}},
        {"BCB", {"X"}, {"0"}, {"X"}, {}},
        {"BCB", {"X"}, {"256"}, {"X"}, {}},
        {"BCB", {"X"}, {"0"}, {"Y"}, {"    movff X,Y"}},
        {"CBB", {"7"}, {"X"}, {"Y"}, {"    movlw 7", "    addwf X,0,0", "    movwf Y,0"}},
        {"BBB", {"X"}, {"Y"}, {"X"}, {"    movf Y,0,0", "    addwf X,1,0"}},
        {"BBB", {"Y"}, {"X"}, {"X"}, {"    movf X,0,0", "    addwf Y,0,0", "    movwf X,0"}},
        {"CWW", {"256"}, {"V"}, {"V"}, {"    incf VH,1,0"}},
        {"CWW", {"1"}, {"V"}, {"V"}, {"    infsnz V,1,0", "    incf VH,1,0"}},
        // The skip of infsnz cannot cover a bank switch.
        {"WCW", {"S"}, {"1"}, {"S"}, {"    movlb 1", "    incf S,1", "    clrf WREG,0", "    movlb 2",
                                      "    addwfc SH,1"}},
        {"BCW", {"X"}, {"256"}, {"V"}, {"    movff X,V", "    movlw 1", "    movwf VH,0"}},
        {"CDD", {"65535"}, {"Q"}, {"Q"}, {"    movlw 255", "    addwf Q,1,0", "    addwfc QH,1,0", "    movlw 0",
                                          "    addwfc QHH,1,0", "    addwfc QHHH,1,0"}},
        // The whole constant into W's movlw: the assembler keeps its low byte.
        {"CDA", {"1000"}, {"Q"}, {}, {"    movlw 1000", "    addwf Q,0,0"}},
        {"DDA", {"Q"}, {"Q"}, {}, {"    movf Q,0,0", "    addwf Q,0,0"}},
        // The bit's word in place: DH's bank is selected before the skip.
        {"TWW", {"P", 2}, {"S"}, {"S"}, {"    clrf WREG,0", "    btfsc P,2,0", "    movlw 1", "    movlb 1",
                                         "    addwf S,1", "    movlb 2", "    btfsc STATUS,0,0", "    incf SH,1"}},
        {"TTT", {"P", 1}, {"P", 2}, {"X", 7}, {"    clrf WREG,0", "    btfsc P,1,0", "    addlw 1", "    btfsc P,2,0",
                                               "    xorlw 1", "    btfsc STATUS,2,0", "    bcf X,7,0",
                                               "    btfss STATUS,2,0", "    bsf X,7,0"}},
        {"BTD", {"X"}, {"P", 4}, {"Q"}, {"    clrf WREG,0", "    btfsc P,4,0", "    movlw 1", "    movwf QM_SV5,0",
                                         "    movf X,0,0", "    addwf QM_SV5,0,0", "    movwf Q,0", "    clrf QH,0",
                                         "    rlcf QH,1,0", "    clrf QHH,0", "    clrf QHHH,0"}},
        // Constants with constants are folded: no arithmetic is written.
        {"CCB", {"200"}, {"100"}, {"X"}, {"    movlw 300", "    movwf X,0"}},
        {"CCB", {"200"}, {"56"}, {"X"}, {"    clrf X,0"}},
        {"CCT", {"1"}, {"1"}, {"X", 3}, {"    bsf X,3,0"}},
        {"CCA", {"200"}, {"100"}, {}, {"    movlw 44"}},
        {"CCW", {"65535"}, {"2"}, {"V"}, {"    clrf VH,0", "    movlw 1", "    movwf V,0"}},
        {"CCD", {"-1"}, {"-1"}, {"Q"}, {"    setf QHHH,0", "    setf QHH,0", "    setf QH,0", "    movlw 254",
                                        "    movwf Q,0"}},
    };
    for (const LinesCase& c : cases) {
        PrepareVariables();
        IntAdd({c.code, c.left, c.right, c.dest});
        EXPECT_EQ(TakeCode(), c.lines) << c.code << " " << c.left.text << ", " << c.right.text;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.code;
    }
}

// The bank of a banked byte whose bit is added stays selected for the skip.
TEST(IntegerAddition, BitOfABankedByte) {
    PrepareVariables();
    DeclareAt(TypeByte, "G", 0x230);
    IntAdd({"BTB", {"X"}, {"G", 5}, {"Y"}});
    EXPECT_EQ(TakeCode(), (TextList{"    movf X,0,0", "    movlb 2", "    btfsc G,5", "    addlw 1", "    movwf Y,0"}));
}

// A dword sum counts three labels in every pass, so the labels made after it
// are numbered alike in passes 3 and 4.
TEST(IntegerAddition, DwordSumAdvancesTheLabelCounter) {
    for (int pass : {3, 4}) {
        PrepareVariables();
        Driver.PassNumber = pass;
        Stmt.LabelCounter = 1;
        IntAdd({"DDD", {"Q"}, {"Q"}, {"Q"}});
        EXPECT_EQ(Stmt.LabelCounter, 4) << pass;
    }
}
