// LESSE, GTRE, LESS and GTR #SIGNED_<L><R>: jump to the label when the
// relation holds between the operands read as two's-complement values,
// else fall through. The opcodes are rows of the signed family; their code
// is the rule rows below, in the notation of the unsigned rows
// (compare_script.h), with the codes LE, GE, L and G and K the constant
// read as a signed value at the variable's width.
//
// Two variables are compared by the borrow of their difference corrected
// by their signs (N set exactly when the subtrahend is at most the
// minuend); a constant by the variable's sign first and then, within one
// sign, by unsigned byte arithmetic. Relative branch mode gives some byte
// and word shapes the compare-and-skip instructions (`m1`): their goto
// leaves straight after an instruction on the operand, with its bank
// selected, so they serve only operands in the access or default bank,
// where the label finds the bank it expects. Codes without rows are the
// mirrored code with the operands exchanged.
#include "expressions/integer_conventions.h"
#include "expressions/signed_maths.h"
#include "statements/comparisons.h"

namespace {

const CompareRule kRules[] = {
    // Two variables.
    {"LEBB", "", "movf L,0 ; subwf R,0 ; movf L,0 ; xorwf R,0 ; btfsc STATUS,0 ; xorlw 128 ; BJUMP 1,STATUS,4,T"},
    {"LEWW", "",
     "movf L,0 ; subwf R,0 ; movf LH,0 ; subwfb RH,0 ; movf LH,0 ; xorwf RH,0 ; btfsc STATUS,0 ; xorlw 128 ; "
     "BJUMP 1,STATUS,4,T"},
    {"LEDD", "",
     "movf L,0 ; subwf R,0 ; {1..3: movf L@,0 ; subwfb R@,0} ; movf LHHH,0 ; xorwf RHHH,0 ; btfsc STATUS,0 ; "
     "xorlw 128 ; BJUMP 1,STATUS,4,T"},
    {"GEBB", "", "movf R,0 ; subwf L,0 ; movf L,0 ; xorwf R,0 ; btfsc STATUS,0 ; xorlw 128 ; BJUMP 1,STATUS,4,T"},
    {"GEWW", "",
     "movf R,0 ; subwf L,0 ; movf RH,0 ; subwfb LH,0 ; movf LH,0 ; xorwf RH,0 ; btfsc STATUS,0 ; xorlw 128 ; "
     "BJUMP 1,STATUS,4,T"},
    {"GEDD", "",
     "movf R,0 ; subwf L,0 ; {1..3: movf R@,0 ; subwfb L@,0} ; movf LHHH,0 ; xorwf RHHH,0 ; btfsc STATUS,0 ; "
     "xorlw 128 ; BJUMP 1,STATUS,4,T"},
    {"LBB", "", "movf R,0 ; subwf L,0 ; movf L,0 ; xorwf R,0 ; btfsc STATUS,0 ; xorlw 128 ; BJUMP 0,STATUS,4,T"},
    {"LWW", "",
     "movf R,0 ; subwf L,0 ; movf RH,0 ; subwfb LH,0 ; movf LH,0 ; xorwf RH,0 ; btfsc STATUS,0 ; xorlw 128 ; "
     "BJUMP 0,STATUS,4,T"},
    {"LDD", "",
     "movf R,0 ; subwf L,0 ; {1..3: movf R@,0 ; subwfb L@,0} ; movf LHHH,0 ; xorwf RHHH,0 ; btfsc STATUS,0 ; "
     "xorlw 128 ; BJUMP 0,STATUS,4,T"},

    // A byte at most a constant.
    {"LEBC", "K=0", "BJUMP 1,L,7,T ; movf L,1 ; BJUMP 1,STATUS,2,T"},
    {"LEBC", "K=1..127 m1", "BJUMP 1,L,7,T ; movlw K ; cpfsgt L ; GOTO T ; RESETBANK"},
    {"LEBC", "K=1..127", "BJUMP 1,L,7,T ; movlw K+1 ; subwf L,0 ; BJUMP 0,STATUS,0,T"},
    {"LEBC", "K=-1", "BJUMP 1,L,7,T"},
    {"LEBC", "K=-2 m1", "BJUMP 0,L,7,S ; incfsz L,0 ; GOTO T ; S:"},
    {"LEBC", "K=-2", "BJUMP 0,L,7,S ; movlw 255 ; subwf L,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"LEBC", "m1", "btfss L,7 ; [BRA#] S ; movlw lo ; cpfsgt L ; GOTO T ; S: ; RESETBANK"},
    {"LEBC", "", "btfss L,7 ; [BRA#] S ; movlw lo+1 ; subwf L,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},

    // A constant at most a byte.
    {"LECB", "K=0", "BJUMP 0,R,7,T"},
    {"LECB", "K=1 m1", "btfsc R,7 ; [BRA#] S ; tstfsz R ; GOTO T ; S:"},
    {"LECB", "K=1..127", "btfsc R,7 ; [BRA#] S ; movlw K ; subwf R,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"LECB", "K=-1 m1", "BJUMP 0,R,7,T ; infsnz R,0 ; GOTO T"},
    {"LECB", "K=-1", "BJUMP 0,R,7,T ; incf R,0 ; BJUMP 1,STATUS,2,T"},
    {"LECB", "m1", "BJUMP 0,R,7,T ; movlw lo ; cpfslt R ; GOTO T"},
    {"LECB", "", "BJUMP 0,R,7,T ; movlw lo ; subwf R,0 ; BJUMP 1,STATUS,0,T"},

    // A byte less than a constant: nothing for -128 outside relative branch
    // mode, since no byte is less.
    {"LBC", "K=0", "BJUMP 1,L,7,T"},
    {"LBC", "K=1..127 m1", "BJUMP 1,L,7,T ; movlw K-1 ; cpfsgt L ; GOTO T ; RESETBANK"},
    {"LBC", "K=1..127", "BJUMP 1,L,7,T ; movf L,0 ; sublw K-1 ; BJUMP 1,STATUS,0,T"},
    {"LBC", "K=-1 m1", "BJUMP 0,L,7,S ; incfsz L,0 ; GOTO T ; S:"},
    {"LBC", "m1", "btfss L,7 ; [BRA#] S ; movlw K+255 ; cpfsgt L ; GOTO T ; S:"},
    {"LBC", "K=-127..-1", "movf L,0 ; xorlw 128 ; sublw K+127 ; BJUMP 1,STATUS,0,T"},
    {"LBC", "", "NOTHING"},

    // A constant less than a byte.
    {"LCB", "K=-1", "BJUMP 0,R,7,T"},
    {"LCB", "K=0 m1", "btfsc R,7 ; [BRA#] S ; tstfsz R ; GOTO T ; S:"},
    {"LCB", "K=1..127 m1", "btfsc R,7 ; [BRA#] S ; movlw K+1 ; cpfslt R ; GOTO T ; S:"},
    {"LCB", "K=0..127", "btfsc R,7 ; [BRA#] S ; movf R,0 ; sublw K ; BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"LCB", "m1", "BJUMP 0,R,7,T ; movlw K+1 ; cpfslt R ; GOTO T"},
    {"LCB", "", "movf R,0 ; xorlw 128 ; sublw K+128 ; BJUMP 0,STATUS,0,T"},

    // A word at most a constant.
    {"LEWC", "K=-1", "BJUMP 1,LH,7,T"},
    {"LEWC", "K=0", "BJUMP 1,LH,7,T ; movf L,0 ; iorwf LH,0 ; BJUMP 1,STATUS,2,T"},
    {"LEWC", "K=255", "BJUMP 1,LH,7,T ; movf LH,1 ; BJUMP 1,STATUS,2,T"},
    {"LEWC", "K=1..254",
     "BJUMP 1,LH,7,T ; movf LH,1 ; [BNZ#] S ; movf L,0 ; sublw lo ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"LEWC", "K=256..32767",
     "BJUMP 1,LH,7,T ; movf LH,0 ; sublw hi ; [BNC#] S ; BJUMP 0,STATUS,2,T ; movf L,0 ; sublw lo ; "
     "BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"LEWC", "",
     "BJUMP 0,LH,7,S ; movlw n0 ; subwf L,0 ; movlw n1 ; subwfb LH,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},

    // A constant at most a word.
    {"LECW", "K=0", "BJUMP 0,RH,7,T"},
    {"LECW", "K=1..254 m1",
     "btfsc RH,7 ; [BRA#] S ; movf RH,0 ; BJUMP 0,STATUS,2,T ; movlw K ; cpfslt R ; GOTO T ; S:"},
    {"LECW", "K=255 m1", "btfsc RH,7 ; [BRA#] S ; movf RH,1 ; BJUMP 0,STATUS,2,T ; infsnz R,0 ; GOTO T ; S:"},
    {"LECW", "K=1..255",
     "btfsc RH,7 ; [BRA#] S ; movf RH,1 ; BJUMP 0,STATUS,2,T ; movf R,0 ; sublw K-1 ; BJUMP 0,STATUS,0,T ; S: ; "
     "RESET"},
    {"LECW", "K=256..32767",
     "btfsc RH,7 ; [BRA#] S ; movlw lo ; subwf R,0 ; movlw hi ; subwfb RH,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"LECW", "", "BJUMP 0,RH,7,T ; movlw lo ; subwf R,0 ; movlw hi ; subwfb RH,0 ; BJUMP 1,STATUS,0,T"},

    // A word less than a constant.
    {"LWC", "K=-32768..-1",
     "btfss LH,7 ; [BRA#] S ; movlw lo ; subwf L,0 ; movlw hi ; subwfb LH,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"LWC", "K=0", "BJUMP 1,LH,7,T"},
    {"LWC", "K=256..32767 lo=0", "BJUMP 1,LH,7,T ; movf LH,0 ; sublw hi-1 ; BJUMP 1,STATUS,0,T"},
    {"LWC", "", "BJUMP 1,LH,7,T ; movlw lo ; subwf L,0 ; movlw hi ; subwfb LH,0 ; BJUMP 0,STATUS,0,T"},

    // A constant less than a word.
    {"LCW", "K=-1", "BJUMP 0,RH,7,T"},
    {"LCW", "K=-32768..-2", "BJUMP 0,RH,7,T ; movlw n0 ; subwf R,0 ; movlw n1 ; subwfb RH,0 ; BJUMP 1,STATUS,0,T"},
    {"LCW", "K=0", "btfsc RH,7 ; [BRA#] S ; movf R,0 ; iorwf RH,0 ; BJUMP 0,STATUS,2,T ; S: ; RESET"},
    {"LCW", "K=254",
     "BJUMP 1,RH,7,S ; movf RH,1 ; BJUMP 0,STATUS,2,T ; incf R,0 ; BJUMP 1,STATUS,2,T ; movlw 255 ; subwf R,0 ; "
     "movlw 0 ; subwfb RH,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"LCW", "K=255", "BJUMP 1,RH,7,S ; movf RH,1 ; BJUMP 0,STATUS,2,T ; S: ; RESET"},
    {"LCW", "lo=255", "BJUMP 1,RH,7,S ; movlw hi+1 ; subwf RH,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"LCW", "", "BJUMP 1,RH,7,S ; movlw lo+1 ; subwf R,0 ; movlw hi ; subwfb RH,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},

    // Dwords and constants: a non-negative constant against a non-negative
    // dword is the unsigned comparison.
    {"LEDC", "K=-1", "BJUMP 1,LHHH,7,T"},
    {"LEDC", "K=0..2147483647", "BJUMP 1,LHHH,7,T ; UNSIGNED(LEDC)"},
    {"LEDC", "",
     "btfss LHHH,7 ; [BRA#] S ; movlw n0 ; subwf L,0 ; {1..3: movlw n@ ; subwfb L@,0} ; BJUMP 0,STATUS,0,T ; S: ; "
     "RESET"},
    {"LECD", "K=0", "BJUMP 0,RHHH,7,T"},
    {"LECD", "K=1..2147483647", "btfsc RHHH,7 ; [BRA#] S ; UNSIGNED(LECD) ; S: ; RESET"},
    {"LECD", "", "BJUMP 0,RHHH,7,T ; movlw b0 ; subwf R,0 ; {1..3: movlw b@ ; subwfb R@,0} ; BJUMP 1,STATUS,0,T"},
    // A dword less than a positive constant, byte by byte from the top.
    {"LDC", "K=-2147483648..-1",
     "BJUMP 0,LHHH,7,S ; movlw b0 ; subwf L,0 ; {1..3: movlw b@ ; subwfb L@,0} ; BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"LDC", "K=0", "BJUMP 1,LHHH,7,T"},
    {"LDC", "",
     "BJUMP 1,LHHH,7,T ; {3..1: movlw b@ ; subwf L@,0 ; BJUMP 0,STATUS,0,T ; BJUMP 0,STATUS,2,S} ; movlw b0 ; "
     "subwf L,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},

    // A dword greater than a constant: a negative dword never is when K is
    // not negative, a non-negative one always is when K is; then the
    // magnitude, by the bytes that K leaves to test.
    {"GDC", "K=0", "btfsc LHHH,7 ; [BRA#] S ; movf L,0 ; {1..3: iorwf L@,0} ; BJUMP 0,STATUS,2,T ; S: ; RESET"},
    {"GDC", "K=1..254",
     "btfsc LHHH,7 ; [BRA#] S ; movf LH,0 ; iorwf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movlw K+1 ; "
     "subwf L,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GDC", "K=255",
     "btfsc LHHH,7 ; [BRA#] S ; movf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movf LH,1 ; BJUMP 0,STATUS,2,T ; "
     "S: ; RESET"},
    {"GDC", "K=256..65534 lo=255",
     "btfsc LHHH,7 ; [BRA#] S ; movf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movlw hi+1 ; subwf LH,0 ; "
     "BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GDC", "K=256..65534",
     "btfsc LHHH,7 ; [BRA#] S ; movf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movlw lo+1 ; subwf L,0 ; "
     "movlw hi ; subwfb LH,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GDC", "K=65535",
     "btfsc LHHH,7 ; [BRA#] S ; movf LHHH,1 ; BJUMP 0,STATUS,2,T ; movf LHH,1 ; BJUMP 0,STATUS,2,T ; S: ; RESET"},
    {"GDC", "K=16777215", "btfsc LHHH,7 ; [BRA#] S ; movf LHHH,1 ; BJUMP 0,STATUS,2,T ; S: ; RESET"},
    {"GDC", "K=134217727", "btfsc LHHH,7 ; [BRA#] S ; movlw 8 ; subwf LHHH,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GDC", "K=0..2147483647 b0!=255",
     "btfsc LHHH,7 ; [BRA#] S ; movlw b0+1 ; subwf L,0 ; {1..3: movlw b@ ; subwfb L@,0} ; BJUMP 1,STATUS,0,T ; "
     "S: ; RESET"},
    {"GDC", "K=0..2147483647",
     "btfsc LHHH,7 ; [BRA#] S ; {3..1: movf L@,0 ; sublw b@ ; BJUMP 0,STATUS,0,T ; [BNZ#] S} ; movf L,0 ; "
     "sublw 255 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"GDC", "b0!=255",
     "BJUMP 0,LHHH,7,T ; movlw b0+1 ; subwf L,0 ; {1..3: movlw b@ ; subwfb L@,0} ; BJUMP 1,STATUS,0,T ; S: ; "
     "RESET"},
    {"GDC", "",
     "BJUMP 0,LHHH,7,T ; {3..1: movf L@,0 ; sublw b@ ; BJUMP 0,STATUS,0,T ; [BNZ#] S} ; movf L,0 ; sublw 255 ; "
     "BJUMP 0,STATUS,0,T ; S: ; RESET"},
};

// The constant of a form at the variable's width, as a signed value.
int64_t SignedConstant(const std::string& text, int width) {
    const uint32_t v = ConstantValue(text);
    if (width == 1) return static_cast<int8_t>(v & 0xFF);
    if (width == 2) return static_cast<int16_t>(v & 0xFFFF);
    return static_cast<int32_t>(v);
}

// The condition code of a relation over the opcode's form; the constant,
// read at the variable's width, is handed on as its signed value.
void Compare(const char* relation, const SignedOperands& o) {
    CompareOperands ops{o.A, 0, o.B, 0, o.D};
    int64_t K = 0;
    if (o.form.left == 0 || o.form.right == 0) {
        std::string& constant = o.form.left == 0 ? ops.left : ops.right;
        K = SignedConstant(constant, o.form.left + o.form.right);
        constant = std::to_string(K);
    }
    SignedCondJump(std::string(relation) + TypeLetter(o.form.left) + TypeLetter(o.form.right), ops, K);
}

void LessOrEqual(const SignedOperands& o) { Compare("LE", o); }
void GreaterOrEqual(const SignedOperands& o) { Compare("GE", o); }
void Less(const SignedOperands& o) { Compare("L", o); }
void Greater(const SignedOperands& o) { Compare("G", o); }

const SignedOpcode kComparisonRows[] = {
    {"LESSE#SIGNED_0808", {1, 1, 0}, LessOrEqual},
    {"LESSE#SIGNED_08CV", {1, 0, 0}, LessOrEqual},
    {"LESSE#SIGNED_CV08", {0, 1, 0}, LessOrEqual},
    {"LESSE#SIGNED_1616", {2, 2, 0}, LessOrEqual},
    {"LESSE#SIGNED_16CV", {2, 0, 0}, LessOrEqual},
    {"LESSE#SIGNED_CV16", {0, 2, 0}, LessOrEqual},
    {"LESSE#SIGNED_3232", {4, 4, 0}, LessOrEqual},
    {"LESSE#SIGNED_32CV", {4, 0, 0}, LessOrEqual},
    {"LESSE#SIGNED_CV32", {0, 4, 0}, LessOrEqual},
    {"GTRE#SIGNED_0808", {1, 1, 0}, GreaterOrEqual},
    {"GTRE#SIGNED_08CV", {1, 0, 0}, GreaterOrEqual},
    {"GTRE#SIGNED_CV08", {0, 1, 0}, GreaterOrEqual},
    {"GTRE#SIGNED_1616", {2, 2, 0}, GreaterOrEqual},
    {"GTRE#SIGNED_16CV", {2, 0, 0}, GreaterOrEqual},
    {"GTRE#SIGNED_CV16", {0, 2, 0}, GreaterOrEqual},
    {"GTRE#SIGNED_3232", {4, 4, 0}, GreaterOrEqual},
    {"GTRE#SIGNED_32CV", {4, 0, 0}, GreaterOrEqual},
    {"GTRE#SIGNED_CV32", {0, 4, 0}, GreaterOrEqual},
    {"LESS#SIGNED_0808", {1, 1, 0}, Less},
    {"LESS#SIGNED_08CV", {1, 0, 0}, Less},
    {"LESS#SIGNED_CV08", {0, 1, 0}, Less},
    {"LESS#SIGNED_1616", {2, 2, 0}, Less},
    {"LESS#SIGNED_16CV", {2, 0, 0}, Less},
    {"LESS#SIGNED_CV16", {0, 2, 0}, Less},
    {"LESS#SIGNED_3232", {4, 4, 0}, Less},
    {"LESS#SIGNED_32CV", {4, 0, 0}, Less},
    {"LESS#SIGNED_CV32", {0, 4, 0}, Less},
    {"GTR#SIGNED_0808", {1, 1, 0}, Greater},
    {"GTR#SIGNED_08CV", {1, 0, 0}, Greater},
    {"GTR#SIGNED_CV08", {0, 1, 0}, Greater},
    {"GTR#SIGNED_1616", {2, 2, 0}, Greater},
    {"GTR#SIGNED_16CV", {2, 0, 0}, Greater},
    {"GTR#SIGNED_CV16", {0, 2, 0}, Greater},
    {"GTR#SIGNED_3232", {4, 4, 0}, Greater},
    {"GTR#SIGNED_32CV", {4, 0, 0}, Greater},
    {"GTR#SIGNED_CV32", {0, 4, 0}, Greater},
};

}  // namespace

std::span<const CompareRule> SignedRules() { return kRules; }
std::span<const SignedOpcode> SignedComparisonRows() { return kComparisonRows; }
