// The shapes of the two shift families that their route tables name: the
// shifts by a constant count (unrolled) and the folding of two constants.
// Each takes the operation as the dispatcher passes it.
#pragma once
#include "expressions/generators.h"

// Left by a constant count.
void ShlBCA(const Operation& op);
void ShlBCB(const Operation& op);
void ShlBCW(const Operation& op);
void ShlBCD(const Operation& op);
void ShlWCA(const Operation& op);
void ShlWCW(const Operation& op);
void ShlWCD(const Operation& op);
void ShlDCD(const Operation& op);
// A bit result by a constant count (BCT, WCT, DCT).
void ShlConstantBit(const Operation& op);
void ShlConstants(const Operation& op);

// Right by a constant count.
void ShrBCA(const Operation& op);
void ShrBCB(const Operation& op);
void ShrBCW(const Operation& op);
void ShrBCD(const Operation& op);
void ShrWCA(const Operation& op);
void ShrWCB(const Operation& op);
void ShrWCW(const Operation& op);
void ShrWCD(const Operation& op);
void ShrDCA(const Operation& op);
void ShrDCB(const Operation& op);
void ShrDCW(const Operation& op);
void ShrDCD(const Operation& op);
// A bit result by a constant count (BCT, WCT, DCT): bit n of the value.
void ShrConstantBit(const Operation& op);
void ShrConstants(const Operation& op);
