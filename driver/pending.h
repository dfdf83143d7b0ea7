// The error of a statement or instruction whose code generator is not
// built yet, so that such a program never passes for compiled.
#pragma once
#include "driver/errors.h"

#include <initializer_list>
#include <string>

// "<what> not supported yet", with the operands it was given in brackets.
inline void ReportNotBuiltYet(const std::string& what, std::initializer_list<std::string> operands = {}) {
    std::string text = what + " not supported yet";
    const char* separator = " (";
    for (const std::string& operand : operands) {
        text += separator + operand;
        separator = ", ";
    }
    if (operands.size()) text += ")";
    ReportError(1, text);
}
