// The signed generators line by line where the choice of lines matters:
// the sign-extension forms by bank, the label forms and their numbers, the
// constant shortcuts, the in-place word products, the conversions next to
// QM_SV5, the sign of a wider quotient, and the flags of the routines.
#include "asmout/asm_state.h"
#include "driver/driver_state.h"
#include "driver/symbols.h"
#include "expressions/integer_conventions.h"
#include "expressions/signed_maths.h"
#include "expressions/signed_support.h"
#include "library/routine_flags.h"
#include "statements/comparisons.h"
#include "statements/dispatch_table.h"
#include "support/codegen_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace signed_generators_test {

namespace {

// X, Y bytes, V a word and Q a dword in the access bank (XW a word over X
// and Y); M, N bytes and E a dword in bank 1; G a word in bank 2, H a word
// in bank 3.
void PrepareVariables() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 0x20);
    // XW lies over X and Y, so its low byte is X and its high byte is Y. Writing a result to XW
    // therefore destroys both byte operands, and the in-place addition case depends on this
    // overlap.
    DeclareAt(TypeWord, "XW", 0x20);
    DeclareAt(TypeByte, "Y", 0x21);
    DeclareAt(TypeWord, "V", 0x24);
    DeclareAt(TypeDword, "Q", 0x28);
    // M, N and E must stay in one bank and G and H in two others. The expected lines differ by
    // whether source and destination share a bank, so moving a variable to another bank changes
    // which shape is emitted.
    DeclareAt(TypeByte, "M", 0x120);
    DeclareAt(TypeByte, "N", 0x121);
    DeclareAt(TypeDword, "E", 0x150);
    DeclareAt(TypeWord, "G", 0x240);
    DeclareAt(TypeWord, "H", 0x340);
}

// The row of a signed opcode, run as the statement compiler runs it.
void RunOpcode(std::string_view word, const std::string& left, const std::string& right, const std::string& dest) {
    // The lookup result is used unchecked, so the word must be in the dispatch table with a
    // SignedRow handler. For a comparison, dest carries the jump label instead of a variable.
    RunSigned(*std::get<SignedRow>(FindStatementAction(word)->handler), left, right, dest);
}

struct LinesCase {
    const char* what;
    // The call is deferred because the variables it names are declared only when ExpectLines
    // reaches the case. Driver settings made inside it likewise take effect after the setup.
    std::function<void()> generate;
    TextList lines;
};

void ExpectLines(const std::vector<LinesCase>& cases) {
    for (const LinesCase& c : cases) {
        // A fresh setup for every case restarts the label counter, so each expected list can be
        // written as if its case ran alone, with 2 as the first number drawn.
        PrepareVariables();
        c.generate();
        EXPECT_EQ(TakeCode(), c.lines) << c.what;
        // Errors are compared as well, so a generator that emits the right lines but also reports
        // an error still fails.
        EXPECT_EQ(TakeErrors(), TextList{}) << c.what;
    }
}

}  // namespace

// Every row's widths are those its word names ("0808_16": two bytes into a
// word, CV a constant, no destination for a comparison): a row copied from
// its neighbour and half edited would compile another form.
TEST(SignedRows, WidthsAreThoseTheWordNames) {
    // Turns two characters into bytes: "16" gives (1 * 10 + 6) / 8 = 2, "08" gives 1 and "32"
    // gives 4. CV gives 0, the width the rows store for a constant.
    auto width = [](std::string_view field) {
        return field == "CV" ? 0 : ((field[0] - '0') * 10 + field[1] - '0') / 8;
    };
    for (std::span<const SignedOpcode> family :
         {SignedAdditionRows(), SignedSubtractionRows(), SignedMultiplicationRows(), SignedDivisionRows(),
          SignedComparisonRows()})
        for (const SignedOpcode& row : family) {
            // The form starts after the first underscore: ADD#SIGNED_0808_16 leaves "0808_16",
            // with the operands at 0 and 2 and the destination at 5, behind the second underscore.
            const std::string_view form = row.word.substr(row.word.find('_') + 1);
            EXPECT_EQ(row.form.left, width(form.substr(0, 2))) << row.word;
            EXPECT_EQ(row.form.right, width(form.substr(2, 2))) << row.word;
            // The length check is needed because a comparison such as LESS#SIGNED_08CV leaves only
            // four characters, and substr(5, 2) on those would throw std::out_of_range.
            EXPECT_EQ(row.form.dest, form.size() > 4 ? width(form.substr(5, 2)) : 0) << row.word;
            // Addresses are compared, not contents, so the dispatch table must point at this very
            // row; an equal copy or another row under the same word fails.
            EXPECT_EQ(std::get<SignedRow>(FindStatementAction(row.word)->handler), &row) << row.word;
        }
}

