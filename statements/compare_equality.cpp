// Equality and inequality: the rows of E and NE over bytes, words, 32-bit
// values, bits and constants. A pair whose left letter comes later in the
// order B, C, T, W, D than its right one (EWB) is compiled as the exchanged
// pair (EBW). Rows for "ECW/NECW" serve both codes: `eq` in their final
// jump is 1 for E and 0 for NE. The constant K lies in the variable's range
// here, and a bit's constant is 0 or 1.
#include "statements/comparisons.h"

namespace {

// Picks the instruction sequence for an equality test by the operands' types and the constant.
// Within one code the first row whose case holds wins, so narrow cases stand above the row with
// the empty case. A word against K=256 fits both k=256 and lo=0: the earlier row decrements RH
// from 1 to 0 and ORs in R, so Z is set only for 256. The wreg rows precede those that load k with
// movlw, which would overwrite the operand held in W. The m1 rows skip the goto on a match: decfsz
// L,0 with L=1 gives 0 and passes over GOTO T.
const CompareRule kRules[] = {
    {"EBB", "", "movf L,0 ; subwf R,0 ; BJUMP 1,STATUS,2,T"},
    {"EBC", "wreg", "xorlw k ; BJUMP 1,STATUS,2,T"},
    {"EBC", "k=0", "movf L,1 ; BJUMP 1,STATUS,2,T"},
    {"EBC", "k=255", "incf L,0 ; BJUMP 1,STATUS,2,T"},
    {"EBC", "", "movlw k ; subwf L,0 ; BJUMP 1,STATUS,2,T"},
    {"EBT/NEBT", "", "movf L,0 ; btfsc R,b ; sublw 1 ; BJUMP eq,STATUS,2,T"},
    {"EBW", "m0", "movf RH,1 ; BJUMP 0,STATUS,2,S ; movf R,0 ; subwf L,0 ; BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"EBW", "m1", "movf R,0 ; cpfseq L ; [BRA#] S ; movf RH,0 ; BJUMP 1,STATUS,2,T ; S:"},
    {"EBD", "",
     "movf RHH,0 ; iorwf RHHH,0 ; [BNZ#] S ; movf RH,0 ; iorwf RHH,0 ; [BNZ#] S ; movf R,0 ; xorwf L,0 ; "
     "BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"ECT", "K=0", "BJUMP 0,R,b,T"},
    {"NECT", "K=0", "BJUMP 1,R,b,T"},
    {"ECT/NECT", "K=1", "BJUMP eq,R,b,T"},
    {"ETT/NETT", "a=b", "movf L,0 ; xorwf R,0 ; andlw 2^a ; BJUMP eq,STATUS,2,T"},
    {"ETT/NETT", "", "clrf WREG ; btfsc L,a ; addlw 1 ; btfsc R,b ; sublw 1 ; BJUMP eq,STATUS,2,T"},
    {"ETW", "", "MoveBitToW(L,a) ; movf RH,1 ; [BNZ#] S ; subwf R,0 ; BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"ETD", "",
     "MoveBitToW(L,a) ; {3..1: movf R@,1 ; [BNZ#] S} ; subwf R,0 ; BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"EWW", "m0",
     "movf RH,0 ; subwf LH,0 ; BJUMP 0,STATUS,2,S ; movf R,0 ; subwf L,0 ; BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"EWW", "m1", "movf L,0 ; cpfseq R ; [BRA#] S ; movf LH,0 ; xorwf RH,0 ; BJUMP 1,STATUS,2,T ; S:"},
    {"EWD", "m0",
     "{0..1: movf R@,0 ; subwf L@,0 ; BJUMP 0,STATUS,2,S} ; movf RHH,1 ; BJUMP 0,STATUS,2,S ; movf RHHH,1 ; "
     "BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"EWD", "m1",
     "{0..1: movf R@,0 ; cpfseq L@ ; [BRA#] S} ; movf RHH,0 ; [BNZ#] S ; movf RHHH,0 ; BJUMP 1,STATUS,2,T ; S:"},
    // A byte that differs leaves Z clear at S, so the final jump is not taken.
    {"EDD", "m0",
     "{3..1: movf R@,0 ; xorwf L@,0 ; BJUMP 0,STATUS,2,S} ; movf R,0 ; xorwf L,0 ; S: ; BJUMP 1,STATUS,2,T"},
    {"EDD", "m1", "{0..2: movf L@,0 ; cpfseq R@ ; [BRA#] S} ; movf LHHH,0 ; xorwf RHHH,0 ; BJUMP 1,STATUS,2,T ; S:"},

    // A word against a constant; both code forms alike.
    {"NECW", "k=65535", "incf R,0 ; [BNZ#] S ; incf RH,0 ; S: ; BJUMP 0,STATUS,2,T"},
    {"ECW/NECW", "k=0", "movf RH,0 ; iorwf R,0 ; BJUMP eq,STATUS,2,T"},
    {"ECW/NECW", "k=1", "decf R,0 ; iorwf RH,0 ; BJUMP eq,STATUS,2,T"},
    {"ECW/NECW", "k=2..254", "movf R,0 ; xorlw k ; iorwf RH,0 ; BJUMP eq,STATUS,2,T"},
    {"ECW/NECW", "k=255", "incf R,0 ; iorwf RH,0 ; BJUMP eq,STATUS,2,T"},
    {"ECW/NECW", "k=256", "decf RH,0 ; iorwf R,0 ; BJUMP eq,STATUS,2,T"},
    {"ECW", "k=65535", "incf R,0 ; ZSKIP(incf RH,0) ; BJUMP 1,STATUS,2,T"},
    {"ECW/NECW", "lo=0", "movf RH,0 ; xorlw hi ; iorwf R,0 ; BJUMP eq,STATUS,2,T"},
    {"ECW/NECW", "lo=1", "decf R,0 ; movlw hi ; ZSKIP(xorwf RH,0) ; BJUMP eq,STATUS,2,T"},
    {"ECW/NECW", "lo=255", "incf R,0 ; movlw hi ; ZSKIP(xorwf RH,0) ; BJUMP eq,STATUS,2,T"},
    {"ECW/NECW", "", "movf RH,0 ; xorlw hi ; movlw lo ; ZSKIP(xorwf R,0) ; BJUMP eq,STATUS,2,T"},

    // A 32-bit value against a constant.
    {"ECD/NECD", "K=0", "movf RHHH,0 ; iorwf RHH,0 ; iorwf RH,0 ; iorwf R,0 ; BJUMP eq,STATUS,2,T"},
    {"ECD/NECD", "K=1", "decf R,0 ; {1..3: iorwf R@,0} ; BJUMP eq,STATUS,2,T"},
    {"ECD/NECD", "K=2..254", "movf R,0 ; xorlw K ; {1..3: iorwf R@,0} ; BJUMP eq,STATUS,2,T"},
    {"ECD/NECD", "K=255", "incf R,0 ; {1..3: iorwf R@,0} ; BJUMP eq,STATUS,2,T"},
    {"ECD/NECD", "K=256", "decf RH,0 ; iorwf R,0 ; iorwf RHH,0 ; iorwf RHHH,0 ; BJUMP eq,STATUS,2,T"},
    {"ECD", "K=257..65535 lo=0",
     "movf R,0 ; iorwf RHH,0 ; iorwf RHHH,0 ; BJUMP 0,STATUS,2,S ; movf RH,0 ; xorlw hi ; BJUMP 1,STATUS,2,T ; S: ; "
     "RESET"},
    {"ECD", "K=257..65535 lo=255",
     "incf R,0 ; iorwf RHH,0 ; iorwf RHHH,0 ; BJUMP 0,STATUS,2,S ; movf RH,0 ; xorlw hi ; BJUMP 1,STATUS,2,T ; S: ; "
     "RESET"},
    {"ECD", "K=257..65535",
     "movf RH,0 ; xorlw hi ; movlw lo ; ZSKIP(xorwf R,0) ; iorwf RHH,0 ; iorwf RHHH,0 ; BJUMP 1,STATUS,2,T"},
    {"ECD", "m0",
     "movf RHHH,0 ; xorlw b3 ; movlw b0 ; ZSKIP(xorwf R,0) ; movlw b1 ; ZSKIP(xorwf RH,0) ; movlw b2 ; "
     "ZSKIP(xorwf RHH,0) ; BJUMP 1,STATUS,2,T"},
    {"ECD", "m1", "{0..2: movlw b@ ; cpfseq R@ ; [BRA#] S} ; movf RHHH,0 ; xorlw b3 ; BJUMP 1,STATUS,2,T ; S:"},
    {"NECD", "K=257..65534 lo=0",
     "movf R,0 ; iorwf RHH,0 ; iorwf RHHH,0 ; BJUMP 0,STATUS,2,T ; movf RH,0 ; xorlw hi ; BJUMP 0,STATUS,2,T"},
    {"NECD", "K=257..65534",
     "movf RHH,0 ; iorwf RHHH,0 ; BJUMP 0,STATUS,2,T ; movf R,0 ; xorlw lo ; BJUMP 0,STATUS,2,T ; movf RH,0 ; "
     "xorlw hi ; BJUMP 0,STATUS,2,T"},
    {"NECD", "K=65535", "incf R,0 ; iorwf RHH,0 ; iorwf RHHH,0 ; BJUMP 0,STATUS,2,T ; incf RH,0 ; BJUMP 0,STATUS,2,T"},
    {"NECD", "K=65536", "decf RHH,0 ; iorwf R,0 ; iorwf RH,0 ; iorwf RHHH,0 ; BJUMP 0,STATUS,2,T"},
    {"NECD", "", "{0..3: movf R@,0 ; xorlw b@ ; BJUMP 0,STATUS,2,T}"},

    {"NEBB", "m0", "movf L,0 ; subwf R,0 ; BJUMP 0,STATUS,2,T"},
    {"NEBB", "m1", "movf L,0 ; cpfseq R ; GOTO T"},
    {"NEBC", "m0 k=0 wreg", "tstfsz L ; GOTO T"},
    {"NEBC", "m0 k=0", "movf L,1 ; BJUMP 0,STATUS,2,T"},
    {"NEBC", "m0 k=255", "incf L,0 ; BJUMP 0,STATUS,2,T"},
    {"NEBC", "m1 k=0", "tstfsz L ; GOTO T"},
    {"NEBC", "m1 k=1", "decfsz L,0 ; GOTO T"},
    {"NEBC", "m1 k=255", "incfsz L,0 ; GOTO T"},
    {"NEBC", "wreg", "sublw k ; BJUMP 0,STATUS,2,T"},
    {"NEBC", "m0", "movlw k ; subwf L,0 ; BJUMP 0,STATUS,2,T"},
    {"NEBC", "m1", "movlw k ; cpfseq L ; GOTO T"},
    {"NEBW", "m0", "movf RH,1 ; BJUMP 0,STATUS,2,T ; movf R,0 ; subwf L,0 ; BJUMP 0,STATUS,2,T"},
    {"NEBW", "m1", "movf R,0 ; cpfseq L ; GOTO T ; tstfsz RH ; GOTO T"},
    {"NEBD", "", "movf R,0 ; subwf L,0 ; BJUMP 0,STATUS,2,T ; {1..3: movf R@,1 ; BJUMP 0,STATUS,2,T}"},
    {"NETW", "", "MoveBitToW(L,a) ; movf RH,1 ; BJUMP 0,STATUS,2,T ; subwf R,0 ; BJUMP 0,STATUS,2,T"},
    {"NETD", "", "MoveBitToW(L,a) ; {1..3: movf R@,1 ; BJUMP 0,STATUS,2,T} ; subwf R,0 ; BJUMP 0,STATUS,2,T"},
    {"NEWW", "m0", "{1..0: movf R@,0 ; subwf L@,0 ; BJUMP 0,STATUS,2,T}"},
    {"NEWW", "m1", "{0..1: movf L@,0 ; cpfseq R@ ; GOTO T}"},
    {"NEWD", "", "{0..1: movf R@,0 ; subwf L@,0 ; BJUMP 0,STATUS,2,T} ; {2..3: movf R@,1 ; BJUMP 0,STATUS,2,T}"},
    {"NEDD", "", "{0..3: movf R@,0 ; subwf L@,0 ; BJUMP 0,STATUS,2,T}"},
};

}  // namespace

// The span refers to the table itself, and the dispatcher's index, built once on first use, keeps
// pointers to its rows, so the array must stay at namespace scope and outlive every comparison.
// The index keeps the row order within each code, and a row listed as ECW/NECW is entered under
// both. A code without a fitting row is tried again with its operands exchanged: ECB has none here
// and is compiled as EBC. Only when both attempts fail is Unknown Comparison reported, so a new
// pair needs rows in one operand order, with cases that together cover each constant and both code
// forms.
std::span<const CompareRule> EqualityRules() { return kRules; }
