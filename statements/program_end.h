// END and STOP: the program stops at a QMGLB label of its own, asleep (END)
// or in a loop that keeps the watchdog cleared when it runs (STOP).
#pragma once

void CompileEnd();
void CompileStop();
