// Loaders of an assembler expression's value, typically a label's address,
// into RAM or the table pointer. The compiler never computes the address:
// it writes movlw lines over the expression and leaves the arithmetic to
// the assembler. All write in pass 4 only.
#pragma once
#include <cstdint>
#include <string>

// A name the program gives where a program label belongs: false, after
// error 1, for a name of RAM (a variable or a register), whose address
// means nothing in program memory, and for a number.
bool IsProgramLabel(const std::string& name);
// The label's address is taken in `bits` bits (8 to 16): noted (in
// pass 4) with the statement's line for the check, once the assembler has
// placed the label, that the address fits them.
void NoteLabelTakenIn(const std::string& label, int bits);
// A string routine of the small code model reads from the table pointer
// with TBLPTRU cleared: after ADDROF#LABEL_R24 loaded it, the label must
// lie in the low 64 KB; noted likewise.
void NoteSmallModelStringRead();
// A variable that holds a program address: 16 bits (`wide` false) in a
// WORD or a DWORD, the large code model's 24 in a DWORD. A register (with
// the partners of its pair) and a RAM address written as a number are
// taken as they are. False, after an error that says what the variable
// must be, for any other.
bool HoldsProgramAddress(const std::string& variable, bool wide);
// An FSR load (lfsr) whose operand is a lone label takes its address in
// the FSR's 12 bits (14 on the extended core); noted likewise.
void NoteFsrLoadOf(const std::string& operand);

// Bits 16-23, 8-15 and 0-7 into TBLPTRU, TBLPTRH and TBLPTRL.
void EmitLoadTablePointer(const std::string& expression);
// Bits 16-23 into a byte.
void EmitLoadUpperByteExpr(const std::string& expression, const std::string& target);
// The low byte into a byte.
void EmitLoadByteExpr(const std::string& expression, const std::string& target);
// 16 bits into a register or variable and its high partner, high byte first.
void EmitLoadRegPair(const std::string& expression, const std::string& target);
// The four bytes of a variable; the upper 16 bits are cleared, and the
// label noted as taken in 16 bits, unless workaround_addroflabel asks for
// bits 16-23 on a device above 64 KB (LongLoadKeepsUpperByte).
bool LongLoadKeepsUpperByte();
void EmitLoadLongExpr(const std::string& label, const std::string& target);
// Bit 0 of the value into one bit.
void EmitLoadBitExpr(const std::string& expression, const std::string& target, uint8_t bit);
