// target = -source for integer sources and targets: the two's complement of
// the source's unsigned value in the target's width. A narrower target
// takes the low bytes; in a wider one the upper bytes are all ones unless
// the source is 0 (-200 into a word is 65336), and a bit source gives 0 or
// all ones. Negation keeps bit 0, so into a bit it is a copy. A dword source
// into a byte, bit or word is the word source's shape. Into a FLOAT it is
// the exact negative number.
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "driver/banks.h"
#include "driver/errors.h"
#include "expressions/integer_conventions.h"
#include "expressions/unary_generators.h"

namespace {

std::string H(const std::string& name, int k) { return ByteName(name, k); }

// Bytes 0 to `last` negated through the borrow: sublw 0 (or bsf STATUS,0)
// sets it up, each subfwb takes 0 - the byte - the borrow from below, and
// movlw and movwf leave the carry alone. A D that shares bytes with the
// source at another address takes a copy first and is negated in place,
// so that no source byte is overwritten before it is read.
void NegateBytes(const std::string& x, const std::string& d, int last) {
    const bool overlapping = !SameVariable(d, x) && BytesOverlap(d, last + 1, x, last + 1);
    if (overlapping) (last == 1 ? Move16 : Move32)(x, d);
    if (SameVariable(d, x) || overlapping) {
        AsmSetc();
        MovlwValue(0);
        for (int k = 0; k <= last; ++k) AsmSubfwb(H(d, k), ToF);
        return;
    }
    MoveToW(x);
    AsmSublw("0");
    AsmMovwf(d);
    for (int k = 1; k <= last; ++k) {
        MovlwValue(0);
        AsmSubfwb(H(x, k), ToW);
        AsmMovwf(H(d, k));
    }
}

// D's bytes `from` to `last`: 255 when the negation of the bytes below
// borrowed (the source was not 0), else 0. NegateBytes leaves the borrow in
// the carry; movlw and movwf keep it, and the skip tests STATUS, in the
// access bank, so no bank selection comes between it and the movlw.
void ExtendBorrow(const std::string& d, int from, int last) {
    MovlwValue(0);
    AsmBtfss("STATUS", 0);
    MovlwValue(255);
    for (int k = from; k <= last; ++k) AsmMovwf(H(d, k));
}

// W = 0, or 255 when the bit is set.
void NegatedBitToW(const std::string& x, uint8_t xb) {
    AsmClrw();
    AsmBtfscBanked(x, xb);
    MovlwValue(255);
}

void StoreWInBytes(const std::string& d, int last) {
    for (int k = 0; k <= last; ++k) AsmMovwf(H(d, k));
}

// The float in QM_SV5 negated unless it is zero (exponent byte 0), which
// stays +0.0. The skip tests STATUS; QM_SV5H's bank is selected before it.
void NegateSV5UnlessZero(const std::string& d) {
    AsmMovf("QM_SV5", ToW);
    SelectBankFor("QM_SV5H");
    AsmBtfss("STATUS", 2);
    AsmBtg("QM_SV5H", 7);
    StoreSV5(d);
}

std::string NegatedConstant(const std::string& k) {
    return std::to_string(static_cast<int32_t>(0u - ConstantValue(k)));
}

}  // namespace

void Neg_BB(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    if (SameVariable(d, x)) {
        SelectBankFor(d);
        EmitLine("    negf " + d);
        return;
    }
    AsmComf(x, ToW);
    AsmAddlw("1");
    AsmMovwf(d);
}

void Neg_BT(const std::string& x, uint8_t, const std::string& d, uint8_t db) { Move8ToBit(x, d, db); }

void Neg_BW(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    NegateBytes(x, d, 0);
    ExtendBorrow(d, 1, 1);
}

void Neg_BD(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    NegateBytes(x, d, 0);
    ExtendBorrow(d, 1, 3);
}

void Neg_WB(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    AsmComf(x, ToW);
    AsmAddlw("1");
    AsmMovwf(d);
}

void Neg_WT(const std::string& x, uint8_t, const std::string& d, uint8_t db) { Move16ToBit(x, d, db); }

void Neg_WW(const std::string& x, uint8_t, const std::string& d, uint8_t) { NegateBytes(x, d, 1); }

void Neg_WD(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    NegateBytes(x, d, 1);
    ExtendBorrow(d, 2, 3);
}

void Neg_DB(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) { Neg_WB(x, xb, d, db); }
void Neg_DT(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) { Neg_WT(x, xb, d, db); }
void Neg_DW(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) { Neg_WW(x, xb, d, db); }
void Neg_DD(const std::string& x, uint8_t, const std::string& d, uint8_t) { NegateBytes(x, d, 3); }

void Neg_TB(const std::string& x, uint8_t xb, const std::string& d, uint8_t) {
    NegatedBitToW(x, xb);
    StoreWInBytes(d, 0);
}

void Neg_TW(const std::string& x, uint8_t xb, const std::string& d, uint8_t) {
    NegatedBitToW(x, xb);
    StoreWInBytes(d, 1);
}

void Neg_TD(const std::string& x, uint8_t xb, const std::string& d, uint8_t) {
    NegatedBitToW(x, xb);
    StoreWInBytes(d, 3);
}

void Neg_TT(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) { MoveBitToBit(x, xb, d, db); }

// A movlw also for 0: the value goes through W whatever it is.
void Neg_CB(const std::string& k, uint8_t, const std::string& d, uint8_t) {
    MovlwValue((0u - ConstantValue(k)) & 0xFF);
    AsmMovwf(d);
}

void Neg_CW(const std::string& k, uint8_t, const std::string& d, uint8_t) { MoveConst16(NegatedConstant(k), d); }
void Neg_CD(const std::string& k, uint8_t, const std::string& d, uint8_t) { MoveConst32(NegatedConstant(k), d); }

void Neg_CT(const std::string& k, uint8_t, const std::string& d, uint8_t db) {
    ((ConstantValue(k) & 1) != 0 ? AsmBsfBanked : AsmBcfBanked)(d, db);
}

void Neg_BF(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    U8ToFloatSV5(x);
    NegateSV5UnlessZero(d);
}

void Neg_TF(const std::string& x, uint8_t xb, const std::string& d, uint8_t) {
    BitToFloatSV5(x, xb);
    NegateSV5UnlessZero(d);
}

void Neg_WF(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    U16ToFloatSV5(x);
    NegateSV5UnlessZero(d);
}

void Neg_DF(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    U32ToFloatSV5(x);
    NegateSV5UnlessZero(d);
}
