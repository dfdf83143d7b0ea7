#include "asmout/sign_extension.h"

#include "asmout/asm_state.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "driver/banks.h"
#include "driver/symbols.h"

#include <initializer_list>

namespace {

// A word that straddles two banks: an instruction on its high byte after a
// skip on its low byte would need a movlb that the skip jumps over.
bool BytesInTwoBanks(const std::string& low, const std::string& high) {
    return WritesCode() && !IsAccessName(low) && !IsAccessName(high) && !NamesInSameBank(low, high);
}

// W = 0, or 255 when bit 7 of `sign` is set; then W into each byte.
void StoreSignFill(const std::string& sign, std::initializer_list<std::string> bytes) {
    AsmMovlw("0");
    AsmBtfscBanked(sign, 7);
    AsmMovlw("255");
    for (const std::string& byte : bytes) AsmMovwf(byte);
}

}  // namespace

void SignExtend_0816(const std::string& source, const std::string& destination) {
    const std::string high = ByteName(destination, 1);
    AsmMovff(source, destination, "");
    if (BytesInTwoBanks(destination, high)) {
        StoreSignFill(destination, {high});
        return;
    }
    AsmClrf(high);
    AsmBtfscBanked(destination, 7);
    AsmDecf(high, 1);
}

void SignExtend_0832(const std::string& source, const std::string& destination) {
    AsmMovff(source, destination, "");
    StoreSignFill(destination, {ByteName(destination, 1), ByteName(destination, 2), ByteName(destination, 3)});
}

// A destination one byte above the source would take the source's low
// byte into its high byte before that is read: the high byte goes first
// there.
void SignExtend_1632(const std::string& source, const std::string& destination) {
    uint32_t from = 0, to = 0;
    const bool highFirst = FindSymbolAddress(source, from) && FindSymbolAddress(destination, to) && to == from + 1;
    if (highFirst) AsmMovff(ByteName(source, 1), ByteName(destination, 1), "");
    AsmMovff(source, destination, "");
    if (!highFirst) AsmMovff(ByteName(source, 1), ByteName(destination, 1), "");
    StoreSignFill(ByteName(destination, 1), {ByteName(destination, 2), ByteName(destination, 3)});
}
