// The token readers that the peephole passes and the listing stage share.
#include "asmout/line_tokens.h"
#include "driver/scanner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace line_tokens_test {

TEST(LineTokens, TokensStopAtACommaOrABlankButNotAtATab) {
    struct Case {
        const char* line;
        const char* first;
        const char* rest;
    } cases[] = {
        {"    call SUB1", "call", "SUB1"},
        {"\tmovlw 5", "movlw", "5"},           // a leading tab is skipped like a blank
        {"decf WREG,1,0", "decf", "WREG,1,0"},
        {"NOP;#REQ#_GOTO LOOP1", "NOP;#REQ#_GOTO", "LOOP1"},
        {"movwf\tX,0", "movwf\tX", ",0"},       // a tab inside ends no token
        {"a,b", "a", ",b"},
        {"   ", "", " "},
        {"", "", ""},
        {"return   ", "return", " "},           // only blanks left: the last one stays
        {"          LONG_LABEL_NAME_X       0000002A", "LONG_LABEL_NAME_X", "0000002A"},
        {" \t\t ,x", "", ",x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstToken(c.line), c.first) << c.line;
        LoadTokenLine(c.line);
        ReadToken();
        EXPECT_EQ(Line.TokenText, c.first) << c.line;
        ReadRestOfLine();
        EXPECT_EQ(Line.TokenText, c.rest) << c.line;
        EXPECT_EQ(Line.LinePos, Line.LineLen) << c.line;
    }
}

TEST(LineTokens, PeekNonBlankStaysOnTheLastCharacter) {
    LoadTokenLine("ab  \t ");
    Line.LinePos = 2;
    EXPECT_EQ(PeekNonBlank(), ' ');
    EXPECT_EQ(Line.LinePos, 5u);
    LoadTokenLine("x\ty");
    Line.LinePos = 1;
    EXPECT_EQ(PeekNonBlank(), 'y');
    Line.LinePos = 3;
    EXPECT_EQ(PeekNonBlank(), 0);
    EXPECT_EQ(Line.LinePos, 3u);
}

TEST(LineTokens, FindWordMatchesWholeBlankSeparatedWords) {
    struct Case {
        const char* word;
        const char* line;
        size_t column;
    } cases[] = {
        {"NOP;[BRA#]", "    NOP;[BRA#] L1", 5},
        {"NOP;[BRA#]", "    movlw 1 ; NOP;[BRA#] L1", 15},
        {"NOP;[BRA#]", "    movlw 1 ;NOP;[BRA#] L1", 0},
        {"NOP;[BRA#]", "    nop;[bra#] L1", 0},   // case counts
        {"LIST", " LIST", 2},
        {"LIST", "\tLIST", 0},                   // a tab belongs to the word
        {"QM#ASMEND", "00001C                00026 QM#ASMEND", 29},
        {"A", "AB A", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(FindWord(c.word, c.line), c.column) << c.line;
}

}  // namespace line_tokens_test
