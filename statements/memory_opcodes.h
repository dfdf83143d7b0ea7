// The memory-move, pointer and bit opcodes: one handler per opcode, named
// after it (MOVE#RI_0808 is MoveRI_0808), taking the operands the
// statement compiler read. FSR0 is the destination pointer and FSR1 the
// source pointer; each opcode leaves them where the next one continues.
#pragma once
#include "asmout/sign_extension.h"  // the SIGN#EXTEND opcodes

#include <string>

// Block clears at FSR0: the count, a WORD variable (_R16) or a constant
// (_C08 0 to 255, 0 clearing 256 bytes; _C16 0 to 65535).
void ClearVar_R16(const std::string& count);
void ClearVar_C08(const std::string& count);
void ClearVar_C16(const std::string& count);

// Pointer loads: lfsr of an address expression, and a 16-bit copy.
void LoadEA(const std::string& fsr, const std::string& address);
void LoadAddr(const std::string& destination, const std::string& source);

// The typed moves, by the byte counts of their two sides (MOVE#RI_0816
// moves 1 byte into 2); a wider destination is filled with zero bytes. A
// one-byte side at a pointer goes through INDFn and leaves the pointer; a
// wider one goes through POSTINCn and leaves the pointer past its bytes.
void MoveVariableToPointer(const std::string& variable, int sourceBytes, int destinationBytes);
void MoveConstantToPointer(const std::string& constant, int sourceBytes, int destinationBytes);
void MovePointerToVariable(const std::string& variable, int sourceBytes, int destinationBytes);
// FSR1 to FSR0, both always through POSTINCn.
void MovePointerToPointer(int sourceBytes, int destinationBytes);

template <int S, int D>
void MoveRI(const std::string& variable) { MoveVariableToPointer(variable, S, D); }
template <int S, int D>
void MoveCI(const std::string& constant) { MoveConstantToPointer(constant, S, D); }
template <int S, int D>
void MoveIR(const std::string& variable) { MovePointerToVariable(variable, S, D); }
template <int S, int D>
void MoveII() { MovePointerToPointer(S, D); }

inline constexpr auto MoveRI_0808 = &MoveRI<1, 1>;
inline constexpr auto MoveRI_0816 = &MoveRI<1, 2>;
inline constexpr auto MoveRI_0832 = &MoveRI<1, 4>;
inline constexpr auto MoveRI_1616 = &MoveRI<2, 2>;
inline constexpr auto MoveRI_1632 = &MoveRI<2, 4>;
inline constexpr auto MoveRI_3232 = &MoveRI<4, 4>;
inline constexpr auto MoveCI_0808 = &MoveCI<1, 1>;
inline constexpr auto MoveCI_0816 = &MoveCI<1, 2>;
inline constexpr auto MoveCI_0832 = &MoveCI<1, 4>;
inline constexpr auto MoveCI_1616 = &MoveCI<2, 2>;
inline constexpr auto MoveCI_1632 = &MoveCI<2, 4>;
inline constexpr auto MoveCI_3232 = &MoveCI<4, 4>;
inline constexpr auto MoveIR_0808 = &MoveIR<1, 1>;
inline constexpr auto MoveIR_0816 = &MoveIR<1, 2>;
inline constexpr auto MoveIR_0832 = &MoveIR<1, 4>;
inline constexpr auto MoveIR_1616 = &MoveIR<2, 2>;
inline constexpr auto MoveIR_1632 = &MoveIR<2, 4>;
inline constexpr auto MoveIR_3232 = &MoveIR<4, 4>;
inline constexpr auto MoveII_0808 = &MoveII<1, 1>;
inline constexpr auto MoveII_0816 = &MoveII<1, 2>;
inline constexpr auto MoveII_0832 = &MoveII<1, 4>;
inline constexpr auto MoveII_1616 = &MoveII<2, 2>;
inline constexpr auto MoveII_1632 = &MoveII<2, 4>;
inline constexpr auto MoveII_3232 = &MoveII<4, 4>;

// Block copies FSR1 to FSR0: the count as for the block clears.
void MoveII_C08(const std::string& count);
void MoveII_C16(const std::string& count);
void MoveII_R16(const std::string& count);

// Single bits of the byte that a 16-bit variable points at (loaded into
// FSR0): address, bit number or mask, value or destination.
void SetBit(const std::string& address, const std::string& bit, const std::string& value);
void SetBitConst(const std::string& address, const std::string& mask, const std::string& value);
void SetBitConst_C08(const std::string& address, const std::string& mask, const std::string& value);
void SetBit_C08(const std::string& address, const std::string& bit, const std::string& value);
void GetBit(const std::string& address, const std::string& bit, const std::string& destination);
void GetBitConst(const std::string& address, const std::string& mask, const std::string& destination);
