// The libFuzzer target: arbitrary bytes as the intermediate code, plain or
// in the container, through the whole compile up to the assembler run (see
// support/fuzz_compile.h). tests/fuzz/run.sh runs it for a bounded time; an
// input that crashes, leaks or hangs is kept under tests/fuzz/regressions/,
// where the test suite compiles it again.
#include "support/fuzz_compile.h"

#include "fuzz/fuzz_work_directory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeFuzzWorkDirectory("kvc_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CompileFuzzInput(data, size, FuzzWorkDirectory, KVC_BINARY_DIR);
    return 0;
}
