// The string and program-memory opcodes: one handler per opcode, named
// after it (ASSIGN#CS is AssignCS), and the CODEPTR statement. Strings end
// with a 0 byte; a RAM source is read at FSR1, a program-memory one at
// TBLPTR, and the destination is written at FSR0. A comparison leaves Z set
// when the strings are equal.
#pragma once
#include <string>

// The table pointer at a label (false, after an error, for a name of RAM)
// or at the address a variable holds: 24 bits under the large code model,
// else the low 16 bits, TBLPTRU left as it is.
bool PointTablePointerAt(const std::string& label);
void PointTablePointerFrom(const std::string& variable);
// CODELOAD#EA and #ADDR: as above; the small code model clears TBLPTRU.
void CodeLoadEA(const std::string& label);
void CodeLoadAddr(const std::string& variable);
// CODEPTR: a label's 16-bit address into a variable.
void LoadCodeAddress(const std::string& label, const std::string& target);
// ADDROF#LABEL_R16 and _R32: a label's address into a register pair or a
// DWORD. Where it is taken in 16 bits (R32 clears its upper bytes unless
// LongLoadKeepsUpperByte), a label above 64 KB is refused once placed.
void AddressOfLabelR16(const std::string& label, const std::string& target);
void AddressOfLabelR32(const std::string& label, const std::string& target);
// ADDROF#LABEL_R24: a label's address into the whole table pointer.
void AddressOfLabelR24(const std::string& label);
// Selects program memory for table reads on a device with an EEPROM.
void CodePtr();

// Moves from program memory at TBLPTR, by the byte counts of their two
// sides as for the memory moves. To FSR0, a wider destination's last zero
// byte goes through INDF0, so FSR0 is left on the destination's last byte.
void CodeMoveToPointer(int sourceBytes, int destinationBytes);
void CodeMoveToVariable(const std::string& variable, int sourceBytes, int destinationBytes);

template <int S, int D>
void CodeMoveII() { CodeMoveToPointer(S, D); }
template <int S, int D>
void CodeMoveIR(const std::string& variable) { CodeMoveToVariable(variable, S, D); }

inline constexpr auto CodeMoveII_0808 = &CodeMoveII<1, 1>;
inline constexpr auto CodeMoveII_0816 = &CodeMoveII<1, 2>;
inline constexpr auto CodeMoveII_0832 = &CodeMoveII<1, 4>;
inline constexpr auto CodeMoveII_1616 = &CodeMoveII<2, 2>;
inline constexpr auto CodeMoveII_1632 = &CodeMoveII<2, 4>;
inline constexpr auto CodeMoveII_3232 = &CodeMoveII<4, 4>;
inline constexpr auto CodeMoveIR_0808 = &CodeMoveIR<1, 1>;
inline constexpr auto CodeMoveIR_0816 = &CodeMoveIR<1, 2>;
inline constexpr auto CodeMoveIR_0832 = &CodeMoveIR<1, 4>;
inline constexpr auto CodeMoveIR_1616 = &CodeMoveIR<2, 2>;
inline constexpr auto CodeMoveIR_1632 = &CodeMoveIR<2, 4>;
inline constexpr auto CodeMoveIR_3232 = &CodeMoveIR<4, 4>;

// Counted copies from program memory to FSR0 (counts as for MOVE#II_C08,
// _C16 and _R16).
void CodeMoveII_C08(const std::string& count);
void CodeMoveII_C16(const std::string& count);
void CodeMoveII_R16(const std::string& count);

// String assignment and concatenation: k a character constant, r a
// character variable, v a 16-bit variable holding an address (the _EA
// forms take a label instead).
void AssignCS();
void AssignSS();
void AssignCharCS(const std::string& k);
void AssignCharRS(const std::string& r);
void ConcatCS();
void ConcatSC();
void ConcatSS(const std::string& v);
void ConcatCSCS_EA(const std::string& label);
void ConcatCSCS_ADDR(const std::string& v);
void ConcatSCSC_EA(const std::string& label);
void ConcatSCSC_ADDR(const std::string& v);
void ConcatCharCSR(const std::string& r);
void ConcatCharRCS(const std::string& r);
void ConcatCharSC(const std::string& k);
void ConcatCharCS(const std::string& k);
void ConcatCharCR(const std::string& k, const std::string& r);
void ConcatCharRC(const std::string& r, const std::string& k);
void ConcatCharRR(const std::string& r1, const std::string& r2);
void ConcatCharRS(const std::string& r);
void ConcatCharSR(const std::string& r);
void ConcatCharCCS(const std::string& k);
void ConcatCharCSC(const std::string& k);

// Comparisons, and the jumps on their result. Under the large code model
// the program-memory strings are read through their full address.
void CompareSS();
void CompareSSC();
void CompareCSCS_EA(const std::string& label);
void CompareCSCS_ADDR(const std::string& v);
void CompareCharSC(const std::string& k);
void CompareCharSR(const std::string& r);
void CompareCharSCC(const std::string& k);
void CompareCharSCR(const std::string& r);
void EqualStr(const std::string& label);
void NotEqualStr(const std::string& label);
