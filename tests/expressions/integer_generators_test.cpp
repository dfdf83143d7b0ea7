// The integer generators of + - & | ^, line by line for the forms whose
// choice matters: the constant shortcuts, the in-place forms, banks around
// skips, folded constants (no arithmetic at all), WREG as an operand, and
// the label numbers that dword forms use.
#include "asmout/asm_state.h"
#include "driver/driver_state.h"
#include "support/integer_lines.h"

namespace integer_generators_test {

TEST(IntegerAddition, WritesTheLinesOfItsForms) {
    ExpectLines(IntAdd, "IntAdd", {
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
        {"CCT", {"1"}, {"1"}, {"X", 3}, {"    bcf X,3,0"}},  // bit 0 of 2, as a sum at run time
        {"CCA", {"200"}, {"100"}, {}, {"    movlw 44"}},
        {"CCW", {"65535"}, {"2"}, {"V"}, {"    clrf VH,0", "    movlw 1", "    movwf V,0"}},
        {"CCD", {"-1"}, {"-1"}, {"Q"}, {"    setf QHHH,0", "    setf QHH,0", "    setf QH,0", "    movlw 254",
                                        "    movwf Q,0"}},
    });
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
        Asm.LabelCounter = 1;
        IntAdd({"DDD", {"Q"}, {"Q"}, {"Q"}});
        EXPECT_EQ(Asm.LabelCounter, 4) << pass;
    }
}

TEST(IntegerSubtraction, WritesTheLinesOfItsForms) {
    ExpectLines(IntSub, "IntSub", {
        {"BCB", {"X"}, {"1"}, {"X"}, {"    decf X,1,0"}},
        {"BCB", {"X"}, {"255"}, {"X"}, {"    incf X,1,0"}},
        {"BCB", {"X"}, {"0"}, {"X"}, {}},
        // W itself: a movlw would overwrite it, so the complement is added.
        {"BCA", {"WREG"}, {"5"}, {}, {"    addlw 251"}},
        {"BCA", {"WREG"}, {"1"}, {}, {"    decf WREG,0,0"}},
        {"CBB", {"3"}, {"X"}, {"Y"}, {"    movf X,0,0", "    sublw 3", "    movwf Y,0"}},
        {"WCW", {"V"}, {"512"}, {"V"}, {"    movlw 2", "    subwf VH,1,0"}},
        {"WCW", {"V"}, {"70000"}, {"V"}, {"    movlw 112", "    subwf V,1,0", "    movlw 17", "    subwfb VH,1,0"}},
        {"WCW", {"V"}, {"65535"}, {"V"}, {"    incf V,1,0", "    movlw 0", "    addwfc VH,1,0"}},
        {"BBW", {"X"}, {"Y"}, {"V"}, {"    movf Y,0,0", "    subwf X,0,0", "    movwf V,0", "    clrf VH,0",
                                      "    btfss STATUS,0,0", "    decf VH,1,0"}},
        {"BCD", {"X"}, {"256"}, {"Q"}, {"    movlw 0", "    addwf X,0,0", "    movwf Q,0", "    movlw 255",
                                        "    clrf QH,0", "    addwfc QH,1,0", "    movlw 255", "    clrf QHH,0",
                                        "    addwfc QHH,1,0", "    clrf QHHH,0", "    addwfc QHHH,1,0"}},
        {"BCD", {"X"}, {"0"}, {"Q"}, {"    clrf QHHH,0", "    clrf QHH,0", "    clrf QH,0", "    movff X,Q"}},
        {"TCW", {"P", 1}, {"5"}, {"V"}, {"    clrf WREG,0", "    btfsc P,1,0", "    movlw 1", "    addlw low(-5)",
                                         "    movwf V,0", "    movlw low(-(5) >> 8)", "    btfsc STATUS,0,0",
                                         "    addlw 1", "    movwf VH,0"}},
        // DHH and DHHH in one bank: a skip copies the borrow.
        {"WWD", {"V"}, {"U"}, {"Q"}, {"    movlb 1", "    movf U,0", "    subwf V,0,0", "    movwf Q,0",
                                      "    movf UH,0", "    subwfb VH,0,0", "    movwf QH,0", "    movlw 0",
                                      "    clrf QHH,0", "    subwfb QHH,1,0", "    clrf QHHH,0", "    btfsc QHH,7,0",
                                      "    decf QHHH,1,0"}},
        // In two banks: a branch over the decf, and the default bank after
        // its label; the first label of a pass is QM_S_LBL2.
        {"WWD", {"V"}, {"V"}, {"Z"}, {"    movf V,0,0", "    subwf V,0,0", "    movlb 1", "    movwf Z",
                                      "    movf VH,0,0", "    subwfb VH,0,0", "    movwf ZH", "    movlw 0",
                                      "    clrf ZHH", "    subwfb ZHH,1", "    movlb 2", "    clrf ZHHH",
                                      "    movlb 1", "    btfss ZHH,7", "NOP;[BRA#] QM_S_LBL2", "    movlb 2",
                                      "    decf ZHHH,1", "QM_S_LBL2", "    movlb 0"}},
        {"CCA", {"5"}, {"7"}, {}, {"    movlw 254"}},
    });
}

