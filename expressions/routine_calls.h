// How the integer families call the multiply and divide routines of the
// runtime library: the routine's flag, both operands widened into its work
// variables (the left one first), the call, and the stores of a result that
// a routine leaves in a work variable.
#pragma once
#include "expressions/generators.h"

#include <string>

// QM_MULT16x16: left into QM_SV5, right into QM_SV1; W = the product's low
// byte.
void CallMult16x16(const Operation& op);
// QM_MULT32x32: left into QM_SV0, right into QM_SV2; the product in QM_SV0.
void CallMult32x32(const Operation& op);
// QM_DVD16x16: dividend into QM_SV0, divisor into QM_SV1; the quotient in
// QM_SV0 (its low byte also in W), the remainder in QM_SV2.
void CallDvd16x16(const Operation& op);
// QM_DIV_U_32X32: dividend into QM_SV0, divisor into QM_SV2; the quotient in
// QM_SV5, the remainder in QM_SV3.
void CallDivU32x32(const Operation& op);

// QM_DVD16x16 serves an operation only when every constant in it fits 16
// bits: a wider one, cut to 16 bits, would give a plainly wrong quotient.
bool ConstantsFit16Bits(const Operation& op);

// A 32-bit result in `source` stored by the result letter: its low byte
// into W, a byte or a bit (bit 0), its low word, or all four bytes.
void StoreFrom32(const std::string& source, const Operation& op);
