// GOTO and GOSUB.
#pragma once

void CompileGoto();
void CompileGosub();
