// Sign extension of a variable into a wider one: the SIGN#EXTEND opcodes,
// and the signed generators that widen an operand before they work on it.
#pragma once
#include <string>

// Source and destination as written.
void SignExtend_0816(const std::string& source, const std::string& destination);
void SignExtend_0832(const std::string& source, const std::string& destination);
void SignExtend_1632(const std::string& source, const std::string& destination);
