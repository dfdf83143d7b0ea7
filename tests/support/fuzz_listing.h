// One run of the listing stage on arbitrary bytes, in this process: the
// second libFuzzer target runs it for every input it makes, the test suite
// for every input that once failed. The compile's fuzz target cannot reach
// this stage, since it runs no assembler; this one starts from a listing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The input: one byte of options (bit 0 lmk_case, bit 1 show_lib_var off,
// bit 2 tidy_list), then the first assembly's listing, then, after a zero
// byte, the assembly source it was made from (which gives back the tabs the
// listing expanded). The files go to `workDir`. The stage reads the
// program-memory count, sizes every placeholder, writes the final source
// and tidies the listing; no second assembly runs. Returns the number of
// errors it recorded.
uint32_t RunListingStageOn(const uint8_t* data, size_t size, const std::string& workDir);

// The options byte: the settings' defaults, or every option turned over.
constexpr uint8_t kListingDefaults = 0;
constexpr uint8_t kListingOptionsTurned = 7;

// That input from a first assembly's listing and its source.
std::string ListingStageInput(const std::string& listing, const std::string& source,
                              uint8_t options = kListingDefaults);