TEST(SignedSupport, LabelsCountFromTwoAndShareTheirCounter) {
    PrepareVariables();
    // The letter chooses only the prefix. The number comes from one counter that is raised before
    // it is used, so the four calls give 2, 3, 4 and 5 whichever function draws them.
    EXPECT_EQ(NewSignedLabel('A'), "QM_A_LBL2");
    EXPECT_EQ(DivNewLabel(), "QM_D_LBL2");
    EXPECT_EQ(NewSignedLabel('M'), "QM_M_LBL4");
    EXPECT_EQ(NewSignedLabel('S'), "QM_S_LBL5");
    // The counter holds the last number given out, not the next one.
    EXPECT_EQ(Asm.LabelCounter, 5);
}

// btfsc skips exactly one instruction, so the setf must follow it directly. With the two variables
// in different banks a movlb would have to stand between them and would be the one skipped. The
// fill value then travels in W, which movlb leaves alone: M = 0x80 loads 255 and GH becomes 0xFF,
// while M = 0x7F keeps the 0.
TEST(SignedSupport, SignExtensionBySkipOnlyWithinOneBank) {
    // Only the bytes above the source's width are written, so a caller has to copy the low byte or
    // word itself. In the dword forms the second fill tests the byte just filled, whose bit 7
    // already repeats the sign.
    ExpectLines({
        {"byte to word across banks, through W", [] { EmitSignExtend8To16("M", "G"); },
         {"    movlw 0", "    movlb 1", "    btfsc M,7", "    movlw 255", "    movlb 2", "    movwf GH"}},
        {"byte to word in one bank, by a skip", [] { EmitSignExtend8To16("M", "E"); },
         {"    movlb 1", "    clrf EH", "    btfsc M,7", "    setf EH"}},
        {"byte to dword: the upper word always through W", [] { EmitSignExtend8To32("X", "Q"); },
         {"    clrf QH,0", "    btfsc X,7,0", "    setf QH,0", "    movlw 0", "    btfsc QH,7,0", "    movlw 255",
          "    movwf QHH,0", "    movwf QHHH,0"}},
        {"word to dword", [] { EmitSignExtend16To32("V", "Q"); },
         {"    clrf QHH,0", "    btfsc VH,7,0", "    setf QHH,0", "    clrf QHHH,0", "    btfsc QHH,7,0",
          "    setf QHHH,0"}},
    });
}

