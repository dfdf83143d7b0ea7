// Byte names: byte k of a multi-byte operand NAME is the assembler symbol
// NAME followed by k letters H (NAME, NAMEH, NAMEHH, NAMEHHH). The builders
// fill the shared buffers of AsmState, which code generators pass on to the
// emitters; each call overwrites its buffer.
#pragma once
#include <cstdint>
#include <string>

// NAME + "H", "HH" or "HHH": the text as passed, case kept, not checked;
// byte 1 of a device register pair NAMEL without its alias is NAMEH; of a
// decimal address the address k higher.
std::string ByteName(const std::string& name, int byte);

void MakeHighByteName1(const std::string& name);
void MakeHighByteName2(const std::string& name);

// All three names of a set, in the order H, HH, HHH.
void MakeLongByteNamesA(const std::string& name);
void MakeLongByteNamesB(const std::string& name);
void MakeLongByteNamesC(const std::string& name);
void MakeLongByteNamesD(const std::string& name);

// A decimal text (blanks, a sign, digits; accumulated modulo 2^32; no
// digits gives 0) as a 32-bit value: "-1" and "4294967295" are alike.
uint32_t DecimalTextValue(const std::string& text);
// Splits a decimal text (blanks, a sign, digits; modulo 2^32; no digits
// gives 0) into ConstLowByte (its low 8 bits) and ConstHighByte (the value
// shifted right by 8, not masked), with their decimal texts.
void SplitConstBytes(const std::string& text);
