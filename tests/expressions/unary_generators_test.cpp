// The unary negate and complement generators line by line where the form
// matters: constants through W or the constant loads, in-place forms, the
// borrow chains, the byte negated into a word in one bank and across two,
// a byte negated into a float, and a bit complemented into a bit.
#include "driver/symbols.h"
#include "expressions/unary_generators.h"
#include "support/codegen_fixture.h"

#include <gtest/gtest.h>

namespace unary_generators_test {

namespace {

// X, Y bytes, V a word and Q a dword in the access bank; U a word in bank
// 1; S a word whose low byte lies in bank 1 and high byte in bank 2; K a
// byte in bank 1.
void PrepareVariables() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 0x20);
    DeclareAt(TypeByte, "Y", 0x21);
    DeclareAt(TypeWord, "V", 0x22);
    DeclareAt(TypeDword, "Q", 0x24);
    DeclareAt(TypeWord, "U", 0x120);
    DeclareAt(TypeWord, "S", 0x1FF);
    DeclareAt(TypeByte, "K", 0x150);
}

struct LinesCase {
    UnaryGenerator* generator;
    const char* what;
    std::string source;
    uint8_t sourceBit;
    std::string target;
    uint8_t targetBit;
    TextList lines;
};

}  // namespace

TEST(UnaryGenerators, WriteTheLinesOfTheirForms) {
    const LinesCase cases[] = {
        {Compl_CB, "b = ~5", "5", 0, "X", 0, {"    movlw 250", "    movwf X,0"}},
        {Compl_CW, "w = ~5", "5", 0, "V", 0, {"    setf VH,0", "    movlw 250", "    movwf V,0"}},
        {Neg_CB, "b = -5", "5", 0, "X", 0, {"    movlw 251", "    movwf X,0"}},
        {Neg_CB, "b = -0: through W all the same", "0", 0, "X", 0, {"    movlw 0", "    movwf X,0"}},
        {Neg_CT, "an odd constant sets the bit", "3", 0, "K", 6, {"    movlb 1", "    bsf K,6"}},
        {Compl_CT, "an odd constant clears it", "3", 0, "K", 6, {"    movlb 1", "    bcf K,6"}},
        {Neg_BB, "x = -x", "X", 0, "X", 0, {"    negf X"}},
        {Neg_BB, "x = -x in bank 1", "K", 0, "K", 0, {"    movlb 1", "    negf K"}},
        {Neg_BB, "y = -x", "X", 0, "Y", 0, {"    comf X,0,0", "    addlw 1", "    movwf Y,0"}},
        {Compl_BB, "x = ~x", "X", 0, "X", 0, {"    comf X,1,0"}},
        {Neg_WW, "w = -w: the borrow chain in place", "U", 0, "U", 0,
         {"    bsf STATUS,0,0", "    movlw 0", "    movlb 1", "    subfwb U,1", "    subfwb UH,1"}},
        {Neg_WW, "w = -v", "V", 0, "U", 0,
         {"    movf V,0,0", "    sublw 0", "    movlb 1", "    movwf U", "    movlw 0", "    subfwb VH,0,0",
          "    movwf UH"}},
        // Into a wider target the upper bytes are all ones unless the
        // source is 0 (-200 is 0xFFFFFF38, not 56): the borrow of the
        // negation, tested in STATUS, so the word's bytes may lie in any
        // banks.
        {Neg_BD, "d = -b: the borrow widens", "X", 0, "Q", 0,
         {"    movf X,0,0", "    sublw 0", "    movwf Q,0", "    movlw 0", "    btfss STATUS,0,0", "    movlw 255",
          "    movwf QH,0", "    movwf QHH,0", "    movwf QHHH,0"}},
        {Neg_BW, "w = -b, one bank", "X", 0, "U", 0,
         {"    movf X,0,0", "    sublw 0", "    movlb 1", "    movwf U", "    movlw 0", "    btfss STATUS,0,0",
          "    movlw 255", "    movwf UH"}},
        {Neg_BW, "w = -b, two banks", "X", 0, "S", 0,
         {"    movf X,0,0", "    sublw 0", "    movlb 1", "    movwf S", "    movlw 0", "    btfss STATUS,0,0",
          "    movlw 255", "    movlb 2", "    movwf SH"}},
        // Into a FLOAT: the unsigned value converted, its sign turned unless
        // it is zero.
        {Neg_BF, "f = -b", "X", 0, "QM_SV5", 0,
         {"    movf X,0,0", "NOP;#REQ#_CALL QM_U8_FLOAT", "    movf QM_SV5,0,0", "    btfss STATUS,2,0",
          "    btg QM_SV5H,7,0"}},
        {Compl_TT, "t2 = ~t1", "X", 3, "K", 1,
         {"    clrf WREG,0", "    btfss X,3,0", "    addlw 1", "    movlb 1", "    btfsc STATUS,2,0", "    bcf K,1",
          "    btfss STATUS,2,0", "    bsf K,1"}},
        {Neg_TD, "d = -t", "K", 2, "Q", 0,
         {"    clrf WREG,0", "    movlb 1", "    btfsc K,2", "    movlw 255", "    movwf Q,0", "    movwf QH,0",
          "    movwf QHH,0", "    movwf QHHH,0"}},
        {Compl_TW, "w = ~t", "X", 0, "V", 0,
         {"    movlw 255", "    btfsc X,0,0", "    movlw 254", "    movwf V,0", "    movlw 255", "    movwf VH,0"}},
    };
    for (const LinesCase& c : cases) {
        PrepareVariables();
        c.generator(c.source, c.sourceBit, c.target, c.targetBit);
        EXPECT_EQ(TakeCode(), c.lines) << c.what;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.what;
    }
}

}  // namespace unary_generators_test
