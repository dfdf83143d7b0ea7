// GOTO, GOSUB and RETURN.
#pragma once

void CompileGoto();
void CompileGosub();
void CompileReturn();
