// REM, REMARK and `'`: the source comment carried into the assembly as a
// marker line.
#pragma once

void CompileComment();
