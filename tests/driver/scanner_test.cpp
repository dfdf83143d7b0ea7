// The line scanner: blanks, literals, the name readers, raw text and the
// ",_" continuation.
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace scanner_test {

namespace {

// Each test loads source lines as a program and calls the readers, which work on shared global
// state: Line holds the current text, the read position and the last token, while Driver holds the
// source index and the reported errors. Loading also makes the first line current, so a test can
// read at once. Readers continue from where the previous one stopped, so the order of calls
// matters. SetUp resets the state, and tests that expect a particular error list reset it again
// between cases.
class ScannerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCompilerState(); }
    void Scan(const std::string& text) { LoadProgramLines({text}); }
};

}  // namespace

TEST_F(ScannerTest, FetchLineKeepsThreeCopies) {
    LoadProgramLines({"  x = \"Ab\"  "});
    EXPECT_EQ(Line.LineText, "X = \"AB\"");
    EXPECT_EQ(Line.LineTextOrig, "x = \"Ab\"");
    EXPECT_EQ(Line.LineTextRaw, "  x = \"Ab\"  ");
    EXPECT_EQ(Line.LineLen, 8u);
    // Index 5 lies past the one-line program, so the fetch fails and leaves an empty line behind.
    Driver.SourceLineIndex = 5;
    EXPECT_FALSE(FetchLine());
    EXPECT_EQ(Line.At(0), '\0');
}

TEST_F(ScannerTest, PeekCharSkipsBlanksTabsAndHighBytes) {
    Scan("A \t\xB0 B");
    // From the blank at 1 the reader passes the tab at 2, the byte 0xB0 at 3 and the blank at 4,
    // and stops on B at 5.
    Line.LinePos = 1;
    EXPECT_EQ(PeekChar(), 'B');
    EXPECT_EQ(Line.LinePos, 5u);
    Line.LinePos = 9;
    EXPECT_EQ(PeekChar(), 0);
    EXPECT_EQ(Line.LinePos, 9u);
}

TEST_F(ScannerTest, StringLiterals) {
    struct Case {
        const char* text;
        const char* token;
    } cases[] = {
        {"\"A\"", "65"},        {"\"\"", "0"},          {"\"ab\"", "ab"},
        {"\"a\\tb\"", "a\tb"},  {"\"\\\\n\"", "\\n"},   {"\"\\q\"", "\\q"},
        {"\"\\v\"", "11"},      {"\"\\\"x\"", "\"x"},   {"\"\xE9\"", "233"},  // a character code is 0 to 255
    };
    // A literal that comes to one character yields its decimal code, so "A" gives 65 and \v gives
    // 11; an empty one gives 0. Longer ones stay text in their original case, and an unknown
    // escape such as \q keeps its backslash.
    for (const Case& c : cases) {
        Scan(c.text);
        ASSERT_TRUE(ReadStringLiteral()) << c.text;
        EXPECT_EQ(Line.TokenText, c.token) << c.text;
        EXPECT_EQ(Driver.ErrorCount, 0u) << c.text;
    }
}

