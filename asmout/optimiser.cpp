#include "asmout/optimiser.h"

// The peephole passes are not built yet: the lines stay as generated.
void OptimiseCodeList() {}

// The listing stage is not built yet; the first assembler run stands.
int32_t FinaliseFromListing() { return 0; }
