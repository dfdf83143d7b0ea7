// Unsigned division by shift and subtract: each call gives the quotient and
// the remainder, so division and modulus share the routine.
#pragma once
#include "platform/text_list.h"

// QM_SV0..QM_SV0HHH / QM_SV2..QM_SV2HHH: quotient in QM_SV5, remainder in
// QM_SV3.
void WriteDivU32x32(TextList& out);
// QM_SV0:QM_SV0H / QM_SV1:QM_SV1H: quotient in place of the dividend (and
// its low byte in W), remainder in QM_SV2:QM_SV2H.
void WriteDvd16x16(TextList& out);