// The sign fill stands between the low addition and addwfc, so it may use only instructions that
// keep the carry, as movlw, movlb, clrf, setf and the bit tests do. With X = -1 and the constant
// 300, 44 + 255 leaves 43 and a carry, then 1 + 255 + 1 leaves 1, which makes 1 * 256 + 43 = 299.
TEST(SignedAddSub, SignStepsByBankAndConstantShapes) {
    // In the branching case the label is reached with bank 2 selected when G is positive and bank
    // 3 when it is negative, so the bank is selected again after it. The XW case needs QM_SV6
    // because the sign of X is tested after the low sum is stored, and that store would already
    // have overwritten X. Subtracting 4608 can copy the low byte since 4608 is 18 * 256, which
    // leaves no borrow from below.
    ExpectLines({
        {"ADD#SIGNED_0808_16 G, X, H: the sign of G into HH by a branch, then the default bank",
         [] { RunOpcode("ADD#SIGNED_0808_16", "G", "X", "H"); },
         {"    movf X,0,0", "    movlb 2", "    addwf G,0", "    movlb 3", "    movwf H", "    movlw 0",
          "    btfsc X,7,0", "    movlw 255", "    clrf HH", "    movlb 2", "    btfss G,7", "NOP;[BRA#] QM_A_LBL2",
          "    movlb 3", "    setf HH", "QM_A_LBL2", "    movlb 0", "    movlb 3", "    addwfc HH,1"}},
        {"ADD#SIGNED_0808_16 M, N, E: one bank, no label",
         [] { RunOpcode("ADD#SIGNED_0808_16", "M", "N", "E"); },
         {"    movlb 1", "    movf N,0", "    addwf M,0", "    movwf E", "    movlw 0", "    btfsc N,7",
          "    movlw 255", "    clrf EH", "    btfsc M,7", "    setf EH", "    addwfc EH,1"}},
        {"ADD#SIGNED_08CV_32 X, 305419896, Q: the bytes 120, 86, 52, 18",
         [] { RunOpcode("ADD#SIGNED_08CV_32", "X", "305419896", "Q"); },
         {"    movlw 120", "    addwf X,0,0", "    movwf Q,0", "    movlw 86", "    clrf QH,0", "    btfsc X,7,0",
          "    setf QH,0", "    addwfc QH,1,0", "    movlw 52", "    clrf QHH,0", "    btfsc X,7,0", "    setf QHH,0",
          "    addwfc QHH,1,0", "    movlw 18", "    clrf QHHH,0", "    btfsc X,7,0", "    setf QHHH,0",
          "    addwfc QHHH,1,0"}},
        {"ADD#SIGNED_08CV_16 X, 200, V: 200 is added, as every other opcode reads it",
         [] { RunOpcode("ADD#SIGNED_08CV_16", "X", "200", "V"); },
         {"    movlw 200", "    addwf X,0,0", "    movwf V,0", "    movlw 0", "    clrf VH,0", "    btfsc X,7,0",
          "    setf VH,0", "    addwfc VH,1,0"}},
        {"ADD#SIGNED_08CV_16 X, 300, V: a value beyond a byte is added as a word",
         [] { RunOpcode("ADD#SIGNED_08CV_16", "X", "300", "V"); },
         {"    movlw 44", "    addwf X,0,0", "    movwf V,0", "    movlw 1", "    clrf VH,0", "    btfsc X,7,0",
          "    setf VH,0", "    addwfc VH,1,0"}},
        {"SUB#SIGNED_08CV_16 X, 256, V: -256 added",
         [] { RunOpcode("SUB#SIGNED_08CV_16", "X", "256", "V"); },
         {"    movlw 0", "    addwf X,0,0", "    movwf V,0", "    movlw 255", "    clrf VH,0", "    btfsc X,7,0",
          "    setf VH,0", "    addwfc VH,1,0"}},
        {"SUB#SIGNED_16CV_32 V, 4608, Q: the low byte copied, the borrow on into all four bytes",
         [] { RunOpcode("SUB#SIGNED_16CV_32", "V", "4608", "Q"); },
         {"    movff V,Q", "    movlw 18", "    subwf VH,0,0", "    movwf QH,0", "    movlw 0", "    clrf QHH,0",
          "    btfsc VH,7,0", "    setf QHH,0", "    subwfb QHH,1,0", "    clrf QHHH,0", "    btfsc QHH,7,0",
          "    decf QHHH,1,0"}},
        {"SUB#SIGNED_CV16_32 -1, V, Q: the complement",
         [] { RunOpcode("SUB#SIGNED_CV16_32", "-1", "V", "Q"); },
         {"    comf V,0,0", "    movwf Q,0", "    comf VH,0,0", "    movwf QH,0", "    clrf QHH,0",
          "    btfsc QH,7,0", "    setf QHH,0", "    clrf QHHH,0", "    btfsc QHH,7,0", "    setf QHHH,0"}},
        {"ADD#SIGNED_0808_16 X, Y, XW into the word over X: worked out in QM_SV6 first",
         [] { RunOpcode("ADD#SIGNED_0808_16", "X", "Y", "XW"); },
         {"    movf Y,0,0", "    addwf X,0,0", "    movwf QM_SV6,0", "    movlw 0", "    btfsc Y,7,0",
          "    movlw 255", "    clrf QM_SV6H,0", "    btfsc X,7,0", "    setf QM_SV6H,0", "    addwfc QM_SV6H,1,0",
          "    movff QM_SV6H,XWH", "    movff QM_SV6,XW"}},
    });
}

