// Statement handlers that are not built yet. Each refuses with an error,
// so no program compiles without its code. A handler leaves this file
// when it is built.
#include "driver/pending.h"
#include "statements/condition_compiler.h"

void CompileIfCondition(int32_t) { ReportNotBuiltYet("IF"); }
