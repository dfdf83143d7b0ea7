// Integer multiplication, division and modulus, line by line for the forms
// whose choice matters: the constant shortcuts (moves, rotates, swaps,
// masks, fewer partial products, counted loops and their labels), copies
// made before a destination overwrites its operand, the zero test of a
// constant dividend, folded constants, refused bit operands, and which
// routine each operation calls and flags.
#include "asmout/asm_state.h"
#include "driver/driver_state.h"
#include "library/routine_flags.h"
#include "support/integer_lines.h"

#include <algorithm>

namespace integer_multiply_divide_test {

TEST(IntegerMultiplication, WritesTheLinesOfItsForms) {
    ExpectLines(IntMul, "IntMul", {
        // K0 alone matters for a byte: 256 clears, 257 copies.
        {"BCB", {"X"}, {"256"}, {"X"}, {"    clrf X,0"}},
        {"BCB", {"Y"}, {"257"}, {"X"}, {"    movff Y,X"}},
        {"BCB", {"X"}, {"2"}, {"X"}, {"    bcf STATUS,0,0", "    rlcf X,1,0"}},
        {"CBB", {"7"}, {"Y"}, {"X"}, {"    movf Y,0,0", "    mullw 7", "    movff PRODL,X"}},
        // W still holds the byte: it is the partial product of K1 = 1.
        {"BCW", {"X"}, {"300"}, {"V"}, {"    movf X,0,0", "    mullw 44", "    movff PRODL,V", "    movff PRODH,VH",
                                        "    addwf VH,1,0"}},
        {"WCW", {"V"}, {"128"}, {"U"}, {"    rrcf VH,0,0", "    rrcf V,0,0", "    movlb 1", "    movwf UH",
                                        "    clrf U", "    rrcf U,1"}},
        {"WCW", {"V"}, {"4096"}, {"V"}, {"    swapf V,0,0", "    andlw 240", "    movwf VH,0", "    clrf V,0"}},
        // In place, the operand is copied before the product overwrites it.
        {"WCW", {"V"}, {"1000"}, {"V"}, {"    movff VH,QM_SV0H", "    movf V,0,0", "    movwf QM_SV0,0",
                                         "    mullw 232", "    movff PRODL,V", "    movff PRODH,VH",
                                         "    movf QM_SV0H,0,0", "    mullw 232", "    movf PRODL,0,0",
                                         "    addwf VH,1,0", "    movf QM_SV0,0,0", "    mullw 3",
                                         "    movf PRODL,0,0", "    addwf VH,1,0"}},
        {"WCW", {"U"}, {"1000"}, {"V"}, {"    movlb 1", "    movf U,0", "    mullw 232", "    movff PRODL,V",
                                         "    movff PRODH,VH", "    movf UH,0", "    mullw 232",
                                         "    movf PRODL,0,0", "    addwf VH,1,0", "    movf U,0", "    mullw 3",
                                         "    movf PRODL,0,0", "    addwf VH,1,0"}},
        {"WWW", {"V"}, {"V"}, {"V"}, {"    movf VH,0,0", "    movwf QM_SV0H,0", "    movf V,0,0", "    movwf QM_SV0,0",
                                      "    mulwf QM_SV0,0", "    movff PRODL,V", "    movff PRODH,VH",
                                      "    movf QM_SV0H,0,0", "    mulwf QM_SV0,0", "    movf PRODL,0,0",
                                      "    addwf VH,1,0", "    movf QM_SV0,0,0", "    mulwf QM_SV0H,0",
                                      "    movf PRODL,0,0", "    addwf VH,1,0"}},
        {"DCD", {"Q"}, {"65536"}, {"Q"}, {"    movff QH,QHHH", "    movff Q,QHH", "    clrf Q,0", "    clrf QH,0"}},
        {"TTT", {"P", 1}, {"P", 2}, {"X", 7}, {"    bcf STATUS,2,0", "    btfss P,1,0", "    bsf STATUS,2,0",
                                               "    btfss P,2,0", "    bsf STATUS,2,0", "    btfsc STATUS,2,0",
                                               "    bcf X,7,0", "    btfss STATUS,2,0", "    bsf X,7,0"}},
        {"CTW", {"258"}, {"P", 3}, {"V"}, {"    movlw 2", "    btfss P,3,0", "    clrf WREG,0", "    movwf V,0",
                                           "    movlw 1", "    btfss P,3,0", "    clrf WREG,0", "    movwf VH,0"}},
        // A constant over a dword into W is the constant's low byte times
        // the dword's.
        {"CDA", {"1000"}, {"Q"}, {}, {"    movf Q,0,0", "    mullw 232", "    movf PRODL,0,0"}},
        {"CWD", {"1"}, {"V"}, {"Q"}, {"    clrf QHHH,0", "    clrf QHH,0", "    movff VH,QH", "    movff V,Q"}},
        // 70000 * 70000 modulo 2^32.
        {"CCD", {"70000"}, {"70000"}, {"Q"}, {"    movlw 36", "    movwf QHHH,0", "    movlw 16", "    movwf QHH,0",
                                              "    movlw 17", "    movwf QH,0", "    clrf Q,0"}},
        {"CCT", {"2"}, {"3"}, {"X", 4}, {"    bcf X,4,0"}},  // bit 0 of 6, as at run time
    });
}

// Dword results that no inline shape serves call QM_MULT32x32, bit results
// of word products QM_MULT16x16; each sets only its own flag.
TEST(IntegerMultiplication, CallsTheRoutines) {
    PrepareVariables();
    IntMul({"BCD", {"X"}, {"16384"}, {"Q"}});
    EXPECT_EQ(TakeCode(), (TextList{"    clrf QM_SV0HHH,0", "    clrf QM_SV0HH,0", "    clrf QM_SV0H,0",
                                    "    movff X,QM_SV0", "    clrf QM_SV2HHH,0", "    clrf QM_SV2HH,0",
                                    "    movlw 64", "    movwf QM_SV2H,0", "    clrf QM_SV2,0",
                                    "NOP;#REQ#_CALL QM_MULT32x32", "    movff QM_SV0HHH,QHHH",
                                    "    movff QM_SV0HH,QHH", "    movff QM_SV0H,QH", "    movff QM_SV0,Q"}));
    EXPECT_EQ(LibraryNeeded[QM_MULT32x32], 1);
    EXPECT_EQ(LibraryNeeded[QM_MULT16x16], 0);

    PrepareVariables();
    IntMul({"WCT", {"V"}, {"3"}, {"X", 2}});
    EXPECT_EQ(TakeCode(), (TextList{"    movff VH,QM_SV5H", "    movff V,QM_SV5", "    clrf QM_SV1H,0",
                                    "    movlw 3", "    movwf QM_SV1,0", "NOP;#REQ#_CALL QM_MULT16x16",
                                    "    bsf X,2,0", "    btfss WREG,0,0", "    bcf X,2,0"}));
    EXPECT_EQ(LibraryNeeded[QM_MULT16x16], 1);
    EXPECT_EQ(LibraryNeeded[QM_MULT32x32], 0);

    // A byte times a dword into a dword calls the routine; a dword times a
    // byte uses four hardware products.
    PrepareVariables();
    IntMul({"BDD", {"X"}, {"Q"}, {"Q"}});
    EXPECT_EQ(LibraryNeeded[QM_MULT32x32], 1);
    PrepareVariables();
    IntMul({"DBD", {"Q"}, {"X"}, {"Q"}});
    EXPECT_EQ(LibraryNeeded[QM_MULT32x32], 0);
    EXPECT_EQ(TakeErrors(), TextList{});
}

TEST(IntegerDivision, WritesTheLinesOfItsForms) {
    ExpectLines(IntDiv, "IntDiv", {
        {"BCB", {"Y"}, {"32"}, {"X"}, {"    swapf Y,0,0", "    andlw 15", "    movwf X,0", "    bcf STATUS,0,0",
                                       "    rrcf X,1,0"}},
        // Rotated left through the carry: the mask keeps the top bits.
        {"BCB", {"X"}, {"64"}, {"X"}, {"    rlcf X,1,0", "    rlcf X,1,0", "    rlcf X,1,0", "    movlw 3",
                                       "    andwf X,1,0"}},
        {"BCA", {"X"}, {"65536"}, {}, {"    clrf WREG,0"}},
        {"WCW", {"V"}, {"32768"}, {"V"}, {"    rlcf VH,0,0", "    rlcf V,1,0", "    movlw 1", "    andwf V,1,0",
                                          "    clrf VH,0"}},
        {"WCW", {"V"}, {"32768"}, {"U"}, {"    rlcf VH,0,0", "    movlb 1", "    rlcf U,1", "    movlw 1",
                                          "    andwf U,1", "    clrf UH"}},
        {"WCW", {"V"}, {"8"}, {"U"}, {"    movf V,0,0", "    movlb 1", "    movwf U", "    movf VH,0,0",
                                      "    movwf UH", "    movlw 3", "    movwf QM_SV0,0", "QM_D_LBL1",
                                      "    bcf STATUS,0,0", "    rrcf UH,1", "    rrcf U,1", "    decf QM_SV0,1,0",
                                      "NOP;[BNZ#] QM_D_LBL1"}},
        {"WCW", {"V"}, {"64"}, {"V"}, {"    movlw 6", "    movwf QM_SV0,0", "QM_D_LBL1", "    bcf STATUS,0,0",
                                       "    rrcf VH,1,0", "    rrcf V,1,0", "    decfsz QM_SV0,1,0",
                                       "NOP;[GOTO#] QM_D_LBL1"}},
        // Each round ends in S's bank: SH's bank is selected again at the top.
        {"WCW", {"S"}, {"16"}, {"S"}, {"    movlw 4", "    movwf QM_SV0,0", "QM_D_LBL1", "    movlb 2",
                                       "    bcf STATUS,0,0", "    rrcf SH,1", "    movlb 1", "    rrcf S,1",
                                       "    decf QM_SV0,1,0", "NOP;[BNZ#] QM_D_LBL1"}},
        {"WCB", {"V"}, {"4"}, {"X"}, {"    rrcf VH,0,0", "    movwf QM_SV0,0", "    rrcf V,0,0", "    movwf X,0",
                                      "    rrcf QM_SV0,1,0", "    rrcf X,1,0"}},
        {"DCW", {"Q"}, {"512"}, {"V"}, {"    movf QH,0,0", "    movwf V,0", "    movf QHH,0,0", "    movwf VH,0",
                                        "    movf QHHH,0,0", "    rrcf WREG,1,0", "    rrcf VH,1,0",
                                        "    rrcf V,1,0"}},
        {"DCD", {"Q"}, {"4"}, {"Q"}, {"    rrcf QHHH,1,0", "    rrcf QHH,1,0", "    rrcf QH,1,0", "    rrcf Q,1,0",
                                      "    rrcf QHHH,1,0", "    rrcf QHH,1,0", "    rrcf QH,1,0", "    rrcf Q,1,0",
                                      "    movlw 63", "    andwf QHHH,1,0"}},
        // A constant dividend 0 gives 0 without a call; 7 / 0 folds to 7.
        {"CBB", {"0"}, {"Y"}, {"X"}, {"    clrf X,0"}},
        {"CCB", {"7"}, {"0"}, {"X"}, {"    movlw 7", "    movwf X,0"}},
        {"WBB", {"V"}, {"Y"}, {"X"}, {"    movff VH,QM_SV0H", "    movff V,QM_SV0", "    clrf QM_SV1H,0",
                                      "    movff Y,QM_SV1", "NOP;#REQ#_CALL QM_DVD16x16", "    movwf X,0"}},
        {"DBA", {"Q"}, {"Y"}, {}, {"    movff QHHH,QM_SV0HHH", "    movff QHH,QM_SV0HH", "    movff QH,QM_SV0H",
                                   "    movff Q,QM_SV0", "    clrf QM_SV2HHH,0", "    clrf QM_SV2HH,0",
                                   "    clrf QM_SV2H,0", "    movff Y,QM_SV2", "NOP;#REQ#_CALL QM_DIV_U_32X32",
                                   "    movf QM_SV5,0,0"}},
    });
}

TEST(IntegerModulus, WritesTheLinesOfItsForms) {
    ExpectLines(IntMod, "IntMod", {
        {"BCB", {"X"}, {"8"}, {"X"}, {"    movlw 7", "    andwf X,1,0"}},
        {"BCB", {"X"}, {"8"}, {"Y"}, {"    movlw 7", "    andwf X,0,0", "    movwf Y,0"}},
        {"WCB", {"V"}, {"32"}, {"X"}, {"    movlw 31", "    andwf V,0,0", "    movwf X,0"}},
        {"WCW", {"V"}, {"4096"}, {"U"}, {"    movff V,U", "    movlw 15", "    andwf VH,0,0", "    movlb 1",
                                         "    movwf UH"}},
        {"WCW", {"V"}, {"256"}, {"V"}, {"    clrf VH,0"}},
        {"WCA", {"V"}, {"2"}, {}, {"    movf V,0,0", "    andlw 1"}},
        {"WCA", {"V"}, {"1"}, {}, {"    clrf WREG,0"}},
        {"CCB", {"7"}, {"0"}, {"X"}, {"    clrf X,0"}},
        // A word modulo a bit into W divides by the bit's value.
        {"WTA", {"V"}, {"P", 5}, {}, {"    movff VH,QM_SV0H", "    movff V,QM_SV0", "    clrf WREG,0",
                                      "    btfsc P,5,0", "    movlw 1", "    clrf QM_SV1H,0", "    movwf QM_SV1,0",
                                      "NOP;#REQ#_CALL QM_DVD16x16", "    movf QM_SV2,0,0"}},
    });
}

// Two loops in a row number their labels one after the other; a division
// by another constant takes no label number.
TEST(IntegerDivision, LoopLabelsCountFromOne) {
    PrepareVariables();
    Asm.LabelCounter = 1;
    IntDiv({"WCW", {"V"}, {"8"}, {"V"}});
    IntDiv({"WCW", {"V"}, {"3"}, {"V"}});
    IntDiv({"WCB", {"V"}, {"16"}, {"X"}});
    const TextList code = TakeCode();
    EXPECT_NE(std::find(code.begin(), code.end(), "QM_D_LBL1"), code.end());
    EXPECT_NE(std::find(code.begin(), code.end(), "QM_D_LBL2"), code.end());
    EXPECT_EQ(Asm.LabelCounter, 3);
}

// Which routine each operation requests: a constant beyond 16 bits and a
// dword divisor take the 32-bit routine, whatever the result.
TEST(IntegerDivision, RequestsTheRoutineOfItsWidth) {
    struct Case {
        Generator generator;
        const char* code;
        OperationOperand left, right, dest;
        Routine routine;
    };
    const Case cases[] = {
        {IntDiv, "WCW", {"V"}, {"3"}, {"U"}, QM_DVD16x16},
        {IntDiv, "WCW", {"V"}, {"70000"}, {"U"}, QM_DIV_U_32X32},
        {IntDiv, "CBB", {"70000"}, {"X"}, {"Y"}, QM_DIV_U_32X32},
        {IntDiv, "WDW", {"V"}, {"Q"}, {"U"}, QM_DIV_U_32X32},
        {IntDiv, "WTD", {"V"}, {"P", 1}, {"Q"}, QM_DIV_U_32X32},
        {IntMod, "WCW", {"V"}, {"65537"}, {"U"}, QM_DIV_U_32X32},
        {IntMod, "BDB", {"X"}, {"Q"}, {"Y"}, QM_DIV_U_32X32},
        {IntMod, "DCD", {"Q"}, {"8"}, {"Q"}, QM_DIV_U_32X32},
        {IntMod, "WCB", {"V"}, {"256"}, {"X"}, QM_DVD16x16},
    };
    for (const Case& c : cases) {
        PrepareVariables();
        c.generator({c.code, c.left, c.right, c.dest});
        EXPECT_EQ(LibraryNeeded[c.routine], 1) << c.code << " " << c.right.text;
        EXPECT_EQ(LibraryNeeded[QM_DVD16x16] + LibraryNeeded[QM_DIV_U_32X32], 1) << c.code;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.code;
    }
}

// Bit operands that the 16-bit routine path does not take are refused, and
// nothing is written for them.
TEST(IntegerDivision, RefusesBitOperandsAtSixteenBits) {
    for (const char* code : {"BTA", "CTB", "TTT", "WTW"}) {
        PrepareVariables();
        IntDiv({code, {code[0] == 'C' ? "5" : "V", 1}, {"P", 2}, {"X", 3}});
        EXPECT_EQ(TakeCode(), TextList{}) << code;
        EXPECT_EQ(TakeErrors(), TextList{"Unsupported DIVIDE"}) << code;
    }
    for (const char* code : {"TBA", "TCW", "BTB", "CTT", "WTB", "WTW"}) {
        PrepareVariables();
        IntMod({code, {code[0] == 'C' ? "5" : "V", 1}, {code[1] == 'C' ? "3" : "P", 2}, {"X", 3}});
        EXPECT_EQ(TakeCode(), TextList{}) << code;
        EXPECT_EQ(TakeErrors(), TextList{"Unsupported MODULUS"}) << code;
    }
}

}  // namespace integer_multiply_divide_test
