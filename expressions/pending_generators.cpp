// Expression families that are not built yet.
// Each refuses with an error, so no program compiles without its code.
#include "driver/pending.h"
#include "expressions/generators.h"

void FloatMod(const Operation& op) { ReportGeneratorNotBuilt("FloatMod", op); }
void FloatAnd(const Operation& op) { ReportGeneratorNotBuilt("FloatAnd", op); }
void FloatOr(const Operation& op) { ReportGeneratorNotBuilt("FloatOr", op); }
void FloatXor(const Operation& op) { ReportGeneratorNotBuilt("FloatXor", op); }
void FloatShl(const Operation& op) { ReportGeneratorNotBuilt("FloatShl", op); }
void FloatShr(const Operation& op) { ReportGeneratorNotBuilt("FloatShr", op); }
