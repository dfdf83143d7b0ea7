// The unary generators: target = -source and target = ~source for one
// operand, named by the source's letter (B byte, C constant, T bit, W word,
// D dword) and the target's (B, T, W, D, and F for a negation into a FLOAT):
// Neg_BW negates a byte into a word.
// A constant source is its decimal text; the bit numbers count for bit
// operands only.
#pragma once
#include <cstdint>
#include <string>

using UnaryGenerator = void(const std::string& source, uint8_t sourceBit, const std::string& target,
                            uint8_t targetBit);

UnaryGenerator Neg_BB, Neg_BT, Neg_BW, Neg_BD;
UnaryGenerator Neg_CB, Neg_CT, Neg_CW, Neg_CD;
UnaryGenerator Neg_TB, Neg_TT, Neg_TW, Neg_TD;
UnaryGenerator Neg_WB, Neg_WT, Neg_WW, Neg_WD;
UnaryGenerator Neg_DB, Neg_DT, Neg_DW, Neg_DD;
// Into a FLOAT the exact negative of the unsigned value: -3.0 from a byte 3.
UnaryGenerator Neg_BF, Neg_TF, Neg_WF, Neg_DF;
UnaryGenerator Compl_BB, Compl_BT, Compl_BW, Compl_BD;
UnaryGenerator Compl_CB, Compl_CT, Compl_CW, Compl_CD;
UnaryGenerator Compl_TB, Compl_TT, Compl_TW, Compl_TD;
UnaryGenerator Compl_WB, Compl_WT, Compl_WW, Compl_WD;
UnaryGenerator Compl_DB, Compl_DT, Compl_DW, Compl_DD;

// A FLOAT negated: truncated into a BYTE, WORD or DWORD (`targetType`),
// into one bit (bit 0 of the integer), or into another FLOAT.
void NegFloatToInt(const std::string& source, const std::string& target, uint8_t targetType);
void NegFloatToBit(const std::string& source, const std::string& target, uint8_t targetBit);
void NegFloat(const std::string& source, const std::string& target);
