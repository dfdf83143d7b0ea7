/*
 * Answers address questions from the device's access ranges and core type. The name-based forms
 * fetch addresses through the symbol lookup and pass them to the numeric forms, so both follow the
 * same rules.
 */
#include "driver/banks.h"

#include "driver/device.h"
#include "driver/symbols.h"

namespace {

// One above bank 63, the highest a 14-bit data address can have, so it cannot be mistaken for a
// real bank.
const uint32_t kAccessBank = 64;
const uint32_t kMovffLimit = 4095;

uint32_t BankOf(uint32_t address) { return (address >> 8) & 0xFF; }

}  // namespace

bool IsAccessSfr(uint32_t address) {
    return address >= Device.AccessSfrStart && address <= Device.AccessSfrEnd;
}

bool IsAccessAddress(uint32_t address) {
    return (address >= Device.AccessRamStart && address <= Device.AccessRamEnd) || IsAccessSfr(address);
}

bool IsAccessName(const std::string& name) { return IsAccessAddress(AddressOf(name)); }

bool SameBank(uint32_t a, uint32_t b) {
    auto bank = [](uint32_t address) { return IsAccessAddress(address) ? kAccessBank : BankOf(address); };
    return bank(a) == bank(b);
}

bool NamesInSameBank(const std::string& a, const std::string& b) {
    return SameBank(AddressOf(a), AddressOf(b));
}

// Widths are tested before the lookups, so an empty range never reports a missing name.
bool BytesOverlap(const std::string& a, int widthA, const std::string& b, int widthB) {
    if (widthA <= 0 || widthB <= 0) return false;
    return AddressesOverlap(AddressOf(a), widthA, AddressOf(b), widthB);
}

bool AddressesOverlap(uint32_t a, int widthA, uint32_t b, int widthB) {
    if (widthA <= 0 || widthB <= 0) return false;
    // Touching ranges do not overlap: two bytes at 0x20 end before 0x22, so 0x22 < 0x22 fails.
    return a < b + static_cast<uint32_t>(widthB) && b < a + static_cast<uint32_t>(widthA);
}

uint32_t LastDataAddress() { return Device.Is18XvCore ? 0x3FFF : 0xFFF; }

bool OutsideMovffRange(uint32_t a, uint32_t b) { return a > kMovffLimit || b > kMovffLimit; }

bool OutsideMovffRangeByName(const std::string& a, const std::string& b) {
    // Both lookups run before the test, so a missing name is reported
    // whichever it is.
    uint32_t addressA = AddressOf(a);
    uint32_t addressB = AddressOf(b);
    return OutsideMovffRange(addressA, addressB);
}
