// Typed moves into and out of single bits. The bit emitters select no bank,
// so each sequence selects the bank it needs itself. All write in pass 4.
#pragma once
#include <cstdint>
#include <string>

// dst.b = bit 0 of W.
void MoveWToBit(const std::string& dst, uint8_t bit);
// W = src.a as 0 or 1.
void MoveBitToW(const std::string& src, uint8_t bit);
// The bit as 0 or 1 into a byte, word or dword (through W).
void MoveBitTo8(const std::string& src, uint8_t bit, const std::string& dst);
void MoveBitTo16(const std::string& src, uint8_t bit, const std::string& dst);
void MoveBitTo32(const std::string& src, uint8_t bit, const std::string& dst);
// dst.b = bit 0 of a byte (or of a word's or dword's low byte). Between two
// banks the bit goes through the carry, which W and C then lose.
void Move8ToBit(const std::string& src, const std::string& dst, uint8_t bit);
void Move16ToBit(const std::string& src, const std::string& dst, uint8_t bit);
void Move32ToBit(const std::string& src, const std::string& dst, uint8_t bit);
// dst.b = src.a. Between two banks the bit goes through STATUS bit 1 (DC).
void MoveBitToBit(const std::string& src, uint8_t srcBit, const std::string& dst, uint8_t dstBit);
