// The memory-move, pointer and bit opcodes: one handler per opcode, named
// after it (MOVE#RI_0808 is MoveRI_0808), taking the operands the
// statement compiler read.
#pragma once
#include <string>

// Block clears: the count (a variable, or a constant in decimal).
void ClearVar_R16(const std::string& operand);
void ClearVar_C08(const std::string& operand);
void ClearVar_C16(const std::string& operand);

// Pointer loads.
void LoadEA(const std::string& fsr, const std::string& address);
void LoadAddr(const std::string& destination, const std::string& source);

// Moves between variables (R), constants (C) and memory at a pointer (I).
void MoveRI_0808(const std::string& operand);
void MoveRI_0816(const std::string& operand);
void MoveRI_0832(const std::string& operand);
void MoveRI_1616(const std::string& operand);
void MoveRI_1632(const std::string& operand);
void MoveRI_3232(const std::string& operand);
void MoveCI_0808(const std::string& operand);
void MoveCI_0816(const std::string& operand);
void MoveCI_0832(const std::string& operand);
void MoveCI_1616(const std::string& operand);
void MoveCI_1632(const std::string& operand);
void MoveCI_3232(const std::string& operand);
void MoveII_C08(const std::string& operand);
void MoveII_C16(const std::string& operand);
void MoveII_R16(const std::string& operand);
void MoveIR_0808(const std::string& operand);
void MoveIR_0816(const std::string& operand);
void MoveIR_0832(const std::string& operand);
void MoveIR_1616(const std::string& operand);
void MoveIR_1632(const std::string& operand);
void MoveIR_3232(const std::string& operand);
void MoveII_0808();
void MoveII_0816();
void MoveII_0832();
void MoveII_1616();
void MoveII_1632();
void MoveII_3232();

// Sign extension: source and destination as written.
void SignExtend_0816(const std::string& source, const std::string& destination);
void SignExtend_0832(const std::string& source, const std::string& destination);
void SignExtend_1632(const std::string& source, const std::string& destination);

// Single bits through a pointer: address, bit, value or destination.
void SetBit(const std::string& address, const std::string& bit, const std::string& value);
void SetBitConst(const std::string& address, const std::string& bit, const std::string& value);
void SetBitConst_C08(const std::string& address, const std::string& bit, const std::string& value);
void SetBit_C08(const std::string& address, const std::string& bit, const std::string& value);
void GetBit(const std::string& address, const std::string& bit, const std::string& value);
void GetBitConst(const std::string& address, const std::string& bit, const std::string& value);
