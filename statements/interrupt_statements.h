// ON_INTERRUPT, ON_HARDWARE_INTERRUPT and ON_LOW_INTERRUPT: the names of the
// interrupt handlers that the library writer's vectors jump to.
#pragma once

void CompileOnInterrupt();
void CompileOnLowInterrupt();
