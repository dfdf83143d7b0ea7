// The optimiser: peephole passes over CodeList, and the listing stage that
// sizes every branch and call placeholder and assembles a second time.
#pragma once
#include <cstdint>

void OptimiseCodeList();
int32_t FinaliseFromListing();
