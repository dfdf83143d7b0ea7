// The expression parser: the operand records and type code it hands to the
// dispatcher, where it leaves the scan position, and the expressions it
// refuses because one operation per statement could not compute them.
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/expression_state.h"
#include "expressions/parser.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace parser_test {

namespace {

// `X = <right side>` in pass 3 (no lines), the scan position on the right
// side. A, B, C are bytes, WD a word, FL a float, FLAGS.3 a bit.
void CompileRightSide(const std::string& rightSide, uint8_t targetType = TypeByte) {
    PrepareCodegen(3);
    DeclareAt(TypeByte, "A", 0x20);
    DeclareAt(TypeByte, "B", 0x21);
    DeclareAt(TypeByte, "C", 0x22);
    DeclareAt(TypeByte, "X", 0x23);
    DeclareAt(TypeWord, "WD", 0x24);
    DeclareAt(TypeFloat, "FL", 0x28);
    DeclareAt(TypeByte, "FLAGS", 0x2C);
    LoadProgramLines({"X = " + rightSide});
    Line.LinePos = 4;
    Expr.ExprTypeCode.clear();
    CompileExpression(targetType, "X", 0);
}

}  // namespace

TEST(ExpressionParser, OneOperationAndItsRecords) {
    const struct {
        const char* rightSide;
        const char* code;
        int32_t op;
        const char* left;
        const char* right;
    } cases[] = {
        {"A + B", "BBB", 0, "A", "B"},
        {"A - 5", "BCB", 1, "A", "5"},
        {"A * 5", "BCB", 4, "A", "5"},
        {"A / 3", "BCB", 2, "A", "3"},
        {"A // 3", "BCB", 3, "A", "3"},
        {"A << 2", "BCB", 10, "A", "2"},
        {"A >> B", "BBB", 11, "A", "B"},
        {"A & ~5", "BCB", 7, "A", "250"},   // ~5 folded in the byte result's width
        {"A - -5", "BCB", 1, "A", "251"},   // -5 folded in the byte result's width
        {"- 5 + A", "CBB", 0, "251", "A"},  // a blank after the sign
        {"A & ~ 5", "BCB", 7, "A", "250"},
        {"A - 1.5E-3", "BCB", 1, "A", "1.5E-3"},  // a real literal read whole
        {"$FF | A", "CBB", 8, "255", "A"},
        {"%101 ^ A", "CBB", 9, "5", "A"},
        {"\"a\" + A", "CBB", 0, "97", "A"},  // the character as written
        {"WD + FLAGS.3", "WTB", 0, "WD", "FLAGS"},
        {"(A + B)", "BBB", 0, "A", "B"},
        {"(A) + B", "BBB", 0, "A", "B"},
        {"1.5 + FL", "CFB", 0, "1.5", "FL"},
        {"-1.5 + FL", "CFB", 0, "-1.5", "FL"},
    };
    for (const auto& c : cases) {
        CompileRightSide(c.rightSide);
        EXPECT_EQ(Expr.ExprTypeCode, c.code) << c.rightSide;
        EXPECT_EQ(Expr.ExprOperator, c.op) << c.rightSide;
        EXPECT_EQ(Expr.ExprLeft.Text, c.left) << c.rightSide;
        EXPECT_EQ(Expr.ExprRight.Text, c.right) << c.rightSide;
        EXPECT_EQ(Line.LinePos, Line.LineLen) << c.rightSide;
    }
    CompileRightSide("WD + FLAGS.3");
    EXPECT_EQ(Expr.ExprRight.BitNumber, 3);
    CompileRightSide("A + B", TypeWord);
    EXPECT_EQ(Expr.ExprTypeCode, "BBW");
}

// A lone comparison sign ends the expression; the scan stays on it.
TEST(ExpressionParser, StopsAtAComparison) {
    CompileRightSide("A + B < C");
    EXPECT_EQ(Expr.ExprTypeCode, "BBB");
    EXPECT_EQ(Line.At(Line.LinePos), '<');
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

TEST(ExpressionParser, ReadingErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"A ** B", "Value Expected"},
        {"(A + B", "Syntax error"},
        {"~1.5 + FL", "Cannot complement a FLOAT"},
        {"A + NOPE", "' NOPE ' not found"},
    };
    for (const auto& [rightSide, message] : cases) {
        CompileRightSide(rightSide);
        const TextList errors = TakeErrors();
        ASSERT_FALSE(errors.empty()) << rightSide;
        EXPECT_EQ(errors.front(), message) << rightSide;
    }
}

// Every operation writes the target and none passes its result on, so a
// second operator, or a sign on a variable, would give a wrong value: the
// expression is refused and nothing is dispatched.
TEST(ExpressionParser, RefusesWhatOneOperationCannotCompute) {
    const std::pair<const char*, const char*> cases[] = {
        {"A + B + C", "Only one operator is allowed in an expression"},
        {"A * (B + C)", "Only one operator is allowed in an expression"},
        {"A + B * C", "Only one operator is allowed in an expression"},
        {"(A + B) << 1", "Only one operator is allowed in an expression"},
        {"-A + B", "Only a literal can be negated or complemented in an expression"},
        {"A + ~B", "Only a literal can be negated or complemented in an expression"},
        {"-(A) + B", "Only a literal can be negated or complemented in an expression"},
    };
    for (const auto& [rightSide, message] : cases) {
        CompileRightSide(rightSide);
        EXPECT_EQ(TakeErrors(), TextList{message}) << rightSide;
        EXPECT_EQ(Expr.ExprTypeCode, "") << rightSide;  // nothing dispatched
    }
}

// A label has no type letter: it is refused, not taken for a variable.
TEST(ExpressionParser, KindsWithoutALetterAreRefused) {
    const std::pair<int32_t, const char*> letters[] = {
        {TypeByte, "B"},     {TypeWord, "W"},       {TypeDword, "D"},      {TypeBit, "T"},
        {TypeIntConst, "C"}, {TypeResultInW, "A"},  {TypeNegConst, "S"},   {TypeComplConst, "N"},
        {TypeFloat, "F"},    {TypeArray, "Z"},      {TypeLabel, ""},       {TypeString, ""},
        {0x100 + TypeWord, "W"},  // the low 8 bits count
    };
    for (const auto& [kind, letter] : letters) EXPECT_EQ(KindLetter(kind), letter) << kind;

    CompileRightSide("A + B", TypeString);
    EXPECT_EQ(TakeErrors(), TextList{"Unrecognised, or Unsupported Expression type"});
}

}  // namespace parser_test
