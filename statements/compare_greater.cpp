// Greater-than and less-than: the rows of G over bytes, words, 32-bit
// values, bits and constants, and the two L codes that are not simply the
// G code of the exchanged operands. The constant K is a whole number for
// which the relation depends on the variable's value (compare_dispatch.cpp
// decides the others): 0 < K <= max on the left of a variable, 0 <= K < max
// on its right; a bit's constant is 0 or 1.
#include "statements/comparisons.h"

namespace {

const CompareRule kRules[] = {
    {"GBB", "", "movf L,0 ; subwf R,0 ; BJUMP 0,STATUS,0,T"},
    {"GBC", "k=0", "movf L,1 ; BJUMP 0,STATUS,2,T"},
    {"GBC", "m0", "movlw k+1 ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    {"GBC", "m1", "movlw k+1 ; cpfslt L ; GOTO T"},
    {"GBT", "", "MoveBitToW(R,b) ; subwf L,0 ; [BZ#] S ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GBW", "", "movf RH,1 ; [BNZ#] S ; movf L,0 ; subwf R,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},
    // The final jump is a bit jump, which leaves the default bank, rather
    // than a fixed branch, which would reach the label with R's bank (and
    // only from nearby).
    {"GBD", "",
     "movf RHHH,1 ; [BNZ#] S ; {2..1: movf R@,0 ; [BNZ#] S} ; movf L,0 ; subwf R,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET",
     LocalLabel::Short},
    {"GCB", "k=1", "movf R,1 ; BJUMP 1,STATUS,2,T"},
    {"GCB", "m0", "movlw K ; subwf R,0 ; BJUMP 0,STATUS,0,T"},
    {"GCB", "m1 k=255", "incfsz R,0 ; GOTO T"},
    {"GCB", "m1", "movlw k-1 ; cpfsgt R ; GOTO T ; RESETBANK"},
    {"GCT", "", "BJUMP 0,R,b,T"},
    {"GCD", "",
     "{3..1: movlw b@ ; subwf R@,0 ; BJUMP 0,STATUS,0,T ; [BNZ#] S} ; movlw b0 ; subwf R,0 ; BJUMP 0,STATUS,0,T ; "
     "S: ; RESET",
     LocalLabel::Short},
    {"GTB", "", "MoveBitToW(L,a) ; subwf R,0 ; BJUMP 0,STATUS,0,T"},
    {"GTC", "K=0", "BJUMP 1,L,a,T"},
    {"GTT", "", "BJUMP 0,L,a,S ; BJUMP 0,R,b,T ; S:"},
    {"GTW", "",
     "MoveBitToW(L,a) ; movwf QM_SV0 ; movf RH,1 ; [BNZ#] S ; movf R,0 ; subwf QM_SV0,0 ; BJUMP 1,STATUS,2,S ; "
     "BJUMP 1,STATUS,0,T ; S: ; RESET"},
    // bit > x only for a set bit and x = 0.
    {"GTD", "", "BJUMP 0,L,a,S ; movf R,0 ; {1..3: iorwf R@,0} ; BJUMP 1,STATUS,2,T ; S:"},
    {"GWB", "", "movf LH,1 ; BJUMP 0,STATUS,2,T ; movf L,0 ; subwf R,0 ; BJUMP 0,STATUS,0,T"},
    {"GWT", "",
     "MoveBitToW(R,b) ; movwf QM_SV0 ; movf LH,1 ; BJUMP 0,STATUS,2,T ; movf QM_SV0,0 ; subwf L,0 ; [BZ#] S ; "
     "BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GWW", "", "movf L,0 ; subwf R,0 ; movf LH,0 ; subwfb RH,0 ; BJUMP 0,STATUS,0,T"},
    {"GWD", "",
     "{3..2: movf R@,0 ; [BNZ#] S} ; movf LH,0 ; subwf RH,0 ; BJUMP 0,STATUS,0,T ; [BNZ#] S ; movf L,0 ; subwf R,0 ; "
     "BJUMP 0,STATUS,0,T ; S: ; RESET",
     LocalLabel::Short},
    {"GDB", "", "{3..1: movf L@,0 ; BJUMP 0,STATUS,2,T} ; movf L,0 ; subwf R,0 ; BJUMP 0,STATUS,0,T"},
    // x > bit: the upper bytes not all zero, or the low byte at least the bit + 1.
    {"GDT", "",
     "MoveBitToW(R,b) ; addlw 1 ; movwf QM_SV0 ; movf LH,0 ; iorwf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; "
     "movf QM_SV0,0 ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    {"GDW", "",
     "movf LHHH,1 ; BJUMP 0,STATUS,2,T ; movf LHH,0 ; BJUMP 0,STATUS,2,T ; movf LH,0 ; subwf RH,0 ; "
     "BJUMP 0,STATUS,0,T ; [BNZ#] S ; movf L,0 ; subwf R,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET",
     LocalLabel::Short},
    {"GDD", "", "movf L,0 ; subwf R,0 ; {1..3: movf L@,0 ; subwfb R@,0} ; BJUMP 0,STATUS,0,T"},

    // A constant greater than a word.
    {"GCW", "K=1", "movf R,0 ; iorwf RH,0 ; BJUMP 1,STATUS,2,T"},
    {"GCW", "K=2..255 m0", "movf RH,1 ; BJUMP 0,STATUS,2,S ; movlw K ; subwf R,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"GCW", "K=2..254 m1", "movf RH,1 ; BJUMP 0,STATUS,2,S ; movlw K-1 ; cpfsgt R ; GOTO T ; S: ; RESETBANK"},
    {"GCW", "K=255 m1", "movf RH,1 ; [BNZ#] S ; incfsz R,0 ; GOTO T ; S: ; RESETBANK"},
    {"GCW", "K=256", "movf RH,1 ; BJUMP 1,STATUS,2,T"},
    {"GCW", "m0",
     "movlw hi ; subwf RH,0 ; BJUMP 0,STATUS,0,T ; BJUMP 0,STATUS,2,S ; movlw lo ; subwf R,0 ; BJUMP 0,STATUS,0,T ; "
     "S: ; RESET"},
    {"GCW", "m1", "movlw lo ; subwf R,0 ; movlw hi ; subwfb RH,0 ; BJUMP 0,STATUS,0,T"},

    // A word greater than a constant.
    {"GWC", "k=0", "movf L,0 ; iorwf LH,0 ; BJUMP 0,STATUS,2,T"},
    {"GWC", "k=1..253 m0", "movf LH,1 ; BJUMP 0,STATUS,2,T ; movlw k+1 ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    {"GWC", "k=1..253 m1", "movf LH,1 ; BJUMP 0,STATUS,2,T ; movlw k+1 ; cpfslt L ; GOTO T"},
    {"GWC", "k=254 m0", "movf LH,1 ; BJUMP 0,STATUS,2,T ; incf L,0 ; BJUMP 1,STATUS,2,T"},
    {"GWC", "k=254 m1", "movf LH,1 ; BJUMP 0,STATUS,2,T ; infsnz L,0 ; GOTO T"},
    {"GWC", "k=255 m0", "movf LH,1 ; BJUMP 0,STATUS,2,T"},
    {"GWC", "k=255 m1", "tstfsz LH ; GOTO T"},
    {"GWC", "lo=255", "movlw hi+1 ; subwf LH,0 ; BJUMP 1,STATUS,0,T"},
    {"GWC", "m1", "movlw lo+1 ; subwf L,0 ; movlw hi ; subwfb LH,0 ; BJUMP 1,STATUS,0,T"},
    {"GWC", "lo=0",
     "movlw hi ; subwf LH,0 ; BJUMP 0,STATUS,0,S ; BJUMP 0,STATUS,2,T ; movf L,0 ; BJUMP 0,STATUS,2,T ; S: ; RESET"},
    {"GWC", "",
     "movlw hi ; subwf LH,0 ; BJUMP 0,STATUS,0,S ; BJUMP 0,STATUS,2,T ; movlw lo+1 ; subwf L,0 ; BJUMP 1,STATUS,0,T ; "
     "S: ; RESET"},

    // A 32-bit value greater than a constant (both code forms alike): K+1 is
    // subtracted from the lowest byte of K that is not 255, and no borrow
    // jumps.
    {"GDC", "K=0", "movf L,0 ; {1..3: iorwf L@,0} ; BJUMP 0,STATUS,2,T"},
    {"GDC", "K=1..254",
     "movf LH,0 ; iorwf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movlw K+1 ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    {"GDC", "K=255", "movf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movf LH,1 ; BJUMP 0,STATUS,2,T"},
    {"GDC", "K=256..65534 lo!=255",
     "movf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movlw lo+1 ; subwf L,0 ; movlw hi ; subwfb LH,0 ; "
     "BJUMP 1,STATUS,0,T"},
    {"GDC", "K=256..65534",
     "movf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movlw hi+1 ; subwf LH,0 ; BJUMP 1,STATUS,0,T"},
    {"GDC", "K=65535", "movf LHHH,1 ; BJUMP 0,STATUS,2,T ; movf LHH,1 ; BJUMP 0,STATUS,2,T"},
    {"GDC", "K=65536..16777214 b0!=255",
     "movf LHHH,1 ; BJUMP 0,STATUS,2,T ; movlw b0+1 ; subwf L,0 ; {1..2: movlw b@ ; subwfb L@,0} ; "
     "BJUMP 1,STATUS,0,T"},
    {"GDC", "K=65536..16777214 b1!=255",
     "movf LHHH,1 ; BJUMP 0,STATUS,2,T ; movlw b1+1 ; subwf LH,0 ; movlw b2 ; subwfb LHH,0 ; BJUMP 1,STATUS,0,T"},
    {"GDC", "K=65536..16777214", "movf LHHH,1 ; BJUMP 0,STATUS,2,T ; movlw b2+1 ; subwf LHH,0 ; BJUMP 1,STATUS,0,T"},
    {"GDC", "K=16777215", "movf LHHH,1 ; BJUMP 0,STATUS,2,T"},
    {"GDC", "b0!=255", "movlw b0+1 ; subwf L,0 ; {1..3: movlw b@ ; subwfb L@,0} ; BJUMP 1,STATUS,0,T"},
    {"GDC", "b1!=255", "movlw b1+1 ; subwf LH,0 ; {2..3: movlw b@ ; subwfb L@,0} ; BJUMP 1,STATUS,0,T"},
    {"GDC", "b2!=255", "movlw b2+1 ; subwf LHH,0 ; movlw b3 ; subwfb LHHH,0 ; BJUMP 1,STATUS,0,T"},
    {"GDC", "", "movlw b3+1 ; subwf LHHH,0 ; BJUMP 1,STATUS,0,T"},

    // The less-than codes that differ from the exchanged G code: 0 < x.
    {"LCB", "K=0", "movf R,0 ; sublw 0 ; BJUMP 0,STATUS,0,T"},
    {"LCB", "", "=GBC"},
    {"LCW", "K=0", "movf RH,1 ; BJUMP 0,STATUS,2,T ; movf R,0 ; sublw 0 ; BJUMP 0,STATUS,0,T"},
    {"LCW", "", "=GWC"},
};

}  // namespace

std::span<const CompareRule> GreaterRules() { return kRules; }
