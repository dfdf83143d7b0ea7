// The libFuzzer target of the listing stage: arbitrary bytes as the first
// assembly's listing and its source (see support/fuzz_listing.h), through
// branch sizing, the final source and the listing's tidying. Its seeds are
// the first listings of real programs (listing_seeds.cpp makes them once
// per fuzzing run); tests/fuzz/run.sh runs it for a bounded time, and an
// input that crashes, leaks or hangs is kept under
// tests/fuzz/listing-regressions/, where the test suite runs it again.
#include "support/fuzz_listing.h"

#include "platform/paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string WorkDir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WorkDir = MakeWorkDirectory();
    if (WorkDir.empty()) {
        std::fprintf(stderr, "kvc_listing_fuzz: cannot make a work directory\n");
        std::abort();
    }
    std::atexit([] { RemoveWorkDirectory(WorkDir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunListingStageOn(data, size, WorkDir);
    return 0;
}
