// The binary-operation dispatcher: negated and complemented literals folded
// in the width of the result, the accepted codes, and the generator
// family or error of every operator slot.
#include "driver/driver_state.h"
#include "driver/symbols.h"
#include "expressions/dispatcher.h"
#include "expressions/expression_state.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace dispatcher_test {

namespace {

// An operation as the parser leaves it, in pass 3; B, W, D and F name
// variables of those kinds and T a byte holding the bit.
void Dispatch(const std::string& code, const std::string& left, const std::string& right, int32_t op = 0) {
    PrepareCodegen(3);
    DeclareAt(TypeByte, "B", 0x20);
    DeclareAt(TypeWord, "W", 0x22);
    DeclareAt(TypeDword, "D", 0x24);
    DeclareAt(TypeFloat, "F", 0x28);
    DeclareAt(TypeByte, "T", 0x2C);
    Expr.ExprTypeCode = code;
    Expr.ExprLeftLetter = code.substr(0, 1);
    Expr.ExprRightLetter = code.substr(1, 1);
    Expr.ExprResultLetter = code.substr(2, 1);
    Expr.ExprLeft.Text = left;
    Expr.ExprRight.Text = right;
    Expr.ExprResult.Text = code[2] == 'A' ? "" : std::string(1, code[2]);
    Expr.ExprOperator = op;
    DispatchOperation();
}

}  // namespace

TEST(Dispatcher, FoldsNegatedAndComplementedLiterals) {
    const struct {
        const char* code;
        const char* left;
        const char* right;
        const char* folded;
        const char* newLeft;
        const char* newRight;
    } cases[] = {
        // In the result's width, whatever the other operand: a byte plus -5
        // into a word adds 65531 (not 251), a word minus -1 into a dword
        // subtracts 0xFFFFFFFF (not 65535).
        {"SWW", "5", "W", "CWW", "65531", "W"},
        {"BSW", "B", "5", "BCW", "B", "65531"},
        {"WSD", "W", "1", "WCD", "W", "-1"},
        {"SDD", "5", "D", "CDD", "-5", "D"},
        {"DSB", "D", "5", "DCB", "D", "251"},
        {"BSB", "B", "5", "BCB", "B", "251"},
        {"TST", "T", "5", "TCT", "T", "251"},
        {"BSA", "B", "5", "BCA", "B", "251"},
        {"SCW", "5", "300", "CCW", "65531", "300"},
        {"SCW", "70000", "5", "CCW", "61072", "5"},
        {"SCB", "0", "5", "CCB", "0", "5"},
        {"WSW", "W", "0", "WCW", "W", "0"},
        {"BNB", "B", "5", "BCB", "B", "250"},
        {"BNW", "B", "1", "BCW", "B", "65534"},
        {"NWW", "5", "W", "CWW", "65530", "W"},
        {"NDD", "5", "D", "CDD", "-6", "D"},
        {"NCW", "5", "7", "CCW", "65530", "7"},
        {"SNB", "5", "3", "CCB", "251", "252"},
        // Two negated or two complemented literals are both folded.
        {"SSW", "5", "5", "CCW", "65531", "65531"},
        {"NND", "1", "2", "CCD", "-2", "-3"},
        {"SSF", "5", "5", "CCF", "-5", "-5"},
        // Into a FLOAT, or beside one, the number itself.
        {"BSF", "B", "5", "BCF", "B", "-5"},
        {"SBF", "3000000000", "B", "CBF", "-3000000000", "B"},
        {"BNF", "B", "5", "BCF", "B", "4294967290"},
        {"FSB", "F", "5", "FCB", "F", "-5"},
        {"NFW", "0", "F", "CFW", "4294967295", "F"},
    };
    for (const auto& c : cases) {
        Dispatch(c.code, c.left, c.right);
        EXPECT_EQ(Expr.ExprTypeCode, c.folded) << c.code;
        EXPECT_EQ(Expr.ExprLeft.Text, c.newLeft) << c.code;
        EXPECT_EQ(Expr.ExprRight.Text, c.newRight) << c.code;
        // The parser's letters stay as they were.
        EXPECT_EQ(Expr.ExprLeftLetter, std::string(1, c.code[0])) << c.code;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.code;
    }
    Dispatch("FSF", "F", "5");
    EXPECT_EQ(Expr.ExprTypeCode, "FCF");
    EXPECT_EQ(Expr.ExprRight.Text, "-5");
}

