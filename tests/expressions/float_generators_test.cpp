// The float generator families line by line where the order of loads, the
// routines requested and the shortcuts matter: which operand is converted
// first, what each result kind stores, folded constants (no code but the
// bytes, no routine), the integer road, the exponent shortcuts, and the
// float results of // & | ^ << >>.
#include "driver/symbols.h"
#include "expressions/generators.h"
#include "library/routine_flags.h"
#include "support/codegen_fixture.h"
#include "support/float_lines.h"

#include <gtest/gtest.h>

namespace float_generators_test {

namespace {

// F, G floats and B a byte in the access bank; V a word, Q a dword; T a
// byte of bits; H a float in bank 1 whose high bytes lie in bank 2.
void PrepareVariables() {
    PrepareCodegen(4);
    DeclareAt(TypeFloat, "F", 0x20);
    DeclareAt(TypeFloat, "G", 0x24);
    DeclareAt(TypeByte, "B", 0x28);
    DeclareAt(TypeWord, "V", 0x2A);
    DeclareAt(TypeDword, "Q", 0x2C);
    DeclareAt(TypeByte, "T", 0x30);
    DeclareAt(TypeFloat, "H", 0x1FE);
}

struct LinesCase {
    Generator family;
    const char* code;
    OperationOperand left, right, dest;
    TextList lines;
    std::vector<Routine> flags;  // every LibraryNeeded flag set afterwards
};

std::vector<Routine> FlagsSet() {
    std::vector<Routine> set;
    for (int r = 0; r < RoutineCount; ++r)
        if (LibraryNeeded[r]) set.push_back(static_cast<Routine>(r));
    return set;
}

// Each case's lines and flags, and no error.
template <size_t N>
void ExpectCases(const LinesCase (&cases)[N]) {
    for (const LinesCase& c : cases) {
        PrepareVariables();
        c.family({c.code, c.left, c.right, c.dest});
        EXPECT_EQ(TakeCode(), c.lines) << c.code << " " << c.left.text << ", " << c.right.text;
        EXPECT_EQ(FlagsSet(), c.flags) << c.code << " " << c.left.text << ", " << c.right.text;
        EXPECT_EQ(TakeErrors(), TextList{});
    }
}

// Past exponent 255 a product is the routine's overflow result: the
// overflow bit, the sign kept, the mantissa cleared (by movff, which needs
// no bank), exponent 255 in W for the store.
TextList OverflowLines(const std::string& d) {
    return {"    bsf QM_SV7,1,0",          "    movff " + d + "H,WREG",   "    andlw 128",
            "    movff WREG," + d + "H",   "    movlw 0",                 "    movff WREG," + d + "HH",
            "    movff WREG," + d + "HHH", "    movlw 255"};
}

}  // namespace

TEST(FloatGenerators, WriteTheLinesOfTheirShapes) {
    const LinesCase cases[] = {
        // Byte + float into a byte: the byte converted into QM_SV5, the float
        // into QM_SV6, the sum truncated, its low byte stored.
        {FloatAdd, "BFB", {"B"}, {"F"}, {"B"},
         Join({{"    movf B,0,0", Call("QM_U8_FLOAT")}, FloatCopy("F", "QM_SV6"),
               {Call("QM_FLOAT_ADDITION"), Call("QM_FLOAT_SIGN_32"), "    movwf B,0"}}),
         {QM_FLOAT_ADDITION, QM_FLOAT_SIGN_32, QM_U8_FLOAT}},
        // Float + byte: the mirrored code, the same lines.
        {FloatAdd, "FBB", {"F"}, {"B"}, {"B"},
         Join({{"    movf B,0,0", Call("QM_U8_FLOAT")}, FloatCopy("F", "QM_SV6"),
               {Call("QM_FLOAT_ADDITION"), Call("QM_FLOAT_SIGN_32"), "    movwf B,0"}}),
         {QM_FLOAT_ADDITION, QM_FLOAT_SIGN_32, QM_U8_FLOAT}},
        // Float - word: the word converted and moved to QM_SV6 before the
        // float is loaded into QM_SV5.
        {FloatSub, "FWF", {"F"}, {"V"}, {"G"},
         Join({{"    movff V,QM_SV5", "    movff VH,QM_SV5H", Call("QM_U16_FLOAT")}, FloatCopy("QM_SV5", "QM_SV6"),
               FloatCopy("F", "QM_SV5"), {Call("QM_FLOAT_SUBTRACTION")}, FloatCopy("QM_SV5", "G")}),
         {QM_FLOAT_SUBTRACTION, QM_U16_FLOAT}},
        // Constant - dword and constant + dword into a float: the dword
        // converted unsigned.
        {FloatSub, "CDF", {"1.5"}, {"Q"}, {"F"},
         Join({FloatCopy("Q", "QM_SV5"), {Call("QM_U32_FLOAT")}, FloatCopy("QM_SV5", "QM_SV6"),
               {"    clrf QM_SV5HHH,0", "    clrf QM_SV5HH,0", "    movlw 64", "    movwf QM_SV5H,0", "    movlw 127",
                "    movwf QM_SV5,0", Call("QM_FLOAT_SUBTRACTION")},
               FloatCopy("QM_SV5", "F")}),
         {QM_FLOAT_SUBTRACTION, QM_U32_FLOAT}},
        {FloatAdd, "CDF", {"1.5"}, {"Q"}, {"F"},
         Join({FloatCopy("Q", "QM_SV5"),
               {Call("QM_U32_FLOAT"), "    clrf QM_SV6HHH,0", "    clrf QM_SV6HH,0", "    movlw 64",
                "    movwf QM_SV6H,0", "    movlw 127", "    movwf QM_SV6,0", Call("QM_FLOAT_ADDITION")},
               FloatCopy("QM_SV5", "F")}),
         {QM_FLOAT_ADDITION, QM_U32_FLOAT}},
        // Results in W, a word and a bit.
        {FloatMul, "FFA", {"F"}, {"G"}, {},
         Join({FloatCopy("F", "QM_SV5"), FloatCopy("G", "QM_SV6"), {Call("QM_FLOAT_MULTIPLY"), Call("QM_FLOAT_SIGN_32")}}),
         {QM_FLOAT_MULTIPLY, QM_FLOAT_SIGN_32}},
        {FloatDiv, "FFW", {"F"}, {"G"}, {"V"},
         Join({FloatCopy("F", "QM_SV5"), FloatCopy("G", "QM_SV6"),
               {Call("QM_FLOAT_DIVIDE"), Call("QM_FLOAT_SIGN_32"), "    movff QM_SV5HH,VH", "    movwf V,0"}}),
         {QM_FLOAT_DIVIDE, QM_FLOAT_SIGN_32}},
        {FloatSub, "FTT", {"F"}, {"T", 3}, {"T", 5},
         Join({{"    clrf WREG,0", "    btfsc T,3,0", "    movlw 1", Call("QM_U8_FLOAT")}, FloatCopy("QM_SV5", "QM_SV6"),
               FloatCopy("F", "QM_SV5"),
               {Call("QM_FLOAT_SUBTRACTION"), Call("QM_FLOAT_SIGN_32"), "    bsf T,5,0", "    btfss WREG,0,0",
                "    bcf T,5,0"}}),
         {QM_FLOAT_SUBTRACTION, QM_FLOAT_SIGN_32, QM_U8_FLOAT}},
        // An operand that is the accumulator itself is not copied.
        {FloatSub, "FFF", {"QM_SV5"}, {"QM_SV6"}, {"QM_SV5"}, {Call("QM_FLOAT_SUBTRACTION")},
         {QM_FLOAT_SUBTRACTION}},
        // Two constants: only the folded value's bytes, no routine.
        {FloatAdd, "CCF", {"1.5"}, {"2.25"}, {"F"},
         {"    clrf FHHH,0", "    clrf FHH,0", "    movlw 112", "    movwf FH,0", "    movlw 128", "    movwf F,0"},
         {}},
        {FloatDiv, "CCF", {"7"}, {"0"}, {"F"},
         {"    clrf FHHH,0", "    clrf FHH,0", "    movlw 96", "    movwf FH,0", "    movlw 129", "    movwf F,0"},
         {}},
        // Two bits into a float: the integer sum left in W for QM_U8_FLOAT.
        {FloatAdd, "TTF", {"T", 1}, {"T", 2}, {"F"},
         Join({{"    clrf WREG,0", "    btfsc T,1,0", "    addlw 1", "    btfsc T,2,0", "    addlw 1",
                Call("QM_U8_FLOAT")},
               FloatCopy("QM_SV5", "F")}),
         {QM_U8_FLOAT}},
        // Division converts each integer into its accumulator, the right first.
        {FloatDiv, "BTF", {"B"}, {"T", 4}, {"F"},
         Join({{"    clrf WREG,0", "    btfsc T,4,0", "    movlw 1", "    movwf QM_SV5,0", Call("QM_U8_FLOAT")},
               FloatCopy("QM_SV5", "QM_SV6"), {"    movf B,0,0", Call("QM_U8_FLOAT")}, {Call("QM_FLOAT_DIVIDE")},
               FloatCopy("QM_SV5", "F")}),
         {QM_FLOAT_DIVIDE, QM_U8_FLOAT}},
    };
    ExpectCases(cases);
}

// A float times or divided by a power of two: the exponent byte alone
// changes, with no routine and no flag; other constants call the routine.
TEST(FloatGenerators, ExponentShortcuts) {
    const LinesCase cases[] = {
        {FloatMul, "CFF", {"1.0"}, {"F"}, {"G"}, FloatCopy("F", "G"), {}},
        {FloatMul, "FCF", {"F"}, {"1"}, {"F"}, {}, {}},
        {FloatMul, "CFF", {"2.0"}, {"F"}, {"G"},
         Join({{"    movff FHHH,GHHH", "    movff FHH,GHH", "    movff FH,GH", "    movf F,0,0", "NOP;[BZ#] QM_F_LBL2",
                "    addlw 1", "NOP;[BNC#] QM_F_LBL2"},
               OverflowLines("G"), {"QM_F_LBL2", "    movwf G,0"}}),
         {}},
        {FloatMul, "FCF", {"H"}, {"1024"}, {"H"},
         Join({{"    movlb 1", "    movf H,0", "NOP;[BZ#] QM_F_LBL2", "    addlw 10", "NOP;[BNC#] QM_F_LBL2"},
               OverflowLines("H"), {"QM_F_LBL2", "    movwf H"}}),
         {}},
        {FloatMul, "CFF", {"0.0"}, {"F"}, {"G"},
         Join({{"    clrf QM_SV5HHH,0", "    clrf QM_SV5HH,0", "    clrf QM_SV5H,0", "    clrf QM_SV5,0"},
               FloatCopy("F", "QM_SV6"), {Call("QM_FLOAT_MULTIPLY")}, FloatCopy("QM_SV5", "G")}),
         {QM_FLOAT_MULTIPLY}},
        {FloatMul, "CFF", {"0.25"}, {"F"}, {"F"},
         {"    movf F,0,0", "NOP;[BZ#] $ + 12", "    addlw 254", "NOP;[BNC#] $ + 4",
          "NOP;[BNZ#] $ + 6", "    bsf QM_SV7,2,0", "    movlw 0", "    movwf F,0"},
         {}},
        {FloatDiv, "FCF", {"F"}, {"0"}, {"G"}, {"    clrf GHHH,0", "    clrf GHH,0", "    clrf GH,0", "    clrf G,0"}, {}},
        {FloatDiv, "FCF", {"F"}, {"2"}, {"F"},
         {"    movf F,0,0", "NOP;[BZ#] $ + 12", "    addlw 255", "NOP;[BNC#] $ + 4",
          "NOP;[BNZ#] $ + 6", "    bsf QM_SV7,2,0", "    movlw 0", "    movwf F,0"},
         {}},
        {FloatDiv, "FCF", {"F"}, {"2.0"}, {"G"},
         Join({{"    movff FHHH,GHHH", "    movff FHH,GHH", "    movff FH,GH"},
               {"    movf F,0,0", "NOP;[BZ#] $ + 12", "    addlw 255", "NOP;[BNC#] $ + 4", "NOP;[BNZ#] $ + 6",
                "    bsf QM_SV7,2,0", "    movlw 0", "    movwf G,0"}}),
         {}},
        {FloatDiv, "FCF", {"F"}, {"4194304"}, {"G"},
         Join({{"    movff FHHH,GHHH", "    movff FHH,GHH", "    movff FH,GH"},
               {"    movf F,0,0", "NOP;[BZ#] $ + 12", "    addlw 234", "NOP;[BNC#] $ + 4", "NOP;[BNZ#] $ + 6",
                "    bsf QM_SV7,2,0", "    movlw 0", "    movwf G,0"}}),
         {}},
        {FloatDiv, "FCF", {"F"}, {"0.5"}, {"F"},
         Join({{"    movf F,0,0", "NOP;[BZ#] QM_F_LBL2", "    addlw 1", "NOP;[BNC#] QM_F_LBL2"}, OverflowLines("F"),
               {"QM_F_LBL2", "    movwf F,0"}}),
         {}},
        {FloatDiv, "FCF", {"F"}, {"-2"}, {"G"},
         Join({{"    clrf QM_SV6HHH,0", "    clrf QM_SV6HH,0", "    movlw 128", "    movwf QM_SV6H,0",
                "    movwf QM_SV6,0"},
               FloatCopy("F", "QM_SV5"), {Call("QM_FLOAT_DIVIDE")}, FloatCopy("QM_SV5", "G")}),
         {QM_FLOAT_DIVIDE}},
        {FloatDiv, "FCF", {"F"}, {"8388608"}, {"F"},
         Join({{"    clrf QM_SV6HHH,0", "    clrf QM_SV6HH,0", "    clrf QM_SV6H,0", "    movlw 150",
                "    movwf QM_SV6,0"},
               FloatCopy("F", "QM_SV5"), {Call("QM_FLOAT_DIVIDE")}, FloatCopy("QM_SV5", "F")}),
         {QM_FLOAT_DIVIDE}},
    };
    ExpectCases(cases);
}

// The flags are set in pass 3 too, where no line is written.
TEST(FloatGenerators, RequestRoutinesInPassThree) {
    PrepareCodegen(3);
    DeclareAt(TypeFloat, "F", 0x20);
    DeclareAt(TypeWord, "V", 0x2A);
    FloatSub({"WFB", {"V"}, {"F"}, {"V"}});
    EXPECT_EQ(TakeCode(), TextList{});
    EXPECT_EQ(FlagsSet(), (std::vector<Routine>{QM_FLOAT_SUBTRACTION, QM_FLOAT_SIGN_32, QM_U16_FLOAT}));
}

// Two constants whose sum, product or quotient leaves the float range are
// reported, as a literal out of range would be, never folded to infinity.
TEST(FloatGenerators, AFoldedValueOutOfRangeIsReported) {
    const struct {
        Generator family;
        const char *left, *right;
    } cases[] = {{FloatAdd, "3.0E38", "3.0E38"}, {FloatSub, "-3.0E38", "3.0E38"},
                 {FloatMul, "1.0E30", "1.0E30"}, {FloatDiv, "1.0E30", "1.0E-30"}};
    for (const auto& c : cases) {
        PrepareVariables();
        c.family({"CCF", {c.left}, {c.right}, {"F"}});
        const TextList errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << c.left << ", " << c.right;
        EXPECT_TRUE(errors[0].starts_with("Floating point number out of range: ")) << errors[0];
        EXPECT_EQ(TakeCode(), (TextList{"    clrf FHHH,0", "    clrf FHH,0", "    clrf FH,0", "    clrf F,0"}));
    }
}

// // & | ^ << >> into a float: the integer family's value in QM_SV5 at 16
// or 32 bits, converted unsigned, then stored.
// Two constants are folded by the integer family and still converted at
// run time; a constant dividend stays on the left; & takes its member of
// the exchanged code. A bit cannot be the dividend or the shifted value.
TEST(FloatGenerators, FloatResultsOfIntegerOperators) {
    const LinesCase cases[] = {
        {FloatOr, "CCF", {"7"}, {"8"}, {"F"},
         Join({{"    clrf QM_SV5HHH,0", "    clrf QM_SV5HH,0", "    clrf QM_SV5H,0", "    movlw 15", "    movwf QM_SV5,0",
                Call("QM_U32_FLOAT")},
               FloatCopy("QM_SV5", "F")}),
         {QM_U32_FLOAT}},
        {FloatXor, "WCF", {"V"}, {"0"}, {"F"},
         Join({{"    movlw 0", "    xorwf V,0,0", "    movwf QM_SV5,0", "    movlw 0", "    xorwf VH,0,0",
                "    movwf QM_SV5H,0", Call("QM_U16_FLOAT")},
               FloatCopy("QM_SV5", "F")}),
         {QM_U16_FLOAT}},
        {FloatMod, "CBF", {"100"}, {"B"}, {"F"},
         Join({{"    clrf QM_SV0H,0", "    movlw 100", "    movwf QM_SV0,0", "    clrf QM_SV1H,0", "    movff B,QM_SV1",
                Call("QM_DVD16x16"), "    movff QM_SV2H,QM_SV5H", "    movff QM_SV2,QM_SV5", Call("QM_U16_FLOAT")},
               FloatCopy("QM_SV5", "F")}),
         {QM_DVD16x16, QM_U16_FLOAT}},
        {FloatAnd, "TBF", {"T", 3}, {"B"}, {"F"},
         Join({{"    movf B,0,0", "    andlw 1", "    btfss T,3,0", "    clrf WREG,0", "    clrf QM_SV5H,0",
                "    movwf QM_SV5,0", Call("QM_U16_FLOAT")},
               FloatCopy("QM_SV5", "F")}),
         {QM_U16_FLOAT}},
        {FloatShr, "WCF", {"V"}, {"8"}, {"F"},
         Join({{"    movf VH,0,0", "    movwf QM_SV5,0", "    clrf QM_SV5H,0", Call("QM_U16_FLOAT")},
               FloatCopy("QM_SV5", "F")}),
         {QM_U16_FLOAT}},
        {FloatOr, "BDF", {"B"}, {"Q"}, {"H"},
         Join({{"    movf B,0,0", "    iorwf Q,0,0", "    movwf QM_SV5,0", "    movff QH,QM_SV5H", "    movff QHH,QM_SV5HH",
                "    movff QHHH,QM_SV5HHH", Call("QM_U32_FLOAT")},
               FloatCopy("QM_SV5", "H")}),
         {QM_U32_FLOAT}},
    };
    ExpectCases(cases);
    const struct {
        Generator family;
        const char* code;
        const char* error;
    } refused[] = {{FloatMod, "TBF", "Unsupported MODULUS"},
                   {FloatShl, "TWF", "Unsupported SHIFT"},
                   {FloatShr, "TCF", "Unsupported SHIFT"}};
    for (const auto& r : refused) {
        PrepareVariables();
        r.family({r.code, {"T", 1}, {"B"}, {"F"}});
        EXPECT_EQ(TakeErrors(), TextList{r.error}) << r.code;
        EXPECT_EQ(TakeCode(), TextList{}) << r.code;
        EXPECT_EQ(FlagsSet(), std::vector<Routine>{}) << r.code;
    }
}

}  // namespace float_generators_test
