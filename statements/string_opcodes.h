// The string and program-memory opcodes: one handler per opcode, named
// after it (ASSIGN#CS is AssignCS), and the CODEPTR statement.
#pragma once
#include <string>

// Table pointer loads and moves from program memory.
void CodeLoadEA(const std::string& operand);
void CodeLoadAddr(const std::string& operand);
void CodePtr();
void CodeMoveII_0808();
void CodeMoveII_0816();
void CodeMoveII_0832();
void CodeMoveII_1616();
void CodeMoveII_1632();
void CodeMoveII_3232();
void CodeMoveII_C08(const std::string& operand);
void CodeMoveII_C16(const std::string& operand);
void CodeMoveII_R16(const std::string& operand);
void CodeMoveIR_0808(const std::string& operand);
void CodeMoveIR_0816(const std::string& operand);
void CodeMoveIR_0832(const std::string& operand);
void CodeMoveIR_1616(const std::string& operand);
void CodeMoveIR_1632(const std::string& operand);
void CodeMoveIR_3232(const std::string& operand);
void LoadCodeAddress(const std::string& label, const std::string& target);

// String assignment, concatenation and comparison.
void AssignCS();
void AssignSS();
void AssignCharCS(const std::string& operand);
void AssignCharRS(const std::string& operand);
void ConcatCSCS_EA(const std::string& operand);
void ConcatCSCS_ADDR(const std::string& operand);
void ConcatCharCSR(const std::string& operand);
void ConcatCharRCS(const std::string& operand);
void ConcatSS(const std::string& operand);
void ConcatCharSC(const std::string& operand);
void ConcatCharCS(const std::string& operand);
void ConcatCharRS(const std::string& operand);
void ConcatCharSR(const std::string& operand);
void ConcatCS();
void ConcatSC();
void ConcatCharCR(const std::string& first, const std::string& second);
void ConcatCharRC(const std::string& first, const std::string& second);
void ConcatCharRR(const std::string& first, const std::string& second);
void ConcatSCSC_EA(const std::string& operand);
void ConcatSCSC_ADDR(const std::string& operand);
void ConcatCharCCS(const std::string& operand);
void ConcatCharCSC(const std::string& operand);
void EqualStr(const std::string& operand);
void NotEqualStr(const std::string& operand);
void CompareSS();
void CompareSSC();
void CompareCharSC(const std::string& operand);
void CompareCharSR(const std::string& operand);
void CompareCSCS_EA(const std::string& operand);
void CompareCSCS_ADDR(const std::string& operand);
void CompareCharSCC(const std::string& operand);
void CompareCharSCR(const std::string& operand);
