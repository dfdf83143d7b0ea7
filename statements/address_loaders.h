// Loaders of an assembler expression's value, typically a label's address,
// into RAM or the table pointer. The compiler never computes the address:
// it writes movlw lines over the expression and leaves the arithmetic to
// the assembler. All write in pass 4 only.
#pragma once
#include <cstdint>
#include <string>

// Bits 16-23, 8-15 and 0-7 into TBLPTRU, TBLPTRH and TBLPTRL.
void EmitLoadTablePointer(const std::string& expression);
// The low byte into a byte.
void EmitLoadByteExpr(const std::string& expression, const std::string& target);
// 16 bits into a register or variable and its high partner, high byte first.
void EmitLoadRegPair(const std::string& expression, const std::string& target);
// The four bytes of a variable; the upper 16 bits are cleared unless
// workaround_addroflabel asks for bits 16-23 on a device above 64 KB.
void EmitLoadLongExpr(const std::string& expression, const std::string& target);
// Bit 0 of the value into one bit.
void EmitLoadBitExpr(const std::string& expression, const std::string& target, uint8_t bit);
