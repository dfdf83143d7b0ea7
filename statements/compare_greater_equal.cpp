// Greater-or-equal and less-or-equal: the rows of GE over bytes, words,
// 32-bit values, bits and constants, and the few LE codes that are not
// simply the GE code of the exchanged operands. The constant K is a whole
// number for which the relation depends on the variable's value
// (compare_dispatch.cpp decides the others): 0 <= K < max on the left of a
// variable, 0 < K <= max on its right; a bit's constant is 0 or 1.
#include "statements/comparisons.h"

namespace {

const CompareRule kRules[] = {
    {"GEBB", "m0", "movf R,0 ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    {"GEBB", "m1", "movf R,0 ; cpfslt L ; GOTO T"},
    {"GEBC", "m0", "movlw k ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    {"GEBC", "m1 k=255", "infsnz L,0 ; GOTO T"},
    {"GEBC", "m1", "movlw K ; cpfslt L ; GOTO T"},
    {"GEBT", "", "bsf STATUS,0 ; movf L,0 ; btfsc R,b ; addlw 255 ; BJUMP 1,STATUS,0,T"},
    {"GEBW", "m0", "movf RH,1 ; [BNZ#] S ; movf R,0 ; subwf L,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GEBW", "m1", "movf RH,1 ; [BNZ#] S ; movf R,0 ; cpfslt L ; GOTO T ; S: ; RESET"},
    {"GEBD", "", "{3..1: movf R@,1 ; [BNZ#] S} ; movf R,0 ; subwf L,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GECB", "K=0", "movf R,1 ; BJUMP 1,STATUS,2,T"},
    {"GECB", "K=1..254 m0", "movlw K+1 ; subwf R,0 ; BJUMP 0,STATUS,0,T"},
    {"GECB", "K=1..254 m1", "movlw K ; cpfsgt R ; GOTO T ; RESETBANK"},
    {"GECT", "K=0", "BJUMP 0,R,b,T"},
    {"GETB", "", "MoveBitToW(L,a) ; subwf R,0 ; BJUMP 1,STATUS,2,T ; BJUMP 0,STATUS,0,T"},
    {"GETC", "", "BJUMP 1,L,a,T"},
    {"GETT", "", "BJUMP 1,L,a,T ; BJUMP 0,R,b,T"},
    {"GETW", "",
     "MoveBitToW(L,a) ; movwf QM_SV0 ; movf RH,0 ; [BNZ#] S ; movf R,0 ; subwf QM_SV0,0 ; BJUMP 1,STATUS,0,T ; S: ; "
     "RESET"},
    // bit >= x: x = 0, or x = 1 with the bit set: the upper bytes zero and
    // the low byte below the bit + 1.
    {"GETD", "", "MoveBitToW(L,a) ; addlw 1 ; {3..1: movf R@,1 ; [BNZ#] S} ; subwf R,0 ; BJUMP 0,STATUS,0,T ; S:"},
    {"GEWB", "m0", "movf LH,1 ; BJUMP 0,STATUS,2,T ; movf R,0 ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    {"GEWB", "m1", "movf LH,1 ; BJUMP 0,STATUS,2,T ; movf R,0 ; cpfslt L ; GOTO T"},
    {"GEWT", "",
     "MoveBitToW(R,b) ; movwf QM_SV0 ; movf LH,1 ; BJUMP 0,STATUS,2,T ; movf QM_SV0,0 ; subwf L,0 ; "
     "BJUMP 1,STATUS,0,T"},
    {"GEWW", "", "movf R,0 ; subwf L,0 ; movf RH,0 ; subwfb LH,0 ; BJUMP 1,STATUS,0,T"},
    {"GEWD", "",
     "{3..2: movf R@,1 ; [BNZ#] S} ; movf LH,0 ; subwf RH,0 ; BJUMP 0,STATUS,0,T ; [BNZ#] S ; movf R,0 ; "
     "subwf L,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GEDB", "", "{3..1: movf L@,1 ; BJUMP 0,STATUS,2,T} ; movf R,0 ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    // x >= bit unless the bit is set and x = 0.
    {"GEDT", "", "BJUMP 0,R,b,T ; movf L,0 ; {1..3: iorwf L@,0} ; BJUMP 0,STATUS,2,T"},
    {"GEDW", "",
     "{3..2: movf L@,1 ; BJUMP 0,STATUS,2,T} ; movf LH,0 ; subwf RH,0 ; BJUMP 0,STATUS,0,T ; [BNZ#] S ; movf R,0 ; "
     "subwf L,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET",
     LocalLabel::Short},
    {"GEDD", "", "movf R,0 ; subwf L,0 ; {1..3: movf R@,0 ; subwfb L@,0} ; BJUMP 1,STATUS,0,T"},

    // A word at least a constant.
    {"GEWC", "K=1", "movf L,0 ; iorwf LH,0 ; BJUMP 0,STATUS,2,T"},
    {"GEWC", "K=2..254 m0", "movf LH,1 ; BJUMP 0,STATUS,2,T ; movlw K ; subwf L,0 ; BJUMP 1,STATUS,0,T"},
    {"GEWC", "K=2..254 m1", "movf LH,1 ; BJUMP 0,STATUS,2,T ; movlw K ; cpfslt L ; GOTO T"},
    {"GEWC", "K=255 m0", "movf LH,1 ; BJUMP 0,STATUS,2,T ; incf L,0 ; BJUMP 1,STATUS,2,T"},
    {"GEWC", "K=255 m1", "movf LH,1 ; BJUMP 0,STATUS,2,T ; infsnz L,0 ; GOTO T"},
    {"GEWC", "K=256 m0", "movf LH,1 ; BJUMP 0,STATUS,2,T"},
    {"GEWC", "K=256 m1", "tstfsz LH ; GOTO T"},
    {"GEWC", "m0", "movlw hi ; subwf LH,0 ; movlw lo ; ZSKIP(subwf L,0) ; BJUMP 1,STATUS,0,T"},
    {"GEWC", "m1", "movlw lo ; subwf L,0 ; movlw hi ; subwfb LH,0 ; BJUMP 1,STATUS,0,T"},

    // A constant at least a word.
    {"GECW", "K=0", "movf R,0 ; iorwf RH,0 ; BJUMP 1,STATUS,2,T"},
    {"GECW", "K=1..254 m0", "movf RH,1 ; [BNZ#] S ; movlw K+1 ; subwf R,0 ; BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"GECW", "K=1..253 m1", "movf RH,1 ; [BNZ#] S ; movlw K ; cpfsgt R ; GOTO T ; S: ; RESETBANK"},
    {"GECW", "K=254 m1", "movf RH,1 ; [BNZ#] S ; incfsz R,0 ; GOTO T ; S: ; RESETBANK"},
    {"GECW", "K=255 m0", "movlw 1 ; subwf RH,0 ; BJUMP 0,STATUS,0,T"},
    {"GECW", "K=255 m1", "movf RH,1 ; BJUMP 1,STATUS,2,T"},
    {"GECW", "lo=255 m0", "movlw hi+1 ; subwf RH,0 ; BJUMP 0,STATUS,0,T"},
    {"GECW", "lo=255 m1", "movlw hi ; cpfsgt RH ; GOTO T ; RESETBANK"},
    {"GECW", "m1", "movlw lo+1 ; subwf R,0 ; movlw hi ; subwfb RH,0 ; BJUMP 0,STATUS,0,T"},
    {"GECW", "K=65280..65534", "incf RH,0 ; BJUMP 0,STATUS,2,T ; movlw lo+1 ; subwf R,0 ; BJUMP 0,STATUS,0,T"},
    {"GECW", "",
     "movlw hi ; subwf RH,0 ; BJUMP 0,STATUS,0,T ; [BNZ#] S ; movlw lo+1 ; subwf R,0 ; BJUMP 0,STATUS,0,T ; S: ; "
     "RESET"},

    // A 32-bit value at least a constant (both code forms alike).
    {"GEDC", "K=1", "movf L,0 ; {1..3: iorwf L@,0} ; BJUMP 0,STATUS,2,T"},
    {"GEDC", "K=2..255", "{3..1: movf L@,1 ; BJUMP 0,STATUS,2,T} ; movf L,0 ; sublw K-1 ; BJUMP 0,STATUS,0,T"},
    {"GEDC", "K=256", "movf LHH,0 ; iorwf LHHH,0 ; BJUMP 0,STATUS,2,T ; movf LH,1 ; BJUMP 0,STATUS,2,T"},
    {"GEDC", "K=257..65535",
     "{3..2: movf L@,0 ; BJUMP 0,STATUS,2,T} ; movlw lo ; subwf L,0 ; movlw hi ; subwfb LH,0 ; BJUMP 1,STATUS,0,T"},
    {"GEDC", "K=65536", "movf LHHH,1 ; BJUMP 0,STATUS,2,T ; movf LHH,0 ; sublw 0 ; BJUMP 0,STATUS,0,T"},
    {"GEDC", "", "movlw b0 ; subwf L,0 ; {1..3: movlw b@ ; subwfb L@,0} ; BJUMP 1,STATUS,0,T"},

    // A constant at least a 32-bit value (both code forms alike): K+1 is
    // subtracted from the lowest byte of K that is not 255, and a borrow
    // jumps.
    {"GECD", "K=0", "movf R,0 ; {1..3: iorwf R@,0} ; BJUMP 1,STATUS,2,T"},
    {"GECD", "K=1..254",
     "movf RHHH,1 ; [BNZ#] S ; movf RHH,0 ; [BNZ#] S ; movf RH,0 ; [BNZ#] S ; movlw K+1 ; subwf R,0 ; "
     "BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"GECD", "K=255", "movf RHHH,1 ; [BNZ#] S ; movf RHH,0 ; [BNZ#] S ; movf RH,1 ; BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"GECD", "K=256..65534 lo!=255",
     "movf RHHH,1 ; [BNZ#] S ; movf RHH,0 ; [BNZ#] S ; movlw lo+1 ; subwf R,0 ; movlw hi ; subwfb RH,0 ; "
     "BJUMP 0,STATUS,0,T ; S: ; RESET"},
    {"GECD", "K=256..65534",
     "movf RHHH,1 ; [BNZ#] S ; movf RHH,1 ; [BNZ#] S ; movf RH,0 ; sublw hi ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GECD", "K=65535", "movf RHHH,1 ; [BNZ#] S ; movf RHH,0 ; BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"GECD", "K=65536..16777214 b0=255 b1=255",
     "movf RHHH,1 ; [BNZ#] S ; movf RHH,0 ; sublw b2 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GECD", "K=65536..16777214 b0=255",
     "movf RHHH,1 ; [BNZ#] S ; movf RHH,0 ; sublw b2-1 ; BJUMP 1,STATUS,0,T ; xorlw 255 ; [BNZ#] S ; movf RH,0 ; "
     "sublw b1 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GECD", "K=16777215..4294967295 b0=255 b1=255 b2=255", "movf RHHH,0 ; sublw b3 ; BJUMP 1,STATUS,0,T"},
    {"GECD", "K=16777216..4294967295 b0=255 b1=255",
     "movf RHHH,0 ; sublw b3-1 ; BJUMP 1,STATUS,0,T ; xorlw 255 ; [BNZ#] S ; movf RHH,0 ; sublw b2 ; "
     "BJUMP 1,STATUS,0,T ; S: ; RESET"},
    {"GECD", "K=16777216..4294967295 b0=255",
     "movlw b1+1 ; subwf RH,0 ; {2..3: movlw b@ ; subwfb R@,0} ; BJUMP 0,STATUS,0,T"},
    {"GECD", "", "movlw b0+1 ; subwf R,0 ; {1..3: movlw b@ ; subwfb R@,0} ; BJUMP 0,STATUS,0,T"},

    // The less-or-equal codes that differ from the exchanged GE code.
    {"LEBC", "K=0 wreg", "xorlw 0 ; BJUMP 1,STATUS,2,T"},
    {"LEBC", "K=0", "movf L,1 ; BJUMP 1,STATUS,2,T"},
    {"LEBC", "", "=GECB"},
    {"LETT", "", "BJUMP 0,L,a,T ; BJUMP 1,R,b,T"},
    {"LEWC", "K=0", "movf L,1 ; [BNZ#] S ; movf LH,1 ; BJUMP 1,STATUS,2,T ; S: ; RESET"},
    {"LEWC", "", "=GECW"},
};

}  // namespace

std::span<const CompareRule> GreaterOrEqualRules() { return kRules; }