TEST(Dispatcher, RefusesCodesOutsideTheTable) {
    for (const char* code : {"BBC", "ABB", "ZBB", "BZB", "BB", "BBZ"}) {
        Dispatch(code, "B", "B");
        EXPECT_EQ(TakeErrors(), TextList{"Unrecognised, or Unsupported Expression type"}) << code;
    }
    for (int32_t op : {5, 6, 12, -1}) {
        Dispatch("BBB", "B", "B", op);
        EXPECT_EQ(TakeErrors(), TextList{}) << op;
    }
}

TEST(Dispatcher, AcceptsTheCodesOfSixLetters) {
    const std::string operands = "BCTWDF", results = "ABTWDF";
    int accepted = 0;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            for (char c = 'A'; c <= 'Z'; ++c) {
                const bool expected = operands.find(a) != std::string::npos &&
                                      operands.find(b) != std::string::npos && results.find(c) != std::string::npos;
                EXPECT_EQ(IsAcceptedCode({a, b, c}), expected) << a << b << c;
                accepted += IsAcceptedCode({a, b, c});
            }
    EXPECT_EQ(accepted, 216);
}

// The slot rule: integer codes reach the integer families; codes with an F
// operand the float families, or errors for the operators floats lack; codes
// with an F result only reach every float family, but '&' from a byte or a
// constant is refused.
TEST(Dispatcher, SlotsByCodeGroupAndOperator) {
    const struct {
        int32_t op;
        const char* code;
        Generator generator;
        int errorCode;
        const char* errorText;
    } cases[] = {
        {0, "WCW", IntAdd, 0, ""},     {1, "CBA", IntSub, 0, ""},    {2, "DDD", IntDiv, 0, ""},
        {3, "WWW", IntMod, 0, ""},     {4, "TTT", IntMul, 0, ""},    {7, "BBA", IntAnd, 0, ""},
        {8, "CCD", IntOr, 0, ""},      {9, "TWB", IntXor, 0, ""},    {10, "BBB", IntShl, 0, ""},
        {11, "DCW", IntShr, 0, ""},    {0, "BFB", FloatAdd, 0, ""},  {1, "FFF", FloatSub, 0, ""},
        {2, "FCA", FloatDiv, 0, ""},   {4, "TFT", FloatMul, 0, ""},  {3, "BFB", nullptr, 52, ""},
        {3, "TFA", nullptr, 52, ""},   {7, "BFB", nullptr, 9, "BITWISE AND"},
        {8, "BFB", nullptr, 9, "BITWISE OR"},  {9, "FBB", nullptr, 9, "BITWISE XOR"},
        {10, "BFB", nullptr, 55, ""},  {11, "FFF", nullptr, 56, ""}, {0, "BBF", FloatAdd, 0, ""},
        {3, "BBF", FloatMod, 0, ""},   {7, "BBF", nullptr, 9, "BITWISE AND"},
        {7, "CBF", nullptr, 9, "BITWISE AND"}, {7, "TBF", FloatAnd, 0, ""}, {7, "WBF", FloatAnd, 0, ""},
        {7, "DBF", FloatAnd, 0, ""},   {8, "BBF", FloatOr, 0, ""},   {9, "BBF", FloatXor, 0, ""},
        {10, "BBF", FloatShl, 0, ""},  {11, "BBF", FloatShr, 0, ""}, {5, "BBB", nullptr, 0, ""},
        {6, "FFF", nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        const DispatchSlot slot = SlotFor(c.op, c.code);
        EXPECT_EQ(slot.generator, c.generator) << c.op << " " << c.code;
        EXPECT_EQ(slot.errorCode, c.errorCode) << c.op << " " << c.code;
        EXPECT_STREQ(slot.errorText, c.errorText) << c.op << " " << c.code;
    }
}

// An error slot reports through the error table; code 9's line names the
// operation a FLOAT cannot take part in.
TEST(Dispatcher, ErrorSlotsReport) {
    Dispatch("BFB", "B", "F", 3);
    EXPECT_EQ(TakeErrors(), TextList{"Unsupported MODULUS"});
    Dispatch("BFB", "B", "F", 10);
    EXPECT_EQ(TakeErrors(), TextList{"Unsupported SHIFT"});
    Dispatch("BBF", "B", "B", 7);
    EXPECT_EQ(Driver.ErrorList, TextList{"Error at Line [1]\t*** Not supported with a FLOAT: BITWISE AND! ***"});
}

// WREG as an integer operand is stored first into QM_SV4, except for the
// shapes that read it before W changes.
TEST(Dispatcher, WregOperandsOfIntegerCodes) {
    const struct {
        const char* code;
        const char* left;
        const char* right;
        int32_t op;
        TextList lines;
    } cases[] = {
        {"BCA", "WREG", "5", 1, {"    addlw 251"}},
        {"BCA", "WREG", "5", 7, {"    andlw 5"}},
        {"BCA", "WREG", "5", 0, {"    movwf QM_SV4,0", "    movlw 5", "    addwf QM_SV4,0,0"}},
        {"BBA", "B", "WREG", 9, {"    movwf QM_SV4,0", "    movf B,0,0", "    xorwf QM_SV4,0,0"}},
        {"BBA", "WREG", "WREG", 0, {"    movwf QM_SV4,0", "    movf QM_SV4,0,0", "    addwf QM_SV4,0,0"}},
        {"CBA", "3", "WREG", 10,
         {"    movwf PRODH,0", "    movlw 3", "    movwf PRODL,0", "    movf PRODH,0,0", "NOP;[BZ#] $ + 10",
          "    bcf STATUS,0,0", "    rlcf PRODL,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 6", "    movf PRODL,0,0"}},
        {"CBA", "300", "WREG", 11,
         {"    movwf QM_SV4,0", "    movlw 1", "    movwf PRODLH,0", "    movlw 44", "    movwf PRODL,0",
          "    movf QM_SV4,0,0", "NOP;[BZ#] QMR_LBL3", "QMR_LBL2", "    bcf STATUS,0,0", "    rrcf PRODH,1,0",
          "    rrcf PRODL,1,0", "    decfsz WREG,1,0", "NOP;[BRA#] QMR_LBL2", "QMR_LBL3", "    movf PRODL,0,0"}},
    };
    for (const auto& c : cases) {
        PrepareCodegen(4);
        DeclareAt(TypeByte, "B", 0x20);
        DeclareAt(TypeByte, "PRODLH", 0xFF4);
        Expr.ExprTypeCode = c.code;
        Expr.ExprLeftLetter = std::string(1, c.code[0]);
        Expr.ExprRightLetter = std::string(1, c.code[1]);
        Expr.ExprLeft.Text = c.left;
        Expr.ExprRight.Text = c.right;
        Expr.ExprOperator = c.op;
        DispatchOperation();
        EXPECT_EQ(TakeCode(), c.lines) << c.code << " " << c.op;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.code;
    }
}

// A floating-point literal reaches an integer generator as its value
// truncated toward zero, never as its leading digits; one beyond 32 bits is
// an error at its line and nothing is compiled. A float operation keeps it.
TEST(Dispatcher, RealLiteralsInIntegerOperations) {
    const struct {
        const char* code;
        const char* right;
        int32_t op;
        TextList lines;
        const char* error;
    } cases[] = {
        {"BCB", "1.5E2", 4, {"    movf B,0,0", "    mullw 150", "    movff PRODL,B"}, ""},
        {"BCB", "2.9", 0, {"    movlw 2", "    addwf B,1,0"}, ""},
        {"BCB", "-1.5", 0, {"    decf B,1,0"}, ""},
        {"BCB", "1.5E10", 4, {}, "Number out of range: 1.5E10"},
    };
    for (const auto& c : cases) {
        PrepareCodegen(4);
        DeclareAt(TypeByte, "B", 0x20);
        Expr.ExprTypeCode = c.code;
        Expr.ExprLeftLetter = "B";
        Expr.ExprRightLetter = "C";
        Expr.ExprResultLetter = "B";
        Expr.ExprLeft.Text = "B";
        Expr.ExprRight.Text = c.right;
        Expr.ExprResult.Text = "B";
        Expr.ExprOperator = c.op;
        DispatchOperation();
        EXPECT_EQ(TakeCode(), c.lines) << c.right;
        EXPECT_EQ(TakeErrors(), *c.error ? TextList{c.error} : TextList{}) << c.right;
    }
}

}  // namespace dispatcher_test