// mulwf multiplies unsigned, so a negative operand makes the upper byte too large by the other
// operand, which is then subtracted. X = -1 and Y = 2 give 255 * 2 = 510, bytes 1 and 254; X is
// negative, so 1 - 2 leaves 255, and 0xFFFE is -2. The first subtraction relies on W still holding
// X after the mulwf and the two movff.
TEST(SignedMultiplication, CorrectionsLabelsAndInPlaceWords) {
    // The order of the in-place product matters: the low byte of V is a factor until the end, so
    // it is overwritten last. For V = 258, VH becomes 1 * 44, then 44 + 2 = 46, and the low byte 2
    // * 44 = 88; 46 * 256 + 88 = 11864 is 258 * 300 modulo 65536. When doubling, the bcf before
    // each low-byte rlcf keeps an old carry from entering bit 0.
    ExpectLines({
        {"MULT#SIGNED_0808_16 X, Y, V: both labels drawn first",
         [] { RunOpcode("MULT#SIGNED_0808_16", "X", "Y", "V"); },
         {"    movf X,0,0", "    mulwf Y,0", "    movff PRODL,V", "    movff PRODH,VH", "    btfss Y,7,0",
          "NOP;[BRA#] QM_M_LBL2", "    subwf VH,1,0", "QM_M_LBL2", "    btfss X,7,0", "NOP;[BRA#] QM_M_LBL3",
          "    movf Y,0,0", "    subwf VH,1,0", "QM_M_LBL3"}},
        {"MULT#SIGNED_16CV_16 V, 4, G: doubled twice",
         [] { RunOpcode("MULT#SIGNED_16CV_16", "V", "4", "G"); },
         {"    bcf STATUS,0,0", "    rlcf V,0,0", "    movlb 2", "    movwf G", "    rlcf VH,0,0", "    movwf GH",
          "    bcf STATUS,0,0", "    rlcf G,1", "    rlcf GH,1"}},
        {"MULT#SIGNED_16CV_16 V, 300, V in place: every product of V before V changes",
         [] { RunOpcode("MULT#SIGNED_16CV_16", "V", "300", "V"); },
         {"    movf VH,0,0", "    mullw 44", "    movff PRODL,VH", "    movf V,0,0", "    addwf VH,1,0",
          "    movf V,0,0", "    mullw 44", "    movff PRODL,V", "    movf PRODH,0,0", "    addwf VH,1,0"}},
        {"MULT#SIGNED_16CV_32 G, 1, E: two sign fills by branches, each followed by the default bank",
         [] { RunOpcode("MULT#SIGNED_16CV_32", "G", "1", "E"); },
         {"    movlb 1", "    clrf EHHH", "    movlb 2", "    btfss GH,7", "NOP;[BRA#] QM_M_LBL2", "    movlb 1",
          "    setf EHHH", "QM_M_LBL2", "    movlb 0", "    movlb 1", "    clrf EHH", "    movlb 2", "    btfss GH,7",
          "NOP;[BRA#] QM_M_LBL3", "    movlb 1", "    setf EHH", "QM_M_LBL3", "    movlb 0", "    movff GH,EH",
          "    movff G,E"}},
    });
}

