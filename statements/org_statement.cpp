#include "statements/org_statement.h"

#include "driver/errors.h"
#include "driver/scanner.h"
#include "statements/constant_evaluation.h"

void CompileOrg() {
    const uint32_t address = EvaluateConstant();
    --Line.LinePos;  // back onto the character after the operand
    EmitLine("    ORG " + std::to_string(static_cast<int32_t>(address)));
}
