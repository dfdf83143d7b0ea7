// A comparison's lines written as a script, in the notation of the rule
// tables: items separated by " ; ", each one emitter call.
//
//   movf X,d  subwf X,d  subwfb X,d  xorwf X,d  iorwf X,d  incf X,d  decf X,d
//   incfsz X,d  decfsz X,d  infsnz X,d        the instruction on X (d 0: into W)
//   tstfsz X  cpfseq X  cpfsgt X  cpfslt X  movwf X
//   movlw v  sublw v  xorlw v  addlw v  andlw v
//   clrf WREG    btfsc X,n  btfss X,n (X's bank selected first)    bsf STATUS,0
//   [BRA#] S  [BZ#] S  [BNZ#] S  [BNC#] S      fixed branch placeholders
//   BJUMP s,X,n,Y      jump to Y when bit n of X equals s (0, 1, or eq)
//   GOTO T             sized goto, the bank kept
//   ALWAYS             the default bank, then a goto to T: the relation holds
//   NOTHING            no line: the relation never holds
//   S:                 the local label's line; when a jump reaches it with
//                      another bank selected than the code that falls into
//                      it, the default bank follows (unless RESET does)
//   RESET, RESETBANK   the default bank, always / only when another is selected
//   ZSKIP(I)           I only while Z is set: I's bank, btfsc STATUS,2, I
//   MoveBitToW(X,n)  MoveBitTo32(X,n,D)        the typed bit moves
//   UNSIGNED(CODE)     the unsigned condition code CODE on the same operands
//   {i..j: items}      the items once for each byte from i to j (upwards or
//                      downwards), `@` standing for the byte's H letters and
//                      `b@` and `n@` for the constant's bytes b<i> and n<i>
//
// Names: L, LH, LHH, LHHH and R, RH, RHH, RHHH are the operands' byte names,
// a and b their bit numbers, T the label, S the local label (taken when the
// script has an "S:" item); any other name is a register. Values: numbers,
// K (also k, the constant), lo and hi (its low and high byte), b0 to b3 (its
// bytes, b0 lowest), n0 to n3 (the bytes of K+1), each with an optional +n
// or -n; and 2^a. A number may be negative (a signed comparison's K).
#pragma once
#include "statements/comparisons.h"

#include <cstdint>
#include <string>
#include <string_view>

struct ScriptValues {
    int64_t K = 0;           // the constant operand's value
    uint8_t equalSense = 1;  // what `eq` stands for: 1 for E codes, 0 for NE
    LocalLabel labelForm = LocalLabel::Long;
};

// A value as scripts and rule cases read it: a number, K, k, lo, hi, b0 to
// b3, n0 to n3, a or b (the bit numbers), 2^a, each of the names with +n or
// -n.
int64_t CompareValue(std::string_view token, const CompareOperands& operands, const ScriptValues& values);

// Writes the script's lines. A script that does not read is a fault of the
// tables: std::logic_error.
void RunCompareScript(std::string_view script, const CompareOperands& operands, const ScriptValues& values);
