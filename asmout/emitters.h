// Instruction emitters: one PIC18 instruction line each, written in pass 4.
#pragma once
#include <cstdint>

void AsmReturn();
void AsmRetfie(int32_t fast);
void AsmClrwdt();
void AsmClrw();
void AsmNop();