// An arithmetic shift rounds down while the division truncates toward zero, hence the 1 added to a
// negative dividend: -7 becomes -6 and shifts to -3, where -7 itself would give -4. The rlcf into
// W only puts the sign bit into the carry, from where the first rrcf takes it back into bit 7.
TEST(SignedDivision, ConstantShortcutsAndTheSignOfAWiderQuotient) {
    // A byte quotient can overflow only for -128 / -1 = 128, whose byte 0x80 looks negative. The
    // upper byte is therefore filled only if both the quotient and the sign flag have bit 7 set;
    // the flag alone would not do, as -1 / 3 is 0. Dividing by 3 stays within -42 to 42, so there
    // the quotient's bit 7 is enough.
    ExpectLines({
        {"DIV#SIGNED_32CV_32 Q, 1, E: only the copy", [] { RunOpcode("DIV#SIGNED_32CV_32", "Q", "1", "E"); },
         {"    movff QHHH,EHHH", "    movff QHH,EHH", "    movff QH,EH", "    movff Q,E"}},
        {"DIV#SIGNED_32CV_32 Q, 0, E: the routine", [] { RunOpcode("DIV#SIGNED_32CV_32", "Q", "0", "E"); },
         {"    movff QHHH,QM_SV0HHH", "    movff QHH,QM_SV0HH", "    movff QH,QM_SV0H", "    movff Q,QM_SV0",
          "    clrf QM_SV2HHH,0", "    clrf QM_SV2HH,0", "    clrf QM_SV2H,0", "    clrf QM_SV2,0",
          "NOP;#REQ#_CALL QM_SDVD32x32", "    movff QM_SV5HHH,EHHH", "    movff QM_SV5HH,EHH",
          "    movff QM_SV5H,EH", "    movff QM_SV5,E"}},
        {"DIV#SIGNED_32CV_32 Q, 2, E: a negative dividend raised by 1, then shifted arithmetically",
         [] { RunOpcode("DIV#SIGNED_32CV_32", "Q", "2", "E"); },
         {"    movff QHHH,EHHH", "    movff QHH,EHH", "    movff QH,EH", "    movff Q,E", "    movlb 1",
          "    btfss EHHH,7", "NOP;[BRA#] QM_D_LBL1", "    movlw 1", "    addwf E,1", "    movlw 0",
          "    addwfc EH,1", "    addwfc EHH,1", "    addwfc EHHH,1", "QM_D_LBL1", "    rlcf EHHH,0",
          "    rrcf EHHH,1", "    rrcf EHH,1", "    rrcf EH,1", "    rrcf E,1"}},
        {"DIV#SIGNED_0808_16 X, Y, V: the upper byte from the quotient's sign and the routine's sign flag",
         [] { RunOpcode("DIV#SIGNED_0808_16", "X", "Y", "V"); },
         {"    movff Y,PRODH", "    movf X,0,0", "NOP;#REQ#_CALL QM_DIV_S_8X8", "    andwf QM_SV0H,1,0",
          "    clrf VH,0", "    movwf V,0", "    clrf VH,0", "    btfsc QM_SV0H,7,0", "    setf VH,0"}},
        {"DIV#SIGNED_08CV_16 X, 3, V: no divisor -1, the quotient's own sign",
         [] { RunOpcode("DIV#SIGNED_08CV_16", "X", "3", "V"); },
         {"    movlw 3", "    movwf PRODH,0", "    movf X,0,0", "NOP;#REQ#_CALL QM_DIV_S_8X8", "    clrf VH,0",
          "    movwf V,0", "    clrf VH,0", "    btfsc V,7,0", "    setf VH,0"}},
        {"MOD#SIGNED_CV08_16 100, X, V: the byte divisor extended for the word routine",
         [] { RunOpcode("MOD#SIGNED_CV08_16", "100", "X", "V"); },
         {"    clrf QM_SV4H,0", "    movlw 100", "    movwf QM_SV4,0", "    movff X,QM_SV2", "    clrf QM_SV2H,0",
          "    btfsc X,7,0", "    setf QM_SV2H,0", "NOP;#REQ#_CALL QM_DIV_S_16X16", "    movff QM_SV1H,VH",
          "    movff QM_SV1,V"}},
    });
}

TEST(SignedConversions, NoCopyWhereASideIsQmSv5) {
    // QM_SV5 is where these routines take their operand, so naming it as source or destination
    // drops the copies on that side. In the word form the low byte of V is stored straight from W
    // after the call, so nothing that changes W may come between; movff does not use it.
    ExpectLines({
        {"SIGNEDTOREAL_32 QM_SV5, QM_SV5", [] { SignedToReal_32("QM_SV5", "QM_SV5"); },
         {"NOP;#REQ#_CALL QM_INT32_FLOAT"}},
        {"REALTOSIGNED_32 Q, QM_SV5", [] { RealToSigned_32("Q", "QM_SV5"); },
         {"    movff QHHH,QM_SV5HHH", "    movff QHH,QM_SV5HH", "    movff QH,QM_SV5H", "    movff Q,QM_SV5",
          "NOP;#REQ#_CALL QM_FLOAT_SIGN_32"}},
        {"REALTOSIGNED_16 Q, V", [] { RealToSigned_16("Q", "V"); },
         {"    movff QHHH,QM_SV5HHH", "    movff QHH,QM_SV5HH", "    movff QH,QM_SV5H", "    movff Q,QM_SV5",
          "NOP;#REQ#_CALL QM_FLOAT_SIGN_32", "    movff QM_SV5HH,VH", "    movwf V,0"}},
    });
}

