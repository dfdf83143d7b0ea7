// The one reader of a statement line: every word of the dispatch table,
// followed by a comment of each kind, a `:` and a second statement, written
// with TABs for blanks or after a label, compiles as its plain line does;
// text after its operands is refused once, at its line. The IF forms whose
// extra text was kept or dropped are refused.
#include "driver/driver_state.h"
#include "driver/symbols.h"
#include "platform/text_list.h"
#include "statements/dispatch_table.h"
#include "statements/line_reader.h"
#include "support/codegen_fixture.h"
#include "support/statement_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

namespace line_reader_test {

namespace {

// A byte in a bank of its own, a word, a dword and a float; L9 is a label.
CompiledLines Compile(const std::vector<std::string>& lines) {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 300);
    DeclareAt(TypeWord, "W", 40);
    DeclareAt(TypeDword, "D", 44);
    DeclareAt(TypeFloat, "F", 48);
    std::vector<std::string> program = {"L9:"};
    program.insert(program.end(), lines.begin(), lines.end());
    return CompileLines(program);
}

// The operands of a signed opcode, from its name: `_<L><R>_<W>` or `_<L><R>`
// (a comparison's third operand is a label).
std::string SignedOperands(const std::string& word) {
    static const std::regex form(".*_(08|16|32|CV)(08|16|32|CV)(?:_(08|16|32))?");
    std::smatch m;
    if (!std::regex_match(word, m, form)) return "";
    auto operand = [](const std::string& width) {
        return width == "08" ? "X" : width == "16" ? "W" : width == "32" ? "D" : "5";
    };
    return std::string(operand(m[1])) + ", " + operand(m[2]) + ", " + (m[3].matched ? operand(m[3]) : "L9");
}

const char* const kOperandLists[] = {
    "",       "X",       "W",    "L9",      "5",       "X, X",  "W, W",   "X, 5",       "X, L9",
    "L9, W",  "L9, D",   "X, W", "X, X, X", "X, 3, X", "X, 3",  "ON",     "18F4520",    "$10",
    "X.0",    "X, 1, W", "X, X, L9",
};

// The word with the first operands it compiles without a fault, else with
// none: then the plain line's fault is what every form must give.
std::string PlainLine(const std::string& word) {
    std::vector<std::string> tries;
    if (const std::string signedOperands = SignedOperands(word); !signedOperands.empty()) tries.push_back(signedOperands);
    tries.insert(tries.end(), std::begin(kOperandLists), std::end(kOperandLists));
    for (const std::string& operands : tries) {
        const std::string line = operands.empty() ? word : word + " " + operands;
        if (Compile({line}).errors.empty()) return line;
    }
    return word;
}

// The code without the marker lines that carry a REM's text into the
// assembly: they write nothing.
TextList WithoutRemarks(TextList code) {
    std::erase_if(code, [](const std::string& line) { return line.starts_with("; L#MK"); });
    return code;
}

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

std::string WithTabs(std::string line) {
    std::replace(line.begin(), line.end(), ' ', '\t');
    return line;
}

// The words whose text runs to the line's end: a comment, inline assembler
// text.
const std::set<std::string_view> kRestOfLineWords = {"REM", "REMARK", "S_ASM"};
// The words that start a block of lines, which the next lines hold.
const std::set<std::string_view> kBlockWords = {"DF", "ADF", "CONFIG", "ASM", "ASM-"};
// The words that take any text after them.
const std::set<std::string_view> kFreeTextWords = {"DIM", "DECLARE", "EDF", "EADF", "CONFIG_REQ",
                                                   "ENDCONFIG", "_WREG_TRACKING", "_OPT2"};

}  // namespace

