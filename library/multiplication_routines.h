// Integer multiplication: a 32 x 32 -> 64-bit shift-and-add product, the
// signed 16-bit entries that sign-extend their factors and fall into it,
// and a 16 x 16 -> 32-bit product from the hardware multiplier.
#pragma once
#include "platform/text_list.h"

// QM_SIGN_MULT16x16 and QM_SIGN_MULT_NUM_16x16; written only directly in
// front of QM_MULT32x32, into which they fall.
void WriteSignMult16x16(TextList& out);
// QM_SV0..QM_SV0HHH x QM_SV2..QM_SV2HHH: bits 0-31 in QM_SV0, bits 32-63 in
// QM_SV3.
void WriteMult32x32(TextList& out);
// QM_SV1:QM_SV1H x QM_SV5:QM_SV5H: bytes 0-1 in QM_SV2:QM_SV2H, bytes 2-3
// in QM_SV0:QM_SV0H, byte 0 also in W.
void WriteMult16x16(TextList& out);
