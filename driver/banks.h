// Address and bank questions that the emitters ask before they write an
// instruction: access-bank membership, whether two places share a bank, and
// whether two variables share bytes.
#pragma once
#include <cstdint>
#include <string>

// The address lies in the access RAM or the access SFR range.
bool IsAccessAddress(uint32_t address);
bool IsAccessName(const std::string& name);
bool IsAccessSfr(uint32_t address);
// Access-bank addresses all count as one bank (64); others by bits 8-15.
bool SameBank(uint32_t a, uint32_t b);
bool NamesInSameBank(const std::string& a, const std::string& b);
// Bits 8-15 of the address equal CurrentBank.
bool InCurrentBank(uint32_t address);
bool NameInCurrentBank(const std::string& name);
// The `widthA` bytes from a's address and the `widthB` bytes from b's share
// at least one byte (a width of 0 shares none).
bool BytesOverlap(const std::string& a, int widthA, const std::string& b, int widthB);