TEST_F(ScannerTest, UnclosedLiteralsAndLongOnes) {
    // In the second text the last quote is escaped, so it does not close the literal.
    for (const char* text : {"\"abc", "\"abc\\\""}) {
        ResetCompilerState();
        Scan(text);
        ReadStringLiteral();
        ASSERT_EQ(Driver.ErrorList.size(), 1u) << text;
        EXPECT_EQ(Driver.ErrorList[0], "Error at Line [1]\t*** Quote missing! ***");
    }
    ResetCompilerState();
    // One character over the limit of 300 is reported, yet the token still holds all 301.
    Scan("\"" + std::string(301, 'x') + "\"");
    ReadStringLiteral();
    EXPECT_EQ(Driver.ErrorList.at(0), "Error at Line [1]\t*** characters! ***");
    EXPECT_EQ(Line.TokenText.size(), 301u);
    ResetCompilerState();
    Scan("\"" + std::string(300, 'x') + "\"");
    ReadStringLiteral();
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

TEST_F(ScannerTest, NameReaders) {
    Scan("X.0,Y");
    GetName();
    EXPECT_EQ(Line.TokenText, "X");
    EXPECT_EQ(Line.LinePos, 1u);
    // GetName stopped at the dot; going back to 0 lets the dotted readers take the same text
    // whole.
    Line.LinePos = 0;
    PeekName();
    EXPECT_EQ(Line.TokenText, "X.0");
    EXPECT_EQ(Line.LinePos, 0u);
    GetDottedName();
    EXPECT_EQ(Line.TokenText, "X.0");
    EXPECT_EQ(Line.At(Line.LinePos), ',');

    Scan("MOVE#RI_0808 -X A-B $1F");
    for (const char* token : {"MOVE#RI_0808", "-X", "A-B", "$1F"}) {
        GetName();
        EXPECT_EQ(Line.TokenText, token);
    }
    Scan("$1F");
    PeekName();  // `$` is a name character (IsNameChar) for every reader
    EXPECT_EQ(Line.TokenText, "$1F");

    // A floating-point literal's exponent sign belongs to it; elsewhere a
    // '+' ends the token.
    const std::pair<const char*, const char*> literals[] = {
        {"2.5E+3 X", "2.5E+3"}, {"1.5E-3", "1.5E-3"}, {"$1E+3", "$1E"}, {"1E+3", "1E"}, {"2.5E+X", "2.5E"}};
    // The plus sign is kept only where the number has a decimal point and a digit follows the
    // sign, so 1E+3 stops at 1E and 2.5E+X at 2.5E.
    for (const auto& [text, token] : literals) {
        Scan(text);
        GetDottedName();
        EXPECT_EQ(Line.TokenText, token) << text;
    }
}

TEST_F(ScannerTest, RawTextAndRestOfLine) {
    Scan("Hello World : Next");
    GetRawText();
    EXPECT_EQ(Line.TokenText, "Hello World ");
    EXPECT_EQ(Line.At(Line.LinePos), ':');
    Scan("abc def");
    Line.LinePos = 4;
    GetRestOfLine();
    EXPECT_EQ(Line.TokenText, "DEF");
    EXPECT_EQ(Line.LinePos, Line.LineLen);
}

TEST_F(ScannerTest, ExpectCommaAndContinuation) {
    LoadProgramLines({"A,_ ignored", "  B"});
    GetName();
    ASSERT_TRUE(ExpectComma());
    EXPECT_EQ(Line.LineNumber, 1);
    GetName();
    EXPECT_EQ(Line.TokenText, "B");

    ResetCompilerState();
    LoadProgramLines({"A,_X"});  // `_X` is an operand, not a continuation
    GetName();
    ASSERT_TRUE(ExpectComma());
    GetName();
    EXPECT_EQ(Line.TokenText, "_X");

    ResetCompilerState();
    LoadProgramLines({"A B"});
    GetName();
    EXPECT_FALSE(ExpectComma());
    EXPECT_EQ(Driver.ErrorList.at(0), "Error at Line [1]\t*** Comma missing! ***");
}

TEST_F(ScannerTest, ContinuationOverEmptyLinesFails) {
    LoadProgramLines({"X = 1", "A,_", "", "", "B"});
    // Index 1, counted from 0, makes the fetch read "A,_". The empty lines after it break the
    // continuation even though "B" follows.
    Driver.SourceLineIndex = 1;
    FetchLine();
    GetName();
    EXPECT_FALSE(ExpectComma());
    // Reported at the line with the `_`.
    EXPECT_EQ(Driver.ErrorList,
              TextList{"Error at Line [2]\t*** Command error: no line continues the statement after _! ***"});
    EXPECT_EQ(Driver.SourceLineIndex, 4u);  // the line found is consumed

    ResetCompilerState();
    LoadProgramLines({"A,_"});  // on the last line
    GetName();
    EXPECT_FALSE(ExpectComma());
    EXPECT_EQ(Driver.ErrorCount, 1u);
}

TEST_F(ScannerTest, NextItemOrEndCountsItsCalls) {
    Scan("A, B : C");
    GetName();
    EXPECT_TRUE(NextItemOrEnd());
    GetName();
    // The colon is accepted like a comma but not as a new item's start, and the call still counts,
    // giving 2.
    EXPECT_TRUE(NextItemOrEnd());  // a statement end
    EXPECT_EQ(Line.ListItemCount, 2u);
    Scan("A B");
    GetName();
    EXPECT_FALSE(NextItemOrEnd());
    ResetCompilerState();
    Scan("A");
    // The line ends properly, but one more call would take the count past 32767, so it is refused.
    Line.ListItemCount = 32767;
    GetName();
    EXPECT_FALSE(NextItemOrEnd());
    EXPECT_EQ(Driver.ErrorList.at(0), "Error at Line [1]\t*** incorrectly terminated! ***");
}

// A statement ends at the first `:`, `'` or `;` that no string literal
// holds; the readers see nothing past the limit a statement sets.
TEST_F(ScannerTest, StatementEndsAndBrackets) {
    const struct {
        const char* line;
        uint32_t end;
    } ends[] = {{"A  : B", 3}, {"A B", 3}, {"X = \"a:b\" ' c", 10}, {"X = \"a\\\";\" ; c", 11}, {"X=1;Y", 3}};
    for (const auto& c : ends) {
        Scan(c.line);
        EXPECT_EQ(StatementEndFrom(0), c.end) << c.line;
    }
    Scan("AB  : C");
    // The colon stands at 4 and trimming moves the end back to 2, so the raw text loses its
    // trailing blanks and PeekChar then returns 0.
    LimitReadingTo(TrimmedEnd(0, StatementEndFrom(0)));
    GetRawText();
    EXPECT_EQ(Line.TokenText, "AB");
    EXPECT_EQ(PeekChar(), 0);
    // Lifting the limit keeps the position, so the next peek skips the blanks and reaches the
    // colon.
    ReadWholeLine();
    EXPECT_EQ(PeekChar(), ':');
    Scan(" ( x ]");
    EXPECT_TRUE(AcceptOpenBracket());
    // A refused bracket consumes nothing, which leaves x for GetName. The closing ] is then
    // accepted although ( opened the pair.
    EXPECT_FALSE(AcceptCloseBracket());
    GetName();
    EXPECT_TRUE(AcceptCloseBracket());
}

}  // namespace scanner_test
