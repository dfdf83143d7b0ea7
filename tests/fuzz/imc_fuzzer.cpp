// The libFuzzer target: arbitrary bytes as the intermediate code, plain or
// in the container, through the whole compile up to the assembler run (see
// support/fuzz_compile.h). tests/fuzz/run.sh runs it for a bounded time; an
// input that crashes, leaks or hangs is kept under tests/fuzz/regressions/,
// where the test suite compiles it again.
#include "support/fuzz_compile.h"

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
        std::fprintf(stderr, "kvc_fuzz: cannot make a work directory\n");
        std::abort();
    }
    std::atexit([] { RemoveWorkDirectory(WorkDir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CompileFuzzInput(data, size, WorkDir, KVC_BINARY_DIR);
    return 0;
}
