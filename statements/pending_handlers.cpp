// Statement handlers that are not built yet. Each refuses with an error,
// so no program compiles without its code. A handler leaves this file
// when it is built.
#include "driver/pending.h"
#include "statements/float_comparisons.h"
#include "statements/delays.h"
#include "statements/memory_opcodes.h"
#include "statements/string_opcodes.h"

void CompileFloatComparison(const std::string& code, const CompareOperands& operands) {
    ReportNotBuiltYet("FLOAT comparison " + code, {operands.left, operands.right});
}
void CompileDelayMs() { ReportNotBuiltYet("DELAYMS"); }
void CompileDelayUs() { ReportNotBuiltYet("DELAYUS"); }

// Memory-move, pointer and bit opcodes.
void ClearVar_R16(const std::string& operand) { ReportNotBuiltYet("CLEAR#VAR_R16", {operand}); }
void ClearVar_C08(const std::string& operand) { ReportNotBuiltYet("CLEAR#VAR_C08", {operand}); }
void ClearVar_C16(const std::string& operand) { ReportNotBuiltYet("CLEAR#VAR_C16", {operand}); }
void LoadEA(const std::string& first, const std::string& second) {
    ReportNotBuiltYet("LOAD#EA", {first, second});
}
void LoadAddr(const std::string& first, const std::string& second) {
    ReportNotBuiltYet("LOAD#ADDR", {first, second});
}
void MoveRI_0808(const std::string& operand) { ReportNotBuiltYet("MOVE#RI_0808", {operand}); }
void MoveRI_0816(const std::string& operand) { ReportNotBuiltYet("MOVE#RI_0816", {operand}); }
void MoveRI_0832(const std::string& operand) { ReportNotBuiltYet("MOVE#RI_0832", {operand}); }
void MoveRI_1616(const std::string& operand) { ReportNotBuiltYet("MOVE#RI_1616", {operand}); }
void MoveRI_1632(const std::string& operand) { ReportNotBuiltYet("MOVE#RI_1632", {operand}); }
void MoveRI_3232(const std::string& operand) { ReportNotBuiltYet("MOVE#RI_3232", {operand}); }
void MoveCI_0808(const std::string& operand) { ReportNotBuiltYet("MOVE#CI_0808", {operand}); }
void MoveCI_0816(const std::string& operand) { ReportNotBuiltYet("MOVE#CI_0816", {operand}); }
void MoveCI_0832(const std::string& operand) { ReportNotBuiltYet("MOVE#CI_0832", {operand}); }
void MoveCI_1616(const std::string& operand) { ReportNotBuiltYet("MOVE#CI_1616", {operand}); }
void MoveCI_1632(const std::string& operand) { ReportNotBuiltYet("MOVE#CI_1632", {operand}); }
void MoveCI_3232(const std::string& operand) { ReportNotBuiltYet("MOVE#CI_3232", {operand}); }
void MoveII_C08(const std::string& operand) { ReportNotBuiltYet("MOVE#II_C08", {operand}); }
void MoveII_C16(const std::string& operand) { ReportNotBuiltYet("MOVE#II_C16", {operand}); }
void MoveII_R16(const std::string& operand) { ReportNotBuiltYet("MOVE#II_R16", {operand}); }
void MoveIR_0808(const std::string& operand) { ReportNotBuiltYet("MOVE#IR_0808", {operand}); }
void MoveIR_0816(const std::string& operand) { ReportNotBuiltYet("MOVE#IR_0816", {operand}); }
void MoveIR_0832(const std::string& operand) { ReportNotBuiltYet("MOVE#IR_0832", {operand}); }
void MoveIR_1616(const std::string& operand) { ReportNotBuiltYet("MOVE#IR_1616", {operand}); }
void MoveIR_1632(const std::string& operand) { ReportNotBuiltYet("MOVE#IR_1632", {operand}); }
void MoveIR_3232(const std::string& operand) { ReportNotBuiltYet("MOVE#IR_3232", {operand}); }
void MoveII_0808() { ReportNotBuiltYet("MOVE#II_0808"); }
void MoveII_0816() { ReportNotBuiltYet("MOVE#II_0816"); }
void MoveII_0832() { ReportNotBuiltYet("MOVE#II_0832"); }
void MoveII_1616() { ReportNotBuiltYet("MOVE#II_1616"); }
void MoveII_1632() { ReportNotBuiltYet("MOVE#II_1632"); }
void MoveII_3232() { ReportNotBuiltYet("MOVE#II_3232"); }
void SignExtend_0816(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("SIGN#EXTEND_0816", {source, destination});
}
void SignExtend_0832(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("SIGN#EXTEND_0832", {source, destination});
}
void SignExtend_1632(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("SIGN#EXTEND_1632", {source, destination});
}
void SetBit(const std::string& address, const std::string& bit, const std::string& value) {
    ReportNotBuiltYet("SET#BIT", {address, bit, value});
}
void SetBitConst(const std::string& address, const std::string& bit, const std::string& value) {
    ReportNotBuiltYet("SET#BITCONST", {address, bit, value});
}
void SetBitConst_C08(const std::string& address, const std::string& bit, const std::string& value) {
    ReportNotBuiltYet("SET#BITCONST_C08", {address, bit, value});
}
void SetBit_C08(const std::string& address, const std::string& bit, const std::string& value) {
    ReportNotBuiltYet("SET#BIT_C08", {address, bit, value});
}
void GetBit(const std::string& address, const std::string& bit, const std::string& value) {
    ReportNotBuiltYet("GET#BIT", {address, bit, value});
}
void GetBitConst(const std::string& address, const std::string& bit, const std::string& value) {
    ReportNotBuiltYet("GET#BITCONST", {address, bit, value});
}

