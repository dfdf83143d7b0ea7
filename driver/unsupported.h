// The error of a statement, operation or routine that has no code, so that
// such a program never passes for compiled.
#pragma once
#include "driver/errors.h"

#include <initializer_list>
#include <string>

// "<what> not supported", with the operands it was given in brackets.
inline void ReportUnsupported(const std::string& what, std::initializer_list<std::string> operands = {}) {
    std::string text = what + " not supported";
    const char* separator = " (";
    for (const std::string& operand : operands) {
        text += separator + operand;
        separator = ", ";
    }
    if (operands.size()) text += ")";
    ReportError(1, text);
}
