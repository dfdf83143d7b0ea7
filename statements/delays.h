// DELAYMS and DELAYUS.
#pragma once

void CompileDelayMs();
void CompileDelayUs();