// Constants are moved by one where that saves work: Q > 511 is Q >= 512, so the low byte need not
// be read, and V <= -257 is V < -256, a plain borrow test. Unsigned subtraction orders values
// correctly only within one sign, so a sign test comes first. For 300, or 1 * 256 + 44, VH above 1
// fails, VH below 1 jumps, and only VH equal to 1 compares the low byte with 44.
TEST(SignedComparisons, ShapesOfTheEdgeConstants) {
    // Flipping bit 7 maps signed order onto unsigned order: -3 becomes 125 and -2 becomes 126, so
    // 125 minus the flipped X borrows exactly when X is above -3. In LESSE of two variables, movf
    // and xorwf keep the carry of Y - X, and N ends as the xor of both signs and that carry. X =
    // 1, Y = -1 gives differing signs and a carry, so N is 0 and there is no jump.
    ExpectLines({
        {"GTR#SIGNED_32CV Q, 511: AH against 2 once the upper bytes are zero",
         [] { RunOpcode("GTR#SIGNED_32CV", "Q", "511", "LBL"); },
         {"    btfsc QHHH,7,0", "NOP;[BRA#] QMCPLBL2", "    movf QHH,0,0", "    iorwf QHHH,0,0",
          "NOP;#REQ#_BJUMP 0,STATUS,2,LBL", "    movlw 2", "    subwf QH,0,0", "NOP;#REQ#_BJUMP 1,STATUS,0,LBL",
          "QMCPLBL2", "    movlb 0"}},
        {"LESSE#SIGNED_16CV V, -257: V - (-256) from a negative V",
         [] { RunOpcode("LESSE#SIGNED_16CV", "V", "-257", "LBL"); },
         {"NOP;#REQ#_BJUMP 0,VH,7,QMCPLBL2", "    movlw 0", "    subwf V,0,0", "    movlw 255", "    subwfb VH,0,0",
          "NOP;#REQ#_BJUMP 0,STATUS,0,LBL", "QMCPLBL2", "    movlb 0"}},
        {"LESS#SIGNED_08CV X, -128: never holds, no line",
         [] { RunOpcode("LESS#SIGNED_08CV", "X", "-128", "LBL"); },
         {}},
        {"LESSE#SIGNED_16CV V, 300: past the local label when VH is above 1",
         [] { RunOpcode("LESSE#SIGNED_16CV", "V", "300", "LBL"); },
         {"NOP;#REQ#_BJUMP 1,VH,7,LBL", "    movf VH,0,0", "    sublw 1", "NOP;[BNC#] QMCPLBL2",
          "NOP;#REQ#_BJUMP 0,STATUS,2,LBL", "    movf V,0,0", "    sublw 44", "NOP;#REQ#_BJUMP 1,STATUS,0,LBL",
          "QMCPLBL2", "    movlb 0"}},
        {"GTRE#SIGNED_CV32 5, Q: a negative Q jumps, else Q at most 5 unsigned",
         [] { RunOpcode("GTRE#SIGNED_CV32", "5", "Q", "LBL"); },
         {"NOP;#REQ#_BJUMP 1,QHHH,7,LBL", "    movf QHHH,1,0", "NOP;[BNZ#] QMCPLBL2", "    movf QHH,0,0",
          "NOP;[BNZ#] QMCPLBL2", "    movf QH,0,0", "NOP;[BNZ#] QMCPLBL2", "    movlw 6", "    subwf Q,0,0",
          "NOP;#REQ#_BJUMP 0,STATUS,0,LBL", "QMCPLBL2", "    movlb 0"}},
        {"LESS#SIGNED_CV08 -3, X in relative branch mode: cpfslt",
         [] {
             // cpfslt skips the GOTO when X is below 254 unsigned. The sign test has already sent
             // the values from 0 up to the label, so only -2 and -1 still reach the GOTO.
             Driver.RelativeBranchMode = 1;
             RunOpcode("LESS#SIGNED_CV08", "-3", "X", "LBL");
         },
         {"NOP;#REQ#_BJUMP 0,X,7,LBL", "    movlw -2", "    cpfslt X", "NOP;#REQ#_GOTO LBL"}},
        {"LESS#SIGNED_CV08 -3, X: by the sign flipped",
         [] {
             // Set explicitly because the case before turned the mode on; the shape expected here
             // belongs to mode 0.
             Driver.RelativeBranchMode = 0;
             RunOpcode("LESS#SIGNED_CV08", "-3", "X", "LBL");
         },
         {"    movf X,0,0", "    xorlw 128", "    sublw 125", "NOP;#REQ#_BJUMP 0,STATUS,0,LBL"}},
        {"LESSE#SIGNED_0808 X, Y: N from Y - X corrected by the signs",
         [] { RunOpcode("LESSE#SIGNED_0808", "X", "Y", "LBL"); },
         {"    movf X,0,0", "    subwf Y,0,0", "    movf X,0,0", "    xorwf Y,0,0", "    btfsc STATUS,0,0",
          "    xorlw 128", "NOP;#REQ#_BJUMP 1,STATUS,4,LBL"}},
    });
}

