// target = ~source for integer sources and targets: every bit of the source
// inverted in the target's width, the source taken zero-extended, so the
// target's bytes above the source's width become 255. A narrower target
// takes the low bytes; a dword source into a byte, bit or word is the word
// source's shape. A target at the source's address is complemented in place.
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "driver/banks.h"
#include "expressions/integer_conventions.h"
#include "expressions/unary_generators.h"

namespace {

std::string H(const std::string& name, int k) { return ByteName(name, k); }

// Bytes 0 to `last` of the source, complemented into the same bytes of D.
// A D that shares bytes with the source at another address takes a copy
// first and is complemented in place, so that no source byte is
// overwritten before it is read.
void ComplementBytes(const std::string& x, const std::string& d, int last) {
    const bool overlapping = !SameVariable(d, x) && BytesOverlap(d, last + 1, x, last + 1);
    if (overlapping) (last == 1 ? Move16 : Move32)(x, d);
    const bool inPlace = overlapping || SameVariable(d, x);
    for (int k = 0; k <= last; ++k) {
        if (inPlace) {
            AsmComf(H(d, k), ToF);
            continue;
        }
        AsmComf(H(x, k), ToW);
        AsmMovwf(H(d, k));
    }
}

// The complemented byte into D, through W.
void ComplementedLowByte(const std::string& x, const std::string& d) {
    AsmComf(x, ToW);
    AsmMovwf(d);
}

// D's bytes from `from` to 3 set to 255.
void SetUpperBytes(const std::string& d, int from) {
    for (int k = from; k <= 3; ++k) AsmSetf(H(d, k));
}

// W = the bit 0 or 1 complemented in a byte: 255 or 254.
void ComplementedBitToW(const std::string& x, uint8_t xb) {
    MovlwValue(255);
    AsmBtfscBanked(x, xb);
    MovlwValue(254);
}

}  // namespace

void Compl_BB(const std::string& x, uint8_t, const std::string& d, uint8_t) { ComplementBytes(x, d, 0); }

void Compl_BT(const std::string& x, uint8_t, const std::string& d, uint8_t db) {
    AsmComf(x, ToW);
    MoveWToBit(d, db);
}

void Compl_BW(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    ComplementedLowByte(x, d);
    AsmSetf(H(d, 1));
}

void Compl_BD(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    ComplementedLowByte(x, d);
    SetUpperBytes(d, 1);
}

void Compl_WB(const std::string& x, uint8_t, const std::string& d, uint8_t) { ComplementedLowByte(x, d); }

void Compl_WT(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) { Compl_BT(x, xb, d, db); }

void Compl_WW(const std::string& x, uint8_t, const std::string& d, uint8_t) { ComplementBytes(x, d, 1); }

void Compl_WD(const std::string& x, uint8_t, const std::string& d, uint8_t) {
    ComplementBytes(x, d, 1);
    SetUpperBytes(d, 2);
}

void Compl_DB(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) { Compl_WB(x, xb, d, db); }
void Compl_DT(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) { Compl_WT(x, xb, d, db); }
void Compl_DW(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) { Compl_WW(x, xb, d, db); }
void Compl_DD(const std::string& x, uint8_t, const std::string& d, uint8_t) { ComplementBytes(x, d, 3); }

void Compl_TB(const std::string& x, uint8_t xb, const std::string& d, uint8_t) {
    ComplementedBitToW(x, xb);
    AsmMovwf(d);
}

void Compl_TW(const std::string& x, uint8_t xb, const std::string& d, uint8_t) {
    Compl_TB(x, xb, d, 0);
    MovlwValue(255);
    AsmMovwf(H(d, 1));
}

void Compl_TD(const std::string& x, uint8_t xb, const std::string& d, uint8_t) {
    Compl_TB(x, xb, d, 0);
    SetUpperBytes(d, 1);
}

// W stays 0, with the zero flag, exactly when the source bit is set.
void Compl_TT(const std::string& x, uint8_t xb, const std::string& d, uint8_t db) {
    AsmClrw();
    AsmBtfssBanked(x, xb);
    AsmAddlw("1");
    ZeroTestStore(d, db);
}

void Compl_CB(const std::string& k, uint8_t, const std::string& d, uint8_t) {
    MoveConst8(Decimal(~ConstantValue(k) & 0xFF), d);
}

void Compl_CW(const std::string& k, uint8_t, const std::string& d, uint8_t) {
    MoveConst16(Decimal(~ConstantValue(k)), d);
}

void Compl_CD(const std::string& k, uint8_t, const std::string& d, uint8_t) {
    MoveConst32(Decimal(~ConstantValue(k)), d);
}

void Compl_CT(const std::string& k, uint8_t, const std::string& d, uint8_t db) {
    ((ConstantValue(k) & 1) != 0 ? AsmBcfBanked : AsmBsfBanked)(d, db);
}
