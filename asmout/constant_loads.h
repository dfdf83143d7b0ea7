// Constant loads: W, bytes, words, dwords and floats from constant texts,
// and bits from integer or real constants. A constant is written byte by
// byte, highest first: 0 by clrf, 255 by setf, any other value by movlw and
// movwf (with "W reuse" the movlw is left out when the byte written just
// before loaded the same value). All write in pass 4 only.
//
// Integer texts: blanks, a sign, decimal or hexadecimal after `$` or 0x;
// a text that is not an integer loads 0.
#pragma once
#include <cstdint>
#include <string>

// movlw of the text's value AND 255, in decimal.
void LoadW(const std::string& text);
// The one load that keeps the caller's text in its movlw (a folded 300 is
// written movlw 300); its low byte only chooses clrf, setf or movlw.
void MoveConst8(const std::string& text, const std::string& dst);
// Into FSR0L, FSR1L or FSR2L: one lfsr line.
void MoveConst16(const std::string& text, const std::string& dst);
// The FSR (0 to 2) whose low byte lies at `address`, or -1.
int FsrNumberAt(uint32_t address);
void MoveConst32(const std::string& text, const std::string& dst);

// Real constants truncated toward zero; a malformed one, or one beyond 32
// bits, is reported and writes nothing.
void MoveRealConst8(const std::string& text, const std::string& dst);
void MoveRealConst16(const std::string& text, const std::string& dst);
void MoveRealConst32(const std::string& text, const std::string& dst);
// The whole text as a real (else 0), narrowed to single precision first;
// bytes 2, 1, 0.
void MoveRealConst24(const std::string& text, const std::string& dst);

// The four bytes of the float format of a real (or integer) text.
void MoveFloatConst32(const std::string& text, const std::string& dst);
// The same, each byte by MoveConst8 (no movlw left out).
void MoveFloatConst32ByBytes(const std::string& text, const std::string& dst);
void LoadFloatConstSV5(const std::string& text);
void LoadFloatConstSV6(const std::string& text);

// bsf when bit 0 of the constant is set, else bcf (the banked forms): a
// bit takes a value as a one-bit integer, as the moves from variables do.
void MoveConstToBit(const std::string& text, const std::string& dst, uint8_t bit);
// bsf when bit 0 of the truncated real is set, else bcf.
void MoveRealConstToBit(const std::string& text, const std::string& dst, uint8_t bit);
