// Statement handlers that are not built yet. Each refuses with an error,
// so no program compiles without its code. A handler leaves this file
// when it is built.
#include "driver/pending.h"
#include "statements/float_comparisons.h"

void CompileFloatComparison(const std::string& code, const CompareOperands& operands) {
    ReportNotBuiltYet("FLOAT comparison " + code, {operands.left, operands.right});
}
