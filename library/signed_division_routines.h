// Two's-complement division: the magnitudes are divided and the quotient
// negated when the signs differ, so it is truncated toward zero; the
// remainder is that of the magnitudes, never negative.
#pragma once
#include "platform/text_list.h"

// W / PRODH: quotient in W and QM_SV1H, remainder in QM_SV1.
void WriteDivS8x8(TextList& out);
// QM_SV4:QM_SV4H / QM_SV2:QM_SV2H: quotient in QM_SV0:QM_SV0H (low byte in
// W), remainder in QM_SV1:QM_SV1H.
void WriteDivS16x16(TextList& out);
// QM_SV0..QM_SV0HHH / QM_SV2..QM_SV2HHH: quotient in QM_SV5, remainder in
// QM_SV3.
void WriteSdvd32x32(TextList& out);
