// The peephole passes: local rewrites of the generated lines, by their first
// word, before any address is known. Each returns its count of rewrites.
#pragma once
#include <cstdint>

int32_t OptimiseTailCalls();
int32_t OptimiseDoubleMovlb();
int32_t OptimiseDecfTstfszGoto();
int32_t OptimiseMovlbRetfieFast();
int32_t OptimiseReturnAfterRetfie();
