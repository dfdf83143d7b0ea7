// Makes the seeds of the listing stage's fuzz target from the compile's
// seeds: each program is compiled up to its first assembly source, which
// the real assembler adapter then assembles into the first listing; the
// listing and the source together make a seed, once with the default
// options and once with every option turned.
//
//   kvc_listing_seeds <build directory> <output directory> <compile seed>...
#include "platform/paths.h"
#include "platform/process.h"
#include "support/fuzz_compile.h"
#include "support/fuzz_listing.h"
#include "support/test_support.h"

#include <cstdio>
#include <functional>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvc_listing_seeds <build directory> <output directory> <compile seed>...\n");
        return 2;
    }
    const std::string build = argv[1], out = argv[2];
    int made = 0;
    for (int i = 3; i < argc; ++i) {
        TempDir work;
        const std::string input = ReadFile(argv[i]);
        CompileFuzzInput(reinterpret_cast<const uint8_t*>(input.data()), input.size(), work.path(), build);
        // Without an assembler the compile stops after writing its first
        // source, which it leaves beside the input.
        const std::string source = work / "fuzz.asm";
        if (!Exists(source)) continue;
        RunTool(build + "/mpasmx", {"/e+", "/l+", "/x-", "/w2", "/c-", "/m+", "/q", "--full-listing", source});
        const std::string listing = ReadFile(work / "fuzz.LST");
        if (listing.find("SYMBOL TABLE") == std::string::npos) continue;
        // The options byte is seldom reached by a mutation of a long input:
        // each listing comes with the defaults and with every option turned.
        for (uint8_t options : {kListingDefaults, kListingOptionsTurned}) {
            const std::string seed = ListingStageInput(listing, ReadFile(source), options);
            WriteFile(out + "/" + std::to_string(std::hash<std::string>{}(seed)), seed);
        }
        ++made;
    }
    std::printf("listing seeds: %d of %d programs\n", made, argc - 3);
    return 0;
}
