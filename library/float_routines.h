// The floating-point runtime routines: comparisons, addition and
// subtraction, multiplication, division and the conversions between
// integers and floats. Each writes its routine's lines for the catalogue.
//
// Floats are four bytes: the exponent with bias 127 (0 means zero), then
// the sign in bit 7 with the top seven mantissa bits, then the middle and
// low mantissa bytes; the leading 1 of the mantissa is not stored.
#pragma once
#include "platform/text_list.h"

void WriteFloatNotEqualComp(TextList& out);
void WriteFloatEqualComp(TextList& out);
void WriteFloatGreatEComp(TextList& out);
void WriteFloatLessEComp(TextList& out);
void WriteFloatGreatComp(TextList& out);
void WriteFloatLessComp(TextList& out);

void WriteFloatSubtraction(TextList& out);
void WriteFloatAddition(TextList& out);
void WriteFloatDivide(TextList& out);
void WriteFloatMultiply(TextList& out);

void WriteFloatU32(TextList& out);
void WriteFloatSign32(TextList& out);

void WriteU33Float(TextList& out);
void WriteU32Float(TextList& out);
void WriteS8Float(TextList& out);
void WriteS16Float(TextList& out);
void WriteU8Float(TextList& out);
void WriteU16Float(TextList& out);
void WriteInt32Float(TextList& out);
