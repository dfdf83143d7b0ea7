// ON_INTERRUPT, ON_HARDWARE_INTERRUPT and ON_LOW_INTERRUPT: the names of the
// interrupt handlers that the library writer's vectors jump to.
#pragma once
#include <string>

void CompileOnInterrupt();
void CompileOnLowInterrupt();

// The label is one that an interrupt vector jumps to (named in any pass so
// far, compared without regard to case, as the assembler reads labels).
bool IsInterruptHandler(const std::string& label);
