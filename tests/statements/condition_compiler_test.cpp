// The IF statement: how its relation and operands are read into a
// condition code, constants beyond their variable's range, and the errors.
// The code forms in each branch mode are run in gpsim
// (condition_forms_run_test), and whether the comparisons branch right over
// every operand type in comparisons_run_test.
#include "asmout/asm_state.h"
#include "driver/driver_state.h"
#include "driver/symbols.h"
#include "statements/comparisons.h"
#include "statements/compare_script.h"
#include "statements/statement_state.h"
#include "support/codegen_fixture.h"
#include "support/float_lines.h"
#include "support/statement_fixture.h"

#include <gtest/gtest.h>

namespace condition_compiler_test {

namespace {

// A and B bytes, CNT, TOTAL (word) and D (32-bit) in the access bank; Y a
// byte in bank 0 (the default bank) and X one in bank 1; WS a word whose
// bytes lie in banks 1 and 2, WE one at 0x7F/0x80, DE a 32-bit value at
// 0xFE-0x101; F and G FLOATs.
void PrepareIf(int relativeMode) {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "A", 0x30);
    DeclareAt(TypeByte, "B", 0x31);
    DeclareAt(TypeByte, "CNT", 0x32);
    DeclareAt(TypeWord, "TOTAL", 0x34);
    DeclareAt(TypeDword, "D", 0x38);
    DeclareAt(TypeByte, "Y", 0x90);
    DeclareAt(TypeByte, "X", 0x120);
    DeclareAt(TypeWord, "WS", 0x1FF);
    DeclareAt(TypeWord, "WE", 0x7F);
    DeclareAt(TypeDword, "DE", 0xFE);
    DeclareAt(TypeFloat, "F", 0x40);
    DeclareAt(TypeFloat, "G", 0x44);
    Driver.RelativeBranchMode = static_cast<uint8_t>(relativeMode);
}

struct LinesCase {
    std::vector<std::string> program;
    TextList code;
    int relativeMode = 0;
};

void ExpectLines(const LinesCase& c) {
    PrepareIf(c.relativeMode);
    CompiledLines out = CompileLines(c.program);
    EXPECT_EQ(out.errors, TextList{}) << c.program.back();
    EXPECT_EQ(out.code, c.code) << c.program.back() << " (mode " << c.relativeMode << ")";
}

std::string CodeOf(const std::string& statement) {
    PrepareIf(0);
    CompileLines({statement});
    return Stmt.Cond.ConditionCode;
}

}  // namespace

TEST(ConditionCompiler, ReadsRelationsAndTypeLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"IF A >= B THEN L1", "GEBB"},     {"IF A>=B THEN L1", "GEBB"},     {"IF A > = B THEN L1", "GEBB"},
        {"IF A = B THEN L1", "EBB"},       {"IF A == B THEN L1", "EBB"},    {"IF A <> B THEN L1", "NEBB"},
        {"IF A != B THEN L1", "NEBB"},     {"IF A !B THEN L1", "NEBB"},     {"IF A ! B THEN L1", "NEBB"},
        {"IF A < B THEN L1", "LBB"},       {"IF A <= B THEN L1", "LEBB"},   {"IF A > B THEN L1", "GBB"},
        {"IF A.3 = 1 THEN L1", "ETC"},     {"IF TOTAL < 5 THEN L1", "LWC"}, {"IF 5 < D THEN L1", "LCD"},
        {"IF D >= TOTAL.9 THEN L1", "GEDT"}, {"IF A < -5 THEN L1", "LBC"},  {"IF A = 2.5 THEN L1", "EBC"},
    };
    for (const auto& [statement, code] : cases) EXPECT_EQ(CodeOf(statement), code) << statement;
}

// The operands reach the generator as assembler texts, a bit with its
// number: TOTAL.9 is bit 1 of TOTALH.
TEST(ConditionCompiler, PassesOperandsAndBits) {
    ExpectLines({{"IF TOTAL.9 = 1 THEN LOOP"}, {"NOP;#REQ#_BJUMP 1,TOTALH,1,LOOP"}});
    ExpectLines({{"IF 0 = A.7 THEN LOOP"}, {"NOP;#REQ#_BJUMP 0,A,7,LOOP"}});
}

