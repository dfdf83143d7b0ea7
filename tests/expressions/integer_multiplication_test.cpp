// Integer multiplication, line by line for the forms whose choice matters:
// constant shortcuts (moves, rotates, fewer partial products), copies made
// before a destination overwrites its operand, the routine calls and their
// flags, and folded constants.
#include "driver/driver_state.h"
#include "driver/symbols.h"
#include "expressions/generators.h"
#include "library/routine_flags.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// X, Y bytes and P.b bits in the access bank; V a word and Q a dword in the
// access bank; U a word in bank 1.
void PrepareVariables() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 0x20);
    DeclareAt(TypeByte, "Y", 0x21);
    DeclareAt(TypeByte, "P", 0x22);
    DeclareAt(TypeWord, "V", 0x24);
    DeclareAt(TypeDword, "Q", 0x28);
    DeclareAt(TypeWord, "U", 0x120);
}

struct LinesCase {
    const char* code;
    OperationOperand left, right, dest;
    TextList lines;
};

}  // namespace

TEST(IntegerMultiplication, WritesTheLinesOfItsForms) {
    const LinesCase cases[] = {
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
        {"CCT", {"2"}, {"3"}, {"X", 4}, {"    bsf X,4,0"}},
    };
    for (const LinesCase& c : cases) {
        PrepareVariables();
        IntMul({c.code, c.left, c.right, c.dest});
        EXPECT_EQ(TakeCode(), c.lines) << c.code << " " << c.left.text << ", " << c.right.text;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.code;
    }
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
