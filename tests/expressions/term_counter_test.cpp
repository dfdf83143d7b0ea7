// The term counter and the character reader it shares with the constant
// evaluator: the counts of right sides, the scan position put back, and the
// values the number reader gives.
#include "driver/driver_state.h"
#include "driver/labels.h"
#include "driver/literals.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/expression_reader.h"
#include "expressions/expression_state.h"
#include "expressions/term_counter.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace term_counter_test {

namespace {

// A line `X = <right side>` with the scan position on the right side.
void PrepareRightSide(const std::string& rightSide) {
    PrepareCodegen(3);
    DeclareAt(TypeByte, "A", 0x20);
    DeclareAt(TypeByte, "B", 0x21);
    DeclareAt(TypeByte, "C", 0x22);
    LoadProgramLines({"X = " + rightSide});
    Line.LinePos = 4;
}

}  // namespace

TEST(TermCounter, CountsOnePlusTheBinaryOperators) {
    const std::pair<const char*, int32_t> cases[] = {
        {"A", 1},
        {"(A)", 1},
        {"A + B * C", 3},
        {"(A + B) * C", 3},
        {"A < 2", 1},           // a comparison ends the right side
        {"A << 2", 2},
        {"A >> B", 2},
        {"A */ B", 2},
        {"A ** B", 2},
        {"A // B", 2},
        {"A & B | C ^ 1", 4},
        {"\"AB\"+C", 2},
        {"\"AB\" + C", 1},      // a blank after a string literal ends the count
        {"\"A\" + C", 2},       // one character is a number
        {"B + VARPTR(X) + C", 2},
        {"VARPTR(A)", 2},       // VARPTR alone still counts as an expression
        {"-A", 1},
        {"~5", 1},
        {"$FF - %101", 2},
        {"A : B = C + 1", 1},
        {"A ' + B", 1},
        {"1.5 * A", 2},
        {"1.5E-3", 1},          // the exponent's sign belongs to the literal
        {"2.5E+3 - A", 2},
        {"1.5E-A", 2},          // no digit after the sign: an operator
        {"$1E-3", 2},           // hexadecimal: a subtraction
        {"- 5 + A", 2},         // a blank after a unary sign
        {"~ 1 & A", 2},
    };
    for (const auto& [rightSide, count] : cases) {
        PrepareRightSide(rightSide);
        EXPECT_EQ(CountExpressionTerms(), count) << rightSide;
        EXPECT_EQ(Line.LinePos, 4u) << rightSide;  // put back where it started
        EXPECT_EQ(Driver.ErrorCount, 0u) << rightSide;
    }
}

TEST(TermCounter, ReadingErrorsAreReported) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Value Expected"},
        {"A + ", "Value Expected"},
        {"(A + B", "Syntax error"},
        {"~1.5", "Cannot complement a FLOAT"},
    };
    for (const auto& [rightSide, message] : cases) {
        PrepareRightSide(rightSide);
        CountExpressionTerms();
        EXPECT_EQ(TakeErrors(), TextList{message}) << rightSide;
        EXPECT_EQ(Line.LinePos, 4u) << rightSide;
    }
}

// The number reader: notations, character codes from the line as written,
// floating-point literals with the sign of a '-' prefix.
TEST(ExpressionReader, NumbersAndNames) {
    const struct {
        const char* text;
        char prefix;
        const char* value;
    } numbers[] = {
        {"$FF", ' ', "255"}, {"0X1F", ' ', "31"},  {"%1010", ' ', "10"}, {"12", ' ', "12"},
        {"4294967295", ' ', "4294967295"},  // written without a sign: its unsigned value
        {"\"a\"", ' ', "97"},       // as written, not upper-cased
        {"\"\xE9\"", ' ', "233"},  // a character code is 0 to 255
        {"1.5E3", ' ', "1.5E3"},    {"2.5", '-', "-2.5"},
        {"1.5E-3", ' ', "1.5E-3"},  {"2.5E+3", '-', "-2.5E+3"}, {".5E-1", ' ', ".5E-1"},
    };
    for (const auto& n : numbers) {
        PrepareRightSide(n.text);
        Expr.ExprUnaryPrefix = n.prefix;
        ExprGetChar();
        ExprGetNum();
        EXPECT_EQ(Literal.ExprValueText, n.value) << n.text;
        EXPECT_EQ(Driver.ErrorCount, 0u) << n.text;
    }

    PrepareRightSide("A.3 + B");
    ExprGetChar();
    ExprGetName();
    EXPECT_EQ(Line.TokenText, "A.3");
    EXPECT_EQ(Expr.ExprLook, '+');  // the blanks after the name are read

    PrepareRightSide("5");
    ExprGetChar();
    ExprGetName();
    EXPECT_EQ(TakeErrors(), TextList{"Variable Expected"});
}

}  // namespace term_counter_test
