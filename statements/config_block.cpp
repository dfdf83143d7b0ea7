#include "statements/config_block.h"

// No configuration statement is compiled yet, so there is nothing to write.
void EmitConfig() {}
