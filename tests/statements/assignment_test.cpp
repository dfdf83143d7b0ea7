// The assignment: the code chosen by target kind, source kind and prefix
// (exact lines for the forms this handler writes or chooses itself), and
// the errors of bad right sides.
#include "driver/compile_driver.h"
#include "driver/driver_state.h"
#include "driver/labels.h"
#include "driver/symbols.h"
#include "library/routine_flags.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace assignment_test {

namespace {

// Access RAM: X, Y (bytes), W (word), D (dword), F, G (floats). Banked: Z
// at 0x123. PTR1 is a WORD over FSR1L. TABLE is a label.
void PrepareAssignment(int pass = 4) {
    PrepareCodegen(1);
    AddLabel("TABLE");
    Driver.PassNumber = pass;
    DeclareAt(TypeByte, "X", 0x20);
    DeclareAt(TypeByte, "Y", 0x21);
    DeclareAt(TypeWord, "W", 0x22);
    DeclareAt(TypeDword, "D", 0x24);
    DeclareAt(TypeFloat, "F", 0x28);
    DeclareAt(TypeFloat, "G", 0x2C);
    DeclareAt(TypeByte, "Z", 0x123);
    DeclareAt(TypeWord, "PTR1", 0xFE1);
}

void CompileAssignmentLine(const std::string& line, int pass = 4) {
    PrepareAssignment(pass);
    LoadProgramLines({line});
    CompileLine();
}

struct LinesCase {
    const char* line;
    TextList code;
};

}  // namespace

TEST(Assignment, LinesOfTheFormsItChooses) {
    const LinesCase cases[] = {
        {"X = 5", {"    movlw 5", "    movwf X,0"}},
        {"LET Y = X", {"    movff X,Y"}},
        {"X = \"A\"", {"    movlw 65", "    movwf X,0"}},
        // VARPTR: the address as a constant; into a word over an FSR, lfsr.
        {"W = VARPTR(Z)", {"    movlw 1", "    movwf WH,0", "    movlw 35", "    movwf W,0"}},
        {"W = VARPTR Z", {"    movlw 1", "    movwf WH,0", "    movlw 35", "    movwf W,0"}},
        {"PTR1 = VARPTR(Z)", {"    lfsr 1,Z"}},
        {"X.3 = VARPTR(Y)", {"    bsf X,3,0"}},
        // A label: its address by the assembler, from an expression.
        {"W = TABLE",
         {"    movlw ((TABLE >> 8) & 255)", "    movwf WH,0", "    movlw (TABLE & 255)", "    movwf W,0"}},
        {"X = TABLE", {"    movlw (TABLE & 255)", "    movwf X,0"}},
        // Constants into a FLOAT: -5 is -5.0, ~5 the unsigned 4294967290.
        {"F = -5", {"    clrf FHHH,0", "    clrf FHH,0", "    movlw 160", "    movwf FH,0", "    movlw 129",
                    "    movwf F,0"}},
        {"F = ~5", {"    clrf FHHH,0", "    clrf FHH,0", "    clrf FH,0", "    movlw 159", "    movwf F,0"}},
        // Written without a minus sign, 3000000000 is 3000000000.0, not negative.
        {"F = 3000000000", {"    movlw 94", "    movwf FHHH,0", "    movlw 208", "    movwf FHH,0", "    movlw 50",
                            "    movwf FH,0", "    movlw 158", "    movwf F,0"}},
        // A complement in the target's width.
        {"X = ~$F0", {"    movlw 15", "    movwf X,0"}},
        {"F = -2.5", {"    clrf FHHH,0", "    clrf FHH,0", "    movlw 160", "    movwf FH,0", "    movlw 128",
                      "    movwf F,0"}},
        // A negated floating-point literal into an integer keeps its sign.
        {"X = -2.5", {"    movlw 254", "    movwf X,0"}},
        // A FLOAT negated into a FLOAT: the sign flipped in the copy.
        {"G = -F",
         {"    movff FHHH,GHHH", "    movff FHH,GHH", "    movff FH,GH", "    movlw 128", "    xorwf GH,1,0",
          "    movff F,G"}},
        {"F = -F", {"    movlw 128", "    xorwf FH,1,0"}},
    };
    for (const LinesCase& c : cases) {
        CompileAssignmentLine(c.line);
        EXPECT_EQ(TakeErrors(), TextList{}) << c.line;
        EXPECT_EQ(TakeCode(), c.code) << c.line;
    }
}

// A FLOAT negated into an integer goes through the truncating routine,
// whose flag is set in every pass.
TEST(Assignment, NegatedFloatIntoAWord) {
    CompileAssignmentLine("W = -F", 3);
    EXPECT_TRUE(Driver.CodeList.empty());
    EXPECT_EQ(LibraryNeeded[QM_FLOAT_SIGN_32], 1);
    CompileAssignmentLine("W = -F");
    EXPECT_EQ(TakeErrors(), TextList{});
    EXPECT_EQ(TakeCode(), (TextList{"    movff FHHH,QM_SV5HHH", "    movff FHH,QM_SV5HH", "    movff FH,QM_SV5H",
                                    "    movff F,QM_SV5", "    movlw 128", "    xorwf QM_SV5H,1,0",
                                    "NOP;#REQ#_CALL QM_FLOAT_SIGN_32", "    movff QM_SV5HH,WH", "    movwf W,0"}));
}

