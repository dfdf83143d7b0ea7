// Logical shifts by a count in W: the 16-bit value in PRODH:PRODL, the
// 32-bit value in QM_SV2..QM_SV2HHH; zeros enter, bits shifted out are lost.
#pragma once
#include "platform/text_list.h"

void WriteShiftLeft32(TextList& out);
void WriteShiftRight32(TextList& out);
// The 16-bit shifts begin with their loop body; the entry label follows it.
void WriteShiftLeft(TextList& out);
void WriteShiftRight(TextList& out);