// In relative branch mode no bank is restored after the label.
TEST(IntegerSubtraction, BorrowLabelInRelativeBranchMode) {
    PrepareVariables();
    Driver.RelativeBranchMode = 1;
    IntSub({"BWD", {"X"}, {"V"}, {"Z"}});
    const TextList code = TakeCode();
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code.back(), "QM_S_LBL2");
}

TEST(IntegerBitwise, WritesTheLinesOfItsForms) {
    ExpectLines(IntAnd, "IntAnd", {
        {"BCB", {"X"}, {"255"}, {"X"}, {}},
        {"BCB", {"X"}, {"247"}, {"X"}, {"    bcf X,3,0"}},
        {"BCB", {"X"}, {"0"}, {"X"}, {"    movlw 0", "    andwf X,1,0"}},
        {"WCW", {"V"}, {"65535"}, {"V"}, {}},
        {"WCW", {"V"}, {"65407"}, {"V"}, {"    bcf V,7,0"}},
        {"WCW", {"V"}, {"32767"}, {"V"}, {"    bcf VH,7,0"}},
        {"WCW", {"V"}, {"65024"}, {"V"}, {"    movlw 0", "    andwf V,1,0", "    bcf VH,0,0"}},
        {"WCW", {"V"}, {"253"}, {"V"}, {"    bcf V,1,0", "    movlw 0", "    andwf VH,1,0"}},
        {"WCW", {"V"}, {"4660"}, {"V"}, {"    movlw 52", "    andwf V,1,0", "    movlw 18", "    andwf VH,1,0"}},
        {"WCW", {"V"}, {"255"}, {"U"}, {"    movff V,U", "    movf VH,0,0", "    andlw 0", "    movlb 1",
                                        "    movwf UH"}},
        {"BCT", {"X"}, {"4"}, {"Y", 6}, {"    bsf Y,6,0", "    btfss X,2,0", "    bcf Y,6,0"}},
        {"BCT", {"X"}, {"6"}, {"Y", 6}, {"    movlw 0", "    andwf X,0,0", "    btfsc STATUS,2,0", "    bcf Y,6,0",
                                         "    btfss STATUS,2,0", "    bsf Y,6,0"}},
        {"BBD", {"X"}, {"Y"}, {"Q"}, {"    movf X,0,0", "    andwf Y,0,0", "    clrf QHHH,0", "    clrf QHH,0",
                                      "    clrf QH,0", "    movwf Q,0"}},
        {"DDD", {"Q"}, {"E"}, {"Q"}, {"    movf E,0,0", "    andwf Q,1,0", "    movf EH,0,0", "    andwf QH,1,0",
                                      "    movf EHH,0,0", "    andwf QHH,1,0", "    movf EHHH,0,0",
                                      "    andwf QHHH,1,0"}},
        {"DDD", {"Q"}, {"E"}, {"E"}, {"    movf Q,0,0", "    andwf E,1,0", "    movf QH,0,0", "    andwf EH,1,0",
                                      "    movf QHH,0,0", "    andwf EHH,1,0", "    movf QHHH,0,0",
                                      "    andwf EHHH,1,0"}},
        // Not in place, the right operand is loaded first.
        {"DDD", {"Q"}, {"Q"}, {"Z"}, {"    movf Q,0,0", "    andwf Q,0,0", "    movlb 1", "    movwf Z",
                                      "    movf QH,0,0", "    andwf QH,0,0", "    movwf ZH", "    movf QHH,0,0",
                                      "    andwf QHH,0,0", "    movwf ZHH", "    movf QHHH,0,0", "    andwf QHHH,0,0",
                                      "    movlb 2", "    movwf ZHHH"}},
        {"WDA", {"V"}, {"Q"}, {}, {"    movf V,0,0", "    andwf Q,0,0"}},
        {"WBB", {"V"}, {"X"}, {"X"}, {"    movf V,0,0", "    andwf X,1,0"}},
        {"CCB", {"12"}, {"10"}, {"X"}, {"    movlw 8", "    movwf X,0"}},
    });
    ExpectLines(IntOr, "IntOr", {
        {"BCB", {"X"}, {"0"}, {"X"}, {}},
        {"BCB", {"X"}, {"8"}, {"X"}, {"    bsf X,3,0"}},
        {"BCB", {"X"}, {"9"}, {"X"}, {"    movlw 9", "    iorwf X,1,0"}},
        {"BCB", {"WREG"}, {"9"}, {"X"}, {"    iorlw 9", "    movwf X,0"}},
        {"WCW", {"V"}, {"256"}, {"V"}, {"    bsf VH,0,0"}},
        {"WCW", {"V"}, {"256"}, {"U"}, {"    movlw 0", "    iorwf V,0,0", "    movlb 1", "    movwf U", "    movlw 1",
                                        "    iorwf VH,0,0", "    movwf UH"}},
        {"CTT", {"3"}, {"P", 1}, {"X", 2}, {"    bsf X,2,0"}},
        {"WCT", {"V"}, {"3"}, {"X", 2}, {"    movf V,0,0", "    iorlw 3", "    bsf X,2,0", "    btfss WREG,0,0",
                                         "    bcf X,2,0"}},
        {"BWD", {"X"}, {"V"}, {"Q"}, {"    movf X,0,0", "    iorwf V,0,0", "    movwf Q,0", "    movff VH,QH",
                                      "    clrf QHH,0", "    clrf QHHH,0"}},
        {"CDD", {"0"}, {"Q"}, {"Q"}, {}},
        {"CDD", {"0"}, {"Q"}, {"E"}, {"    movlw 0", "    iorwf Q,0,0", "    movwf E,0", "    movff QH,EH",
                                      "    movff QHH,EHH", "    movff QHHH,EHHH"}},
        {"CCB", {"12"}, {"10"}, {"X"}, {"    movlw 14", "    movwf X,0"}},
    });
    ExpectLines(IntXor, "IntXor", {
        {"CDD", {"18"}, {"Q"}, {"E"}, {"    movlw 18", "    xorwf Q,0,0", "    movwf E,0", "    movff QH,EH",
                                       "    movff QHH,EHH", "    movff QHHH,EHHH"}},
        {"TCT", {"P", 3}, {"1"}, {"X", 0}, {"    clrf WREG,0", "    btfsc P,3,0", "    movlw 1", "    xorlw 1",
                                            "    btfsc STATUS,2,0", "    bcf X,0,0", "    btfss STATUS,2,0",
                                            "    bsf X,0,0"}},
        // One bank for all three bits: only D.Db changes.
        {"TTT", {"P", 1}, {"X", 2}, {"Y", 3}, {"    bcf Y,3,0", "    btfsc P,1,0", "    bsf Y,3,0", "    movlw 8",
                                               "    btfsc X,2,0", "    xorwf Y,1,0"}},
        // A port bit reads back the pin: the W form.
        {"TTT", {"P", 1}, {"X", 2}, {"PORTB", 3}, {"    clrf WREG,0", "    btfsc P,1,0", "    addlw 1",
                                                   "    btfsc X,2,0", "    xorlw 1", "    btfsc STATUS,2,0",
                                                   "    bcf PORTB,3,0", "    btfss STATUS,2,0", "    bsf PORTB,3,0"}},
        {"CCB", {"12"}, {"10"}, {"X"}, {"    movlw 6", "    movwf X,0"}},
    });
}

// Bits of three banked bytes, two of them in one bank: the direct form
// would switch banks between a skip and its instruction, so the W form is
// taken.
TEST(IntegerBitwise, XorOfBitsAcrossBanksTakesTheWForm) {
    PrepareVariables();
    DeclareAt(TypeByte, "G", 0x130);
    DeclareAt(TypeByte, "K", 0x131);
    DeclareAt(TypeByte, "M", 0x230);
    IntXor({"TTT", {"G", 1}, {"M", 2}, {"K", 3}});
    EXPECT_EQ(TakeCode(), (TextList{"    clrf WREG,0", "    movlb 1", "    btfsc G,1", "    addlw 1", "    movlb 2",
                                    "    btfsc M,2", "    xorlw 1", "    movlb 1", "    btfsc STATUS,2,0", "    bcf K,3",
                                    "    btfss STATUS,2,0", "    bsf K,3"}));
}

}  // namespace integer_generators_test
