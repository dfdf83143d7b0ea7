#include "asmout/bit_moves.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/emitters.h"
#include "driver/banks.h"
#include "driver/port_names.h"
#include "driver/symbols.h"

namespace {

// dst.b = src.a with both banks reachable as they stand: the bit is set,
// then cleared when the source bit is clear. The set is skipped for a clear
// source bit (a leading btfsc) where it would show: in a special function
// register, where a port latch would give a short pulse; for a port source;
// and for a bit copied onto itself, whose set would be read back as the
// source and leave the bit always set.
void CopyBitInPlace(const std::string& src, uint8_t srcBit, const std::string& dst, uint8_t dstBit,
                    bool portSource) {
    const uint32_t a = AddressOf(src), b = AddressOf(dst);
    if (portSource || IsAccessSfr(b) || (a == b && srcBit == dstBit)) AsmBtfsc(src, srcBit);
    AsmBsf(dst, dstBit);
    AsmBtfss(src, srcBit);
    AsmBcf(dst, dstBit);
}

// dst.b = the STATUS flag `flag`, after the bank of dst is selected.
void CopyStatusFlagToBit(uint8_t flag, const std::string& dst, uint8_t dstBit) {
    SelectBankFor(dst);
    AsmBtfsc("STATUS", flag);
    AsmBsf(dst, dstBit);
    AsmBtfss("STATUS", flag);
    AsmBcf(dst, dstBit);
}

}  // namespace

void MoveWToBit(const std::string& dst, uint8_t bit) {
    if (!WritesCode()) return;
    SelectBankFor(dst);
    CopyBitInPlace("WREG", 0, dst, bit, false);
}

void MoveBitToW(const std::string& src, uint8_t bit) {
    if (!WritesCode()) return;
    if (IsWregName(src)) {
        // Clearing W first would lose the bit: mask it, then 1 unless zero.
        AsmAndlw(std::to_string(1u << (bit & 7)));
        AsmSkpz();
        AsmMovlw("1");
        return;
    }
    AsmClrw();
    AsmBtfscBanked(src, bit);
    AsmMovlw("1");
}

void MoveBitTo8(const std::string& src, uint8_t bit, const std::string& dst) {
    MoveBitToW(src, bit);
    AsmMovwf(dst);
}

void MoveBitTo16(const std::string& src, uint8_t bit, const std::string& dst) {
    MoveBitToW(src, bit);
    MoveWTo16(dst);
}

void MoveBitTo32(const std::string& src, uint8_t bit, const std::string& dst) {
    MoveBitToW(src, bit);
    MoveWTo32(dst);
}

void Move8ToBit(const std::string& src, const std::string& dst, uint8_t bit) {
    if (!WritesCode()) return;
    const uint32_t a = AddressOf(src), b = AddressOf(dst);
    const bool port = IsPortRegister(src);
    // Whichever of the two is banked decides the bank: an access-bank
    // source with a banked destination of the same bank bits still needs
    // the destination's bank.
    if (IsAccessAddress(a)) SelectBankForAddress(b);
    else if (IsAccessAddress(b) || BankOfAddress(a) == BankOfAddress(b)) SelectBankForAddress(a);
    else {
        AsmRrcf(src, 0);  // bit 0 into the carry
        CopyStatusFlagToBit(0, dst, bit);
        return;
    }
    CopyBitInPlace(src, 0, dst, bit, port);
}

void Move16ToBit(const std::string& src, const std::string& dst, uint8_t bit) { Move8ToBit(src, dst, bit); }
void Move32ToBit(const std::string& src, const std::string& dst, uint8_t bit) { Move8ToBit(src, dst, bit); }

void MoveBitToBit(const std::string& src, uint8_t srcBit, const std::string& dst, uint8_t dstBit) {
    if (!WritesCode()) return;
    const uint32_t a = AddressOf(src), b = AddressOf(dst);
    if (SameBank(a, b) || IsAccessAddress(a)) SelectBankForAddress(b);
    else if (IsAccessAddress(b)) SelectBankForAddress(a);
    else {
        SelectBankForAddress(a);
        AsmBcf("STATUS", 1);
        AsmBtfsc(src, srcBit);
        AsmBsf("STATUS", 1);
        CopyStatusFlagToBit(1, dst, dstBit);
        return;
    }
    CopyBitInPlace(src, srcBit, dst, dstBit, false);
}
