// Address and bank questions that the emitters ask before they write an
// instruction: access-bank membership, whether two places share a bank,
// whether two variables share bytes, and whether movff reaches both
// addresses of a move.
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
// The `widthA` bytes from a's address and the `widthB` bytes from b's share
// at least one byte (a width of 0 shares none).
bool BytesOverlap(const std::string& a, int widthA, const std::string& b, int widthB);
// The same for the bytes from addresses `a` and `b`.
bool AddressesOverlap(uint32_t a, int widthA, uint32_t b, int widthB);
// The last data address an instruction reaches through BSR or an FSR:
// 12 address bits, 14 on the extended core. The bank select's literal holds
// its upper bits (banks 0 to 15, or 0 to 63).
uint32_t LastDataAddress();
inline uint32_t LastBank() { return LastDataAddress() >> 8; }
// A register move needs the long form movffl: movff reaches only the first
// 4096 bytes of data memory.
bool OutsideMovffRange(uint32_t a, uint32_t b);
// Looks both names up (a missing name is reported and counts as 0).
bool OutsideMovffRangeByName(const std::string& a, const std::string& b);
