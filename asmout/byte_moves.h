// Typed moves between bytes, words and 32-bit values, and the loads and
// stores of W. Every byte copy rests on Move8; multi-byte values are moved
// byte by byte through their byte names. All write in pass 4 only.
#pragma once
#include <string>

// The name's address is that of WREG.
bool IsWregName(const std::string& name);

// The one byte copy: nothing onto itself; movwf from W, movf into W, else
// movff with its rules.
void Move8(const std::string& src, const std::string& dst);
// Nothing when both base names have the same address.
void Move16(const std::string& src, const std::string& dst);
void Move32(const std::string& src, const std::string& dst);
void MoveFloat(const std::string& src, const std::string& dst);
// Narrowing: the low bytes.
void Move16To8(const std::string& src, const std::string& dst);
void Move32To8(const std::string& src, const std::string& dst);
void Move32To16(const std::string& src, const std::string& dst);
// Zero extension: the upper bytes cleared (highest first), the low part
// copied. A source that lies in one of the cleared bytes is copied first.
void Move8To16(const std::string& src, const std::string& dst);
void Move8To32(const std::string& src, const std::string& dst);
void Move16To32(const std::string& src, const std::string& dst);

// movf NAME,0; nothing for WREG itself.
void MoveToW(const std::string& name);
// The low byte of a word or dword into W.
void Move16ToW(const std::string& name);
void Move32ToW(const std::string& name);
// W zero-extended into a word or dword.
void MoveWTo16(const std::string& dst);
void MoveWTo32(const std::string& dst);
// A 16-bit result with its low byte in W and its high byte in srcH.
void StoreWAndHigh(const std::string& src, const std::string& dst);
// The low three bytes of src into TBLPTRU, TBLPTRH, TBLPTRL.
void Move24ToTblptr(const std::string& src);
