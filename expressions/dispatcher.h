// The binary-operation dispatcher: folds negated and complemented literals,
// checks the type code, and calls the generator family of the code's group
// and the operator, or reports why the combination is not supported.
#pragma once
#include "expressions/generators.h"

#include <cstdint>
#include <string>

// Compiles the operation described by ExprTypeCode, ExprOperator, the
// parser's letters and the records ExprLeft, ExprRight and ExprResult.
void DispatchOperation();

// What one operator slot of an accepted code holds: a generator family, an
// error (ReportError(errorCode, errorText)), or neither (operators 5 and 6).
struct DispatchSlot {
    Generator generator = nullptr;
    int errorCode = 0;
    const char* errorText = "";
};

// The 216 accepted codes: left and right from B C T W D F, result from
// A B T W D F.
bool IsAcceptedCode(const std::string& code);
// The slot of an accepted code for an operator 0 to 11.
DispatchSlot SlotFor(int32_t op, const std::string& code);
