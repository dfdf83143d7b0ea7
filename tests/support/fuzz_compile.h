// One compile of arbitrary bytes as the intermediate code, in this process,
// up to the assembler run and not further: the fuzz target runs it for every
// input it makes, and the test suite for every input that once failed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The input's first byte picks its form: 0 plain text (imc_decode=0), 1 the
// text wrapped in the scrambled container, anything else the container file
// exactly as the remaining bytes give it. The compiler state is reset
// first; the files of the run go to `workDir`; `dataDir` holds the device
// files (devices/) and the device database. No assembler runs: the one
// named does not exist, so the run ends with an assembler error once the
// assembly source is written. Returns kvc's exit status.
int CompileFuzzInput(const uint8_t* data, size_t size, const std::string& workDir, const std::string& dataDir);

// With KVC_FUZZ_SEEDS set to a directory, every program the command and
// end-to-end tests compile is also saved there, plain and in the container,
// to seed the fuzzer with them.
void SaveFuzzSeed(const std::string& text);
