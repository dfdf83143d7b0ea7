// target = -source for integer sources and targets: the two's complement.
// A narrower target takes the low bytes; a wider one takes the negated
// variable widened by its own sign (the upper bytes 255 when its top bit is
// set), a negated constant computed in the target's width, or a bit as 0 or
// all ones. Negation keeps bit 0, so into a bit it is a copy. A dword source
// into a byte, bit or word is the word source's shape.
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "driver/banks.h"
#include "driver/errors.h"
#include "expressions/integer_conventions.h"
#include "expressions/unary_generators.h"

namespace {

std::string H(const std::string& name, int k) { return ByteName(name, k); }

// Bytes 0 to `last` negated through the borrow: sublw 0 (or bsf STATUS,0)
// sets it up, each subfwb takes 0 - the byte - the borrow from below, and
// movlw and movwf leave the carry alone.
void NegateBytes(const std::string& x, const std::string& d, int last) {
    if (SameVariable(d, x)) {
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

// W = 255 or 0 by bit 7 of `signByte`, into bytes `from` to 3 of D. The
// store just before selected the sign byte's bank.
void ExtendSign(const std::string& signByte, const std::string& d, int from) {
    MovlwValue(0);
    AsmBtfscBanked(signByte, 7);
    MovlwValue(255);
    for (int k = from; k <= 3; ++k) AsmMovwf(H(d, k));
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

// The high byte is the negated byte's sign, as in Neg_BD: 255 for 1 to 128,
// 0 for 0 and for 129 to 255. Where D and DH lie in different banks the
// test reads W, which still holds the low byte, so that no bank selection
// falls between the skip and the decf and both placements agree.
void Neg_BW(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    const std::string dh = H(d, 1);
    if (NamesInSameBank(d, dh)) {
        MoveToW(x);
        AsmSublw("0");
        AsmMovwf(d);
        AsmClrf(dh);
        AsmBtfscBanked(d, 7);
        AsmDecf(dh, ToF);
        return;
    }
    AsmComf(x, ToW);
    AsmAddlw("1");
    MoveWTo16(d);
    SelectBankFor(dh);
    AsmBtfsc("WREG", 7);
    AsmDecf(dh, ToF);
}

void Neg_BD(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    MoveToW(x);
    AsmSublw("0");
    AsmMovwf(d);
    ExtendSign(d, d, 1);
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
    ExtendSign(H(d, 1), d, 2);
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
