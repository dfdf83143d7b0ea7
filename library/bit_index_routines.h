// Bit access through FSR0 with a bit number known only at run time: the
// mask of a bit index, the carry stored into masked bits, one bit read.
#pragma once
#include "platform/text_list.h"

// QM_INDTOBIT with QM_BITTOMSK and its return table QM_CONVTABLE.
void WriteIndToBit(TextList& out);
void WriteCToInd(TextList& out);
void WriteGetABit(TextList& out);
