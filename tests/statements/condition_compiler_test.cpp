// The IF statement: how its relation and operands are read into a
// condition code, the exact lines of a few comparisons in each code form,
// constants beyond their variable's range, and the errors. Whether the
// comparisons branch right is proven in gpsim (command/comparisons_run_test).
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

TEST(ConditionCompiler, ExactLinesInBothCodeForms) {
    const LinesCase cases[] = {
        // The word's two bytes and the byte in the access bank.
        {{"IF CNT = TOTAL THEN LOOP"},
         {"    movf TOTALH,1,0", "NOP;#REQ#_BJUMP 0,STATUS,2,QMCPLBL2", "    movf TOTAL,0,0", "    subwf CNT,0,0",
          "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP", "QMCPLBL2", "    movlb 0"}},
        {{"IF CNT = TOTAL THEN LOOP"},
         {"    movf TOTAL,0,0", "    cpfseq CNT", "NOP;[BRA#] QMCPLBL2", "    movf TOTALH,0,0",
          "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP", "QMCPLBL2"},
         1},
        // A byte against constants: 300 lies beyond a byte, 0 and 255 have
        // their own forms, WREG is compared by literals.
        {{"IF A = 300 THEN LOOP"}, {}},
        {{"IF A <> 300 THEN LOOP"}, {"NOP;#REQ#_GOTO LOOP"}},
        {{"IF A = 0 THEN LOOP"}, {"    movf A,1,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF A = 255 THEN LOOP"}, {"    incf A,0,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF A = 44 THEN LOOP"}, {"    movlw 44", "    subwf A,0,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF 44 = A THEN LOOP"}, {"    movlw 44", "    subwf A,0,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF WREG = 5 THEN LOOP"}, {"    xorlw 5", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF WREG <> 0 THEN LOOP"}, {"    tstfsz WREG,0", "NOP;#REQ#_GOTO LOOP"}},
        {{"IF WREG <> 0 THEN LOOP"}, {"    tstfsz WREG,0", "NOP;#REQ#_GOTO LOOP"}, 1},
        // The compare-and-skip form jumps with its operand's bank selected: it
        // starts from the default bank and serves only operands there or in
        // the access bank.
        {{"IF Y <> 1 THEN LOOP"}, {"    decfsz Y,0", "NOP;#REQ#_GOTO LOOP"}, 1},
        {{"SET_BANK X", "IF Y <> 1 THEN LOOP"},
         {"    movlb 1", "    movlb 0", "    decfsz Y,0", "NOP;#REQ#_GOTO LOOP"},
         1},
        // W as an operand of other comparisons is read from a copy, since
        // they load W before they read their operands.
        {{"IF WREG >= 5 THEN LOOP"},
         {"    movwf QM_SV4,0", "    movlw 5", "    subwf QM_SV4,0,0", "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP"}},
        {{"IF X <> 1 THEN LOOP"},
         {"    movlw 1", "    movlb 1", "    subwf X,0", "    movlb 0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP"},
         1},
        // A word against 65535: its bytes in two banks, then in one. The high
        // byte's bank is selected before the skip.
        {{"IF WS = 65535 THEN LOOP"},
         {"    movlb 1", "    incf WS,0", "    movlb 2", "    btfsc STATUS,2,0", "    incf WSH,0", "    movlb 0",
          "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF TOTAL = 65535 THEN LOOP"},
         {"    incf TOTAL,0,0", "    btfsc STATUS,2,0", "    incf TOTALH,0,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF TOTAL <> 65535 THEN LOOP"},
         {"    incf TOTAL,0,0", "NOP;[BNZ#] QMCPLBL2", "    incf TOTALH,0,0", "QMCPLBL2",
          "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP"}},
        // A 32-bit value against 65536: the four-byte forms.
        {{"IF D <> 65536 THEN LOOP"},
         {"    decf DHH,0,0", "    iorwf D,0,0", "    iorwf DH,0,0", "    iorwf DHHH,0,0",
          "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP"}},
        // Two bits of the same number: the exclusive-or form.
        {{"IF A.2 = B.2 THEN LOOP"},
         {"    movf A,0,0", "    xorwf B,0,0", "    andlw 4", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        // The compare-and-skip forms.
        {{"IF A >= B THEN LOOP"}, {"    movf B,0,0", "    cpfslt A", "NOP;#REQ#_GOTO LOOP"}, 1},
        {{"IF A >= B THEN LOOP"}, {"    movf B,0,0", "    subwf A,0,0", "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP"}},
        {{"IF A >= 255 THEN LOOP"}, {"    infsnz A,0,0", "NOP;#REQ#_GOTO LOOP"}, 1},
        {{"IF TOTAL >= 65535 THEN LOOP"},
         {"    movlw 255", "    subwf TOTALH,0,0", "    movlw 255", "    btfsc STATUS,2,0", "    subwf TOTAL,0,0",
          "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP"}},
        // d > 4261413119 (bytes 255, 0, 0, 254) subtracts from its second byte on.
        {{"IF D > 4261413119 THEN LOOP"},
         {"    movlw 1", "    subwf DH,0,0", "    movlw 0", "    subwfb DHH,0,0", "    movlw 254",
          "    subwfb DHHH,0,0", "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP"}},
        {{"IF 4261413119 >= D THEN LOOP"},
         {"    movlw 1", "    subwf DH,0,0", "    movlw 0", "    subwfb DHH,0,0", "    movlw 254",
          "    subwfb DHHH,0,0", "NOP;#REQ#_BJUMP 0,STATUS,0,LOOP"}},
        // 0 < b is not the form of b > 0.
        {{"IF 0 < A THEN LOOP"}, {"    movf A,0,0", "    sublw 0", "NOP;#REQ#_BJUMP 0,STATUS,0,LOOP"}},
        {{"IF A > 0 THEN LOOP"}, {"    movf A,1,0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP"}},
        // A short local label.
        {{"IF 300 > D THEN LOOP"},
         {"    movlw 0", "    subwf DHHH,0,0", "NOP;#REQ#_BJUMP 0,STATUS,0,LOOP", "NOP;[BNZ#] QMCPLB2", "    movlw 0",
          "    subwf DHH,0,0", "NOP;#REQ#_BJUMP 0,STATUS,0,LOOP", "NOP;[BNZ#] QMCPLB2", "    movlw 1",
          "    subwf DH,0,0", "NOP;#REQ#_BJUMP 0,STATUS,0,LOOP", "NOP;[BNZ#] QMCPLB2", "    movlw 44",
          "    subwf D,0,0", "NOP;#REQ#_BJUMP 0,STATUS,0,LOOP", "QMCPLB2", "    movlb 0"}},
        // Two bits: the label line follows both jumps.
        {{"IF A.1 > B.0 THEN LOOP"},
         {"NOP;#REQ#_BJUMP 0,A,1,QMCPLBL2", "NOP;#REQ#_BJUMP 0,B,0,LOOP", "QMCPLBL2"}},
        {{"IF A.1 < B.0 THEN LOOP"},
         {"NOP;#REQ#_BJUMP 0,B,0,QMCPLBL2", "NOP;#REQ#_BJUMP 0,A,1,LOOP", "QMCPLBL2"}},
        // Two constants are compared as floating-point values.
        {{"IF 1.5 = 1.50 THEN LOOP"}, {"NOP;#REQ#_GOTO LOOP"}},
        {{"IF 0.1 = 0.10000001 THEN LOOP"}, {}},
        {{"IF 2 > 1.5 THEN LOOP"}, {"NOP;#REQ#_GOTO LOOP"}},
    };
    for (const LinesCase& c : cases) ExpectLines(c);
}

// A local label that jumps reach with another bank selected than the code
// that falls into it is followed by the default bank; a bit against a
// 32-bit value reads the value unsigned.
TEST(ConditionCompiler, LocalLabelsReachedWithOneBank) {
    const LinesCase cases[] = {
        // Entered in bank 1: the early exit leaves with it, the high byte's
        // test with bank 0.
        {{"SET_BANK X", "IF WE <> 65535 THEN LOOP"},
         {"    movlb 1", "    incf WE,0,0", "NOP;[BNZ#] QMCPLBL2", "    movlb 0", "    incf WEH,0", "QMCPLBL2",
          "    movlb 0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP"}},
        // bit >= x: x is 0, or 1 with the bit set; the early exits leave
        // with bank 1 or bank 0.
        {{"IF A.0 >= DE THEN LOOP"},
         {"    clrf WREG,0", "    btfsc A,0,0", "    movlw 1", "    addlw 1", "    movlb 1", "    movf DEHHH,1",
          "NOP;[BNZ#] QMCPLBL2", "    movf DEHH,1", "NOP;[BNZ#] QMCPLBL2", "    movlb 0", "    movf DEH,1",
          "NOP;[BNZ#] QMCPLBL2", "    subwf DE,0", "NOP;#REQ#_BJUMP 0,STATUS,0,LOOP", "QMCPLBL2", "    movlb 0"}},
        // bit > x: the bit set and x = 0; every jump leaves with bank 0.
        {{"IF A.0 > DE THEN LOOP"},
         {"NOP;#REQ#_BJUMP 0,A,0,QMCPLBL2", "    movf DE,0", "    iorwf DEH,0", "    movlb 1", "    iorwf DEHH,0",
          "    iorwf DEHHH,0", "    movlb 0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP", "QMCPLBL2"}},
    };
    for (const LinesCase& c : cases) ExpectLines(c);
}

// Comparisons with a FLOAT: zero and a constant at most a float by the
// bytes of the format, two floats compared for equality byte by byte (with
// every zero exponent equal), the rest by a routine with the integer
// converted first.
TEST(ConditionCompiler, FloatComparisonLines) {
    const LinesCase cases[] = {
        {{"IF F = 0 THEN LOOP"}, {"    movf F,1,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF 0.0 <> F THEN LOOP"}, {"    movf F,1,0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP"}},
        {{"IF F > 0 THEN LOOP"},
         {"    movf F,1,0", "NOP;[BZ#] QMCPLBL2", "NOP;#REQ#_BJUMP 0,FH,7,LOOP", "QMCPLBL2", "    movlb 0"}},
        {{"IF 0 < F THEN LOOP"},
         {"    movf F,1,0", "NOP;[BZ#] QMCPLBL2", "NOP;#REQ#_BJUMP 0,FH,7,LOOP", "QMCPLBL2", "    movlb 0"}},
        {{"IF F >= 0 THEN LOOP"},
         {"    movf F,1,0", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP", "NOP;#REQ#_BJUMP 0,FH,7,LOOP"}},
        // 2.0: the sign, then the exponent byte against 128.
        {{"IF F >= 2.0 THEN LOOP"},
         {"NOP;#REQ#_BJUMP 1,FH,7,QMCPLBL2", "    movlw 128", "    subwf F,0,0", "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP",
          "QMCPLBL2"}},
        {{"IF F >= 2.0 THEN LOOP"},
         {"NOP;#REQ#_BJUMP 1,FH,7,QMCPLBL2", "    movlw 128", "    cpfslt F", "NOP;#REQ#_GOTO LOOP", "QMCPLBL2"},
         1},
        {{"IF F >= 1.5 THEN LOOP"},
         {"    btfsc FH,7,0", "NOP;[BRA#] QMCPLBL2", "    movlw 0", "    subwf FHHH,0,0", "    movlw 0",
          "    subwfb FHH,0,0", "    movlw 64", "    subwfb FH,0,0", "    movlw 127", "    subwfb F,0,0",
          "NOP;#REQ#_BJUMP 1,STATUS,0,LOOP", "QMCPLBL2", "    movlb 0"}},
        // -1.5 <= f: the constant's bytes plus one.
        {{"IF -1.5 <= F THEN LOOP"},
         {"NOP;#REQ#_BJUMP 0,FH,7,LOOP", "    movlw 1", "    subwf FHHH,0,0", "    movlw 0", "    subwfb FHH,0,0",
          "    movlw 192", "    subwfb FH,0,0", "    movlw 127", "    subwfb F,0,0",
          "NOP;#REQ#_BJUMP 0,STATUS,0,LOOP"}},
        {{"IF F = G THEN LOOP"},
         {"    movf G,0,0", "    subwf F,0,0", "NOP;[BNZ#] QMCPLB2", "    movf F,1,0",
          "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP", "    movf GH,0,0", "    subwf FH,0,0", "NOP;[BNZ#] QMCPLB2",
          "    movf GHH,0,0", "    subwf FHH,0,0", "NOP;[BNZ#] QMCPLB2", "    movf GHHH,0,0", "    subwf FHHH,0,0",
          "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP", "QMCPLB2", "    movlb 0"}},
        {{"IF F <> G THEN LOOP"},
         {"    movf G,0,0", "    subwf F,0,0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP", "    movf F,1,0",
          "NOP;[BZ#] QMCPLBL2", "    movf GH,0,0", "    subwf FH,0,0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP",
          "    movf GHH,0,0", "    subwf FHH,0,0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP", "    movf GHHH,0,0",
          "    subwf FHHH,0,0", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP", "QMCPLBL2", "    movlb 0"}},
        // The routines: f <= g asks g >= f.
        {{"IF F <= G THEN LOOP"},
         Join({FloatCopy("G", "QM_SV5"), FloatCopy("F", "QM_SV6"),
               {Call("QM_FLOAT_GREAT_E_COMP"), "    sublw 1", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}})},
        {{"IF A >= F THEN LOOP"},
         Join({{"    movf A,0,0", Call("QM_U8_FLOAT")}, FloatCopy("F", "QM_SV6"),
               {Call("QM_FLOAT_GREAT_E_COMP"), "    sublw 1", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}})},
        {{"IF F > TOTAL THEN LOOP"},
         Join({{"    movff TOTAL,QM_SV5", "    movff TOTALH,QM_SV5H", Call("QM_U16_FLOAT")},
               FloatCopy("QM_SV5", "QM_SV6"), FloatCopy("F", "QM_SV5"),
               {Call("QM_FLOAT_GREAT_COMP"), "    sublw 1", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}})},
        {{"IF F <> 2.5 THEN LOOP"},
         Join({{"    clrf QM_SV5HHH,0", "    clrf QM_SV5HH,0", "    movlw 32", "    movwf QM_SV5H,0", "    movlw 128",
                "    movwf QM_SV5,0"},
               FloatCopy("F", "QM_SV6"),
               {Call("QM_FLOAT_EQUAL_COMP"), "    sublw 1", "NOP;#REQ#_BJUMP 0,STATUS,2,LOOP"}})},
        {{"IF F < -2.5 THEN LOOP"},
         Join({{"    clrf QM_SV5HHH,0", "    clrf QM_SV5HH,0", "    movlw 160", "    movwf QM_SV5H,0",
                "    movlw 128", "    movwf QM_SV5,0"},
               FloatCopy("F", "QM_SV6"),
               {Call("QM_FLOAT_GREAT_COMP"), "    sublw 1", "NOP;#REQ#_BJUMP 1,STATUS,2,LOOP"}})},
    };
    for (const LinesCase& c : cases) ExpectLines(c);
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
        // The scan goes on from its kept places, and the text is resolved too.
        {{"IF A = \"xy\" THEN L1"}, {"Variable Expected", "' xy ' not found"}},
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
