// A float variable multiplied or divided by a power of two: the exponent
// byte changes and the mantissa is copied, with overflow and underflow set
// in QM_SV7 as the routines would; other constants call the routine.
#pragma once
#include <string>

// D = K x R, R a float variable, K a constant's text.
void FloatMul_CFF(const std::string& k, const std::string& r, const std::string& d);
// D = L / K, L a float variable, K a constant's text.
void FloatDiv_FCF(const std::string& l, const std::string& k, const std::string& d);

// Set the LibraryNeeded flags of QM_FLOAT_MULTIPLY and QM_FLOAT_DIVIDE.
void NeedFloatMultiply();
void NeedFloatDivide();
