// The libFuzzer target of the listing stage: arbitrary bytes as the first
// assembly's listing and its source (see support/fuzz_listing.h), through
// branch sizing, the final source and the listing's tidying. Its seeds are
// the first listings of real programs (listing_seeds.cpp makes them once
// per fuzzing run); tests/fuzz/run.sh runs it for a bounded time, and an
// input that crashes, leaks or hangs is kept under
// tests/fuzz/listing-regressions/, where the test suite runs it again.
#include "support/fuzz_listing.h"

#include "fuzz/fuzz_work_directory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeFuzzWorkDirectory("kvc_listing_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunListingStageOn(data, size, FuzzWorkDirectory);
    return 0;
}