// A statement after the IF's label, behind `:`, is compiled after the jump;
// a second IF on the line takes its own THEN and label.
TEST(ConditionCompiler, CompilesTheStatementAfterTheLabel) {
    ExpectLines({{"IF A = 0 THEN LOOP : A = 1"},
                 {"    movf A,1,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP", "    movlw 1", "    movwf A,0"}});
    ExpectLines({{"IF A = 0 THEN LOOP : IF B = 0 THEN L2"},
                 {"    movf A,1,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP", "    movf B,1,0",
                  "NOP;#REQ#_BJUMP 1,STATUS,2,L2"}});
}

// A constant beyond its variable's range gives the comparison a fixed truth
// value, whichever side it stands on; a fractional constant is rounded the
// way the relation needs. Cutting the constant to the variable's width would
// make b = 300 test b = 44.
TEST(ConditionCompiler, ConstantsBeyondTheVariablesRange) {
    const std::string always = "NOP;#REQ#_GOTO LOOP";
    const std::pair<const char*, bool> decided[] = {
        {"IF A = 300 THEN LOOP", false},    {"IF A <> 256 THEN LOOP", true},   {"IF A < 300 THEN LOOP", true},
        {"IF A > 300 THEN LOOP", false},    {"IF 300 > A THEN LOOP", true},    {"IF 300 <= A THEN LOOP", false},
        {"IF A > -1 THEN LOOP", true},      {"IF A = -1 THEN LOOP", false},    {"IF -1 >= A THEN LOOP", false},
        {"IF TOTAL = 65536 THEN LOOP", false}, {"IF TOTAL < 65536 THEN LOOP", true},
        {"IF TOTAL >= 70000 THEN LOOP", false}, {"IF A.3 = 2 THEN LOOP", false}, {"IF A.3 <> 2 THEN LOOP", true},
        {"IF A.3 >= 5 THEN LOOP", false},   {"IF 5 > A.3 THEN LOOP", true},    {"IF A = 1.5 THEN LOOP", false},
        {"IF A <> 1.5 THEN LOOP", true},    {"IF A >= 255.5 THEN LOOP", false}, {"IF A < -0.5 THEN LOOP", false},
        {"IF D >= -0.5 THEN LOOP", true},
        // Every variable is unsigned, and a constant is the number written.
        {"IF D >= 0 THEN LOOP", true},      {"IF 0 <= D THEN LOOP", true},     {"IF D < 0 THEN LOOP", false},
        {"IF 0 > D THEN LOOP", false},      {"IF D > -1 THEN LOOP", true},     {"IF D = -1 THEN LOOP", false},
        {"IF D > 4294967295 THEN LOOP", false}, {"IF 4294967295 >= D THEN LOOP", true},
        {"IF A < 3000000000 THEN LOOP", true},  {"IF A > 4294967295 THEN LOOP", false},
        {"IF A <> -2147483648 THEN LOOP", true}, {"IF TOTAL <= $FFFFFFFF THEN LOOP", true},
        {"IF A.3 < 2147483648 THEN LOOP", true},
    };
    for (const auto& [statement, holds] : decided)
        ExpectLines({{statement}, holds ? TextList{always} : TextList{}});
    // Fractions rounded: b >= 1.5 is b >= 2, b > 1.5 is b > 1.
    ExpectLines({{"IF A >= 1.5 THEN LOOP"}, {"    movlw 2", "    subwf A,0,0", "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP"}});
    ExpectLines({{"IF A > 1.5 THEN LOOP"}, {"    movlw 2", "    subwf A,0,0", "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP"}});
    // The bytes of a constant are loaded as its 32-bit pattern.
    ExpectLines({{"IF D = 4294967295 THEN LOOP"},
                 {"    movf DHHH,0,0", "    xorlw 255", "    movlw 255", "    btfsc STATUS,2,0", "    xorwf D,0,0",
                  "    movlw 255", "    btfsc STATUS,2,0", "    xorwf DH,0,0", "    movlw 255", "    btfsc STATUS,2,0",
                  "    xorwf DHH,0,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}});
}

// The type letters start afresh with every IF: an operand without a letter
// (a label) is refused every time, not given the letter of the previous
// statement's operand; consecutive IFs of different types keep their own.
TEST(ConditionCompiler, TypeLettersDoNotLeakBetweenStatements) {
    PrepareIf(0);
    CompiledLines out = CompileLines({"L1:", "IF A = 1 THEN L1", "IF L1 = 1 THEN L1"});
    EXPECT_EQ(out.errors, TextList{"Unknown Comparison"});
    PrepareIf(0);
    out = CompileLines({"IF TOTAL = 1 THEN L1", "IF A = B THEN L1", "IF D.0 = 1 THEN L1"});
    EXPECT_EQ(out.errors, TextList{});
    EXPECT_EQ(out.code, (TextList{"    decf TOTAL,0,0", "    iorwf TOTALH,0,0", "NOP;#REQ#_BJUMP 1,STATUS,2,L1",
                                  "    movf A,0,0", "    subwf B,0,0", "NOP;#REQ#_BJUMP 1,STATUS,2,L1",
                                  "NOP;#REQ#_BJUMP 1,D,0,L1"}));
}

TEST(ConditionCompiler, Errors) {
    const std::pair<std::vector<std::string>, TextList> cases[] = {
        // A string literal is no operand: said once.
        {{"IF A = \"xy\" THEN L1"}, {"Variable Expected"}},
        {{"IF \"x\" = A THEN L1"}, {"Variable Expected"}},
        {{"IF A = B GOTO L1"}, {"THEN Missing"}},
        {{"IF A = B THEN"}, {"Label Missing"}},
        {{"IF A = NOPE THEN L1"}, {"' NOPE ' not found"}},
        {{"IF F > 1.0E39 THEN L1"}, {"Floating point number out of range: 1.0E39"}},
    };
    for (const auto& [program, errors] : cases) {
        PrepareIf(0);
        EXPECT_EQ(CompileLines(program).errors, errors) << program.back();
    }
}

// The two unsigned comparisons that the signed dword rows run as items: D
// at least K, and D at most K.
TEST(ConditionCompiler, ConstantAgainstDwordEntries) {
    PrepareIf(0);
    CondJump("LECD", {"300", 0, "D", 0, "LOOP"});
    EXPECT_EQ(TakeCode(), (TextList{"    movf DHHH,0,0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP", "    movf DHH,0,0",
                                    "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP", "    movlw 44", "    subwf D,0,0", "    movlw 1",
                                    "    subwfb DH,0,0", "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP"}));
    CondJump("LEDC", {"D", 0, "255", 0, "LOOP"});
    EXPECT_EQ(TakeCode(), (TextList{"    movf DHHH,1,0", "NOP;[BNZ#] QMCPLBL2", "    movf DHH,0,0",
                                    "NOP;[BNZ#] QMCPLBL2", "    movf DH,1,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP",
                                    "QMCPLBL2", "    movlb 0"}));
    EXPECT_EQ(TakeErrors(), TextList{});
}

TEST(ConditionCompiler, FirstCompareLabelOfAPassIsTwo) {
    PrepareIf(0);
    CompileLines({"IF A = TOTAL THEN L1"});
    EXPECT_EQ(Asm.CompareLabelCounter, 2);
}

// Every row of the rule tables reads as a script (a fault in a row would
// otherwise show only when a program reaches it).
TEST(ComparisonRules, EveryScriptReads) {
    PrepareIf(0);
    const CompareOperands ops{"D", 3, "D", 5, "LOOP"};
    for (auto rules : {EqualityRules(), GreaterOrEqualRules(), GreaterRules(), SignedRules()})
        for (const CompareRule& rule : rules) {
            if (rule.script[0] == '=') continue;
            EXPECT_NO_THROW(RunCompareScript(rule.script, ops, {0x12345678, 1, rule.labelForm}))
                << rule.codes << " " << rule.when;
        }
    EXPECT_EQ(TakeErrors(), TextList{});
}

// The values of the signed rows: K may be negative, its bytes are those of
// its two's complement, and n0 to n3 are the bytes of K + 1 (the carry
// included), so that a row can subtract K + 1 byte by byte.
TEST(ComparisonRules, ValuesOfASignedConstant) {
    const CompareOperands ops{"A", 0, "-257", 0, "LOOP"};
    const struct {
        const char* token;
        int64_t K, value;
    } cases[] = {
        {"-128", 0, -128}, {"k+127", -5, 122}, {"lo", -5, 251},   {"hi", -5, 255},    {"b1", -257, 254},
        {"n0", -257, 0},   {"n1", -257, 255},  {"n3", -1, 0},     {"b3", -1, 255},    {"n1", 511, 2},
        {"n0", 511, 0},    {"lo+1", 254, 255}, {"K-1", -32768, -32769},
    };
    for (const auto& c : cases) EXPECT_EQ(CompareValue(c.token, ops, {c.K}), c.value) << c.token << " of " << c.K;
    EXPECT_THROW(CompareValue("-", ops, {0}), std::logic_error);
    EXPECT_THROW(CompareValue("--1", ops, {0}), std::logic_error);
}

}  // namespace condition_compiler_test