// The flags must match exactly: a missing one fails, and so does an extra one. The 16 by 16 to 32
// product expects two routines flagged, for a variable as for the constant 1000.
TEST(SignedGenerators, SetTheFlagsOfTheirRoutines) {
    const struct {
        const char* what;
        std::function<void()> generate;
        std::vector<Routine> routines;
    } cases[] = {
        {"DIV#SIGNED_0808_08", [] { RunOpcode("DIV#SIGNED_0808_08", "X", "Y", "X"); }, {QM_DIV_S_8X8}},
        {"MOD#SIGNED_1616_16", [] { RunOpcode("MOD#SIGNED_1616_16", "V", "G", "V"); }, {QM_DIV_S_16X16}},
        {"DIV#SIGNED_1616_32", [] { RunOpcode("DIV#SIGNED_1616_32", "V", "G", "Q"); }, {QM_SDVD32x32}},
        {"MULT#SIGNED_1616_32", [] { RunOpcode("MULT#SIGNED_1616_32", "V", "G", "Q"); },
         {QM_SIGN_MULT16x16, QM_MULT32x32}},
        {"MULT#SIGNED_16CV_32 by 1000", [] { RunOpcode("MULT#SIGNED_16CV_32", "V", "1000", "Q"); },
         {QM_SIGN_MULT16x16, QM_MULT32x32}},
        {"SIGNEDTOREAL_08", [] { SignedToReal_08("X", "Q"); }, {QM_S8_FLOAT}},
        {"SIGNEDTOREAL_16", [] { SignedToReal_16("V", "Q"); }, {QM_S16_FLOAT}},
        {"SIGNEDTOREAL_32", [] { SignedToReal_32("E", "Q"); }, {QM_INT32_FLOAT}},
        {"REALTOSIGNED_08", [] { RealToSigned_08("Q", "X"); }, {QM_FLOAT_SIGN_32}},
    };
    for (const auto& c : cases) {
        PrepareVariables();
        // Cleared after the setup and just before the generator, so that only flags set by this
        // generator are counted.
        LibraryNeeded.fill(0);
        c.generate();
        std::vector<Routine> flagged;
        // Walking the array by index collects the flagged routines in ascending enum order.
        for (int r = 0; r < RoutineCount; ++r)
            if (LibraryNeeded[r]) flagged.push_back(static_cast<Routine>(r));
        std::vector<Routine> wanted = c.routines;
        // Sorted to match that order, which lets a case list its routines in any order.
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(flagged, wanted) << c.what;
    }
}

}  // namespace signed_generators_test