TEST(LineReader, EveryWordReadsItsLineAlike) {
    for (const StatementAction& action : StatementDispatchTable()) {
        const std::string word(action.word);
        if (kRestOfLineWords.count(word)) continue;
        const std::string plain = PlainLine(word);
        const CompiledLines alone = Compile({plain});
        const CompiledLines withNext = Compile({plain, "X = 1"});
        const CompiledLines afterLabel = Compile({"L7:", plain});
        const std::pair<std::vector<std::string>, const CompiledLines*> forms[] = {
            {{plain + " ' note"}, &alone},
            {{plain + "; note"}, &alone},
            {{plain + " : REM note"}, &alone},
            {{plain + ":REMARK: note"}, &alone},
            {{WithTabs(plain + " ' note")}, &alone},
            {{"L7: " + plain}, &afterLabel},
            {{"L7:\t" + WithTabs(plain) + "\t;"}, &afterLabel},
            {{plain + " : X = 1"}, &withNext},
            {{plain + ":X = 1 ' note"}, &withNext},
        };
        for (const auto& [lines, expected] : forms) {
            const bool statementAfter = lines[0].find("X = 1") != std::string::npos;
            if (statementAfter && kBlockWords.count(word)) continue;
            const CompiledLines got = Compile(lines);
            EXPECT_EQ(got.errors, expected->errors) << lines[0];
            if (expected->errors.empty()) {
                EXPECT_EQ(WithoutRemarks(got.code), WithoutRemarks(expected->code)) << lines[0];
            }
        }
    }
}

// A block's first line holds its word and comments: a statement after it
// would be lost among the block's lines.
TEST(LineReader, BlockWordsTakeOnlyAComment) {
    for (const char* word : {"DF", "ADF", "CONFIG", "ASM", "ASM-"}) {
        const std::string block = std::string(word) == "CONFIG" ? "ENDCONFIG"
                                  : std::string(word).starts_with("ASM") ? "ENDASM"
                                  : std::string(word) == "DF"            ? "EDF"
                                                                         : "EADF";
        for (const std::string& after : {std::string(" : X = 1"), std::string(" JUNK")}) {
            const TextList errors = Compile({word + after, block}).errors;
            EXPECT_EQ(errors, TextList{"Only a comment may follow " + std::string(word) + " on its line"})
                << word << after;
        }
        for (const std::string& after : {std::string(" ' note"), std::string(" : REM note"), std::string(":REM")})
            EXPECT_EQ(Compile({word + after, block}).errors, TextList{}) << word << after;
    }
}

// Text after a statement's operands is refused once, at its line, and an
// operand that was refused ends the statement: nothing after it is reported.
TEST(LineReader, ExtraTextIsOneFault) {
    for (const StatementAction& action : StatementDispatchTable()) {
        const std::string word(action.word);
        if (kRestOfLineWords.count(word) || kBlockWords.count(word) || kFreeTextWords.count(word)) continue;
        const std::string plain = PlainLine(word);
        if (!Compile({plain}).errors.empty()) continue;
        for (const std::string& extra : {std::string(" JUNK"), std::string(" NOPE ) 7")}) {
            const CompiledLines got = Compile({plain + extra});
            // An operand of the assembler's own syntax goes to it as
            // written, extra text and all, and the assembler refuses it at
            // its line.
            const bool assembled = std::any_of(got.code.begin(), got.code.end(), [&](const std::string& line) {
                return WithoutBlanks(line).find(WithoutBlanks(extra)) != std::string::npos;
            });
            EXPECT_TRUE(got.errors.size() == 1 || (got.errors.empty() && assembled))
                << plain << extra << ": " << testing::PrintToString(got.errors);
        }
    }
}