// String and program-memory opcodes.
void CodeLoadEA(const std::string& operand) { ReportNotBuiltYet("CODELOAD#EA", {operand}); }
void CodeLoadAddr(const std::string& operand) { ReportNotBuiltYet("CODELOAD#ADDR", {operand}); }
void CodePtr() { ReportNotBuiltYet("CODE#PTR"); }
void CodeMoveII_0808() { ReportNotBuiltYet("CODEMOVE#II_0808"); }
void CodeMoveII_0816() { ReportNotBuiltYet("CODEMOVE#II_0816"); }
void CodeMoveII_0832() { ReportNotBuiltYet("CODEMOVE#II_0832"); }
void CodeMoveII_1616() { ReportNotBuiltYet("CODEMOVE#II_1616"); }
void CodeMoveII_1632() { ReportNotBuiltYet("CODEMOVE#II_1632"); }
void CodeMoveII_3232() { ReportNotBuiltYet("CODEMOVE#II_3232"); }
void CodeMoveII_C08(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#II_C08", {operand}); }
void CodeMoveII_C16(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#II_C16", {operand}); }
void CodeMoveII_R16(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#II_R16", {operand}); }
void CodeMoveIR_0808(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#IR_0808", {operand}); }
void CodeMoveIR_0816(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#IR_0816", {operand}); }
void CodeMoveIR_0832(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#IR_0832", {operand}); }
void CodeMoveIR_1616(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#IR_1616", {operand}); }
void CodeMoveIR_1632(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#IR_1632", {operand}); }
void CodeMoveIR_3232(const std::string& operand) { ReportNotBuiltYet("CODEMOVE#IR_3232", {operand}); }
void LoadCodeAddress(const std::string& label, const std::string& target) {
    ReportNotBuiltYet("CODEPTR", {label, target});
}
void AssignCS() { ReportNotBuiltYet("ASSIGN#CS"); }
void AssignSS() { ReportNotBuiltYet("ASSIGN#SS"); }
void AssignCharCS(const std::string& operand) { ReportNotBuiltYet("ASSIGNCHAR#CS", {operand}); }
void AssignCharRS(const std::string& operand) { ReportNotBuiltYet("ASSIGNCHAR#RS", {operand}); }
void ConcatCSCS_EA(const std::string& operand) { ReportNotBuiltYet("CONCAT#CSCS_EA", {operand}); }
void ConcatCSCS_ADDR(const std::string& operand) { ReportNotBuiltYet("CONCAT#CSCS_ADDR", {operand}); }
void ConcatCharCSR(const std::string& operand) { ReportNotBuiltYet("CONCATCHAR#CSR", {operand}); }
void ConcatCharRCS(const std::string& operand) { ReportNotBuiltYet("CONCATCHAR#RCS", {operand}); }
void ConcatSS(const std::string& operand) { ReportNotBuiltYet("CONCAT#SS", {operand}); }
void ConcatCharSC(const std::string& operand) { ReportNotBuiltYet("CONCATCHAR#SC", {operand}); }
void ConcatCharCS(const std::string& operand) { ReportNotBuiltYet("CONCATCHAR#CS", {operand}); }
void ConcatCharRS(const std::string& operand) { ReportNotBuiltYet("CONCATCHAR#RS", {operand}); }
void ConcatCharSR(const std::string& operand) { ReportNotBuiltYet("CONCATCHAR#SR", {operand}); }
void ConcatCS() { ReportNotBuiltYet("CONCAT#CS"); }
void ConcatSC() { ReportNotBuiltYet("CONCAT#SC"); }
void ConcatCharCR(const std::string& first, const std::string& second) {
    ReportNotBuiltYet("CONCATCHAR#CR", {first, second});
}
void ConcatCharRC(const std::string& first, const std::string& second) {
    ReportNotBuiltYet("CONCATCHAR#RC", {first, second});
}
void ConcatCharRR(const std::string& first, const std::string& second) {
    ReportNotBuiltYet("CONCATCHAR#RR", {first, second});
}
void ConcatSCSC_EA(const std::string& operand) { ReportNotBuiltYet("CONCAT#SCSC_EA", {operand}); }
void ConcatSCSC_ADDR(const std::string& operand) { ReportNotBuiltYet("CONCAT#SCSC_ADDR", {operand}); }
void ConcatCharCCS(const std::string& operand) { ReportNotBuiltYet("CONCATCHAR#CCS", {operand}); }
void ConcatCharCSC(const std::string& operand) { ReportNotBuiltYet("CONCATCHAR#CSC", {operand}); }
void EqualStr(const std::string& operand) { ReportNotBuiltYet("EQUAL#STR", {operand}); }
void NotEqualStr(const std::string& operand) { ReportNotBuiltYet("NOTEQUAL#STR", {operand}); }
void CompareSS() { ReportNotBuiltYet("COMPARE#SS"); }
void CompareSSC() { ReportNotBuiltYet("COMPARE#SSC"); }
void CompareCharSC(const std::string& operand) { ReportNotBuiltYet("COMPARECHAR#SC", {operand}); }
void CompareCharSR(const std::string& operand) { ReportNotBuiltYet("COMPARECHAR#SR", {operand}); }
void CompareCSCS_EA(const std::string& operand) { ReportNotBuiltYet("COMPARE#CSCS_EA", {operand}); }
void CompareCSCS_ADDR(const std::string& operand) { ReportNotBuiltYet("COMPARE#CSCS_ADDR", {operand}); }
void CompareCharSCC(const std::string& operand) { ReportNotBuiltYet("COMPARECHAR#SCC", {operand}); }
void CompareCharSCR(const std::string& operand) { ReportNotBuiltYet("COMPARECHAR#SCR", {operand}); }