TEST(Assignment, BadRightSides) {
    const struct {
        const char* line;
        TextList messages;
    } cases[] = {
        {"X 5", {"'=' missing"}},
        {"X =", {"Value Expected"}},  // the counter's error ends the statement
        {"Q = 1", {"' Q ' not found"}},
        {"X = Q", {"' Q ' not found"}},
        // One fault, one message: none for what follows from it.
        {"X = X * * 2", {"Value Expected"}},
        {"X.9 = 1", {"Bit number out of range: X.9"}},
        // Constants that do not fit their target.
        {"X = 300", {"Constant 300 out of range for the BYTE X"}},
        {"X = 255", {}},
        {"X = -129", {"Constant -129 out of range for the BYTE X"}},
        {"W = 65536", {"Constant 65536 out of range for the WORD W"}},
        {"W = 65535", {}},
        {"X.0 = 256", {"Constant 256 out of range for the bit X.0"}},
        {"X = 255.9", {}},
        {"X = 256.5", {"Constant 256.5 out of range for the BYTE X"}},
        {"D = 1.0E10", {"Constant 1.0E10 out of range for the DWORD D"}},
        {"D = 4294967295.0", {}},
        {"X = VARPTR(Z)", {"Constant VARPTR(Z) = 291 out of range for the BYTE X"}},
        // A literal written without a minus sign is its unsigned value.
        {"X = $FFFFFFFF", {"Constant $FFFFFFFF out of range for the BYTE X"}},
        {"W = -4294967295", {"Constant -4294967295 out of range for the WORD W"}},
        {"D = $FFFFFFFF", {}},
        // A complement is taken in the target's width: the constant must fit.
        {"X = ~$F0", {}},
        {"X = ~128", {}},
        {"W = ~$8000", {}},
        {"X = ~300", {"Constant ~300 out of range for the BYTE X"}},
        {"X.0 = ~255", {}},
        // Values a target cannot take.
        {"X = ~1.5", {"Cannot complement a FLOAT"}},
        {"F = ~1.5", {"Cannot complement a FLOAT"}},
        {"F = ~G", {"Cannot complement a FLOAT"}},
        {"W = -TABLE", {"The address of TABLE cannot be negated or complemented"}},
        {"X = \"AB\"", {"Cannot assign a string to X"}},
        {"TABLE = 5", {"Cannot assign a value to TABLE"}},
        {"X = BYTE", {"BYTE has no value to assign"}},
        // VARPTR's operand.
        {"X = VARPTR(Y) + 1", {"VARPTR must stand alone on the right of '='"}},
        {"X = VARPTR(Y) : Y = 1", {}},
        {"W = -VARPTR(Y)", {"VARPTR cannot be negated or complemented"}},
        {"X = VARPTR(Y", {"parentheses missing"}},
        {"X = VARPTR()", {"Value Missing"}},
        // A unary prefix before one operand goes to the unary generators.
        {"X = -Y", {}},
        {"W = ~5", {}},
        // A bit cannot be the value shifted into a float.
        {"F = Y << 2", {}},
        {"F = Y.1 << 2", {"Unsupported SHIFT"}},
        {"X = Y << 2", {}},
        {"X = Y + 1", {}},
        // Every operation writes the target, so an expression may hold only
        // one, and only a literal may carry a sign inside it.
        {"X = -Y + 1", {"Only a literal can be negated or complemented in an expression"}},
        {"X = Y + Y + 1", {"Only one operator is allowed in an expression"}},
        // Text after the operands is no part of the value: it is refused, not
        // dropped. A statement end, a comment or the next statement may follow.
        {"X = Y MOD 3", {"Unexpected text after the operand: MOD 3"}},
        {"X = Y % 3", {"Unexpected text after the operand: % 3"}},
        {"X = Y garbage", {"Unexpected text after the operand: garbage"}},
        {"X = 5 junk", {"Unexpected text after the operand: junk"}},
        {"X = -Y 1", {"Unexpected text after the operand: 1"}},
        {"X = Y.1 Z", {"Unexpected text after the operand: Z"}},
        {"F = 1.5E-3 Z", {"Unexpected text after the operand: Z"}},
        {"X = Y + 3 garbage", {"Unexpected text after the operand: garbage"}},
        {"X = Y << 2 Y", {"Unexpected text after the operand: Y"}},
        {"X = Y ' a comment", {}},
        {"X = Y ; a comment", {}},
        {"X = Y + 3 : Y = 1", {}},
        {"X = Y : Y = 1", {}},
    };
    for (const auto& c : cases) {
        CompileAssignmentLine(c.line, 3);
        EXPECT_EQ(TakeErrors(), c.messages) << c.line;
    }
}

}  // namespace assignment_test