// An IF is `IF left relation right THEN label`: text its condition does
// not take was kept (`+ 1` made `IF X = W` of `IF X = W + 1`) or dropped.
TEST(LineReader, IfTakesItsConditionWhole) {
    const char* const refused[] = {
        "IF X = W + 1 THEN L9",   "IF W + 1 = X THEN L9",   "IF X JUNK = W THEN L9", "IF X = W : X = 5 THEN L9",
        "IF X = W D THEN L9",     "IF X = W THEN2 THEN",    "IF X = W,1 THEN L9",    "IF X = W) THEN L9",
        "IF X = W THEN L9 L9",    "IF X = W THEN L9 + 1",   "IF (X = W) THEN L9",    "IF X THEN L9",
        "IF X = THEN L9",         "IF X = W THEN",          "IF X = W",
    };
    for (const char* line : refused) EXPECT_EQ(Compile({line}).errors.size(), 1u) << line;
    const CompiledLines plain = Compile({"IF X = W THEN L9"});
    ASSERT_EQ(plain.errors, TextList{});
    for (const char* line : {"IF\tX\t=\tW\tTHEN\tL9", "IF X=W THEN L9 ' note", "IF X == W THEN L9 : REM"})
        EXPECT_EQ(WithoutRemarks(Compile({line}).code), plain.code) << line;
}

// A word of the table written right before `:` is that statement, not a
// label; a REM line is a comment whatever follows it.
TEST(LineReader, StatementWordsBeforeAColon) {
    const struct {
        const char* line;
        std::vector<std::string> labels;
        const char* word;
    } cases[] = {
        {"STOP:X = 7", {}, "STOP"},
        {"MOVE#II_0808:X = 7", {}, "MOVE#II_0808"},
        {"ASM#RETURN:X = 7", {}, "ASM#RETURN"},
        {"RESET_BANK:", {}, "RESET_BANK"},
        {"REM: X = 5", {}, "REM"},
        {"L1: L2:\tX = 5", {"L1", "L2"}, "X"},
        {"L1:' note", {"L1"}, "REM"},
        {"ASM- : REM", {}, "ASM-"},
        {"@ movlw 1 : ; x", {}, "S_ASM"},
    };
    for (const auto& c : cases) {
        LoadProgramLines({c.line});
        const StatementParts parts = ReadStatementParts(0);
        EXPECT_EQ(parts.labels, c.labels) << c.line;
        EXPECT_EQ(parts.word, c.word) << c.line;
    }
}

// Lines the issue found refused or read otherwise: each compiles as the
// plain line beside it.
TEST(LineReader, FormsThatWereRefusedCompileAsTheirPlainLine) {
    const std::pair<std::vector<std::string>, std::vector<std::string>> pairs[] = {
        {{"SIGNEDTOREAL_08 X, F ' c"}, {"SIGNEDTOREAL_08 X, F"}},
        {{"REALTOSIGNED_16 F, W ; c"}, {"REALTOSIGNED_16 F, W"}},
        {{"SIGNEDTOREAL_32 D, F : X = 1"}, {"SIGNEDTOREAL_32 D, F", "X = 1"}},
        {{"XTAL_ACTUAL 20000000.0", "DELAYMS 1"}, {"XTAL_ACTUAL 20000000", "DELAYMS 1"}},
        {{"XTAL_ACTUAL 2.0E7", "DELAYMS 1"}, {"XTAL_ACTUAL 20000000", "DELAYMS 1"}},
        {{"CONFIG", "' the settings", "CONFIG WDT = OFF : REM note", "ENDCONFIG"}, {"CONFIG", "CONFIG WDT = OFF", "ENDCONFIG"}},
        {{"L1: L2: X = 5"}, {"L1:", "L2:", "X = 5"}},
    };
    for (const auto& [written, plain] : pairs) {
        const CompiledLines got = Compile(written), expected = Compile(plain);
        EXPECT_EQ(got.errors, TextList{}) << written[0];
        EXPECT_EQ(WithoutRemarks(got.code), WithoutRemarks(expected.code)) << written[0];
    }
    // A clock that is not whole stays refused.
    EXPECT_EQ(Compile({"XTAL_ACTUAL 4.5"}).errors.size(), 1u);
}

// A label named as a variable is refused at the label, not at an
// assignment to the name before it.
TEST(LineReader, ALabelNamedAsAVariableIsRefusedAtTheLabel) {
    const CompiledLines got = Compile({"X = 1", "X:", "X = 2"});
    EXPECT_EQ(got.errors, TextList{"Label X clashes with the variable X"});
}

}  // namespace line_reader_test
