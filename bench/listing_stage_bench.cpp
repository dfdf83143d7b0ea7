// Measures the listing stage on generated programs: reading the first
// listing (symbols and lines), sizing every placeholder, writing the final
// source, and, for comparison, the two assembler runs.
//
//   kvc_listing_bench <lines> [<lines> ...]
#include "asmout/final_plan.h"
#include "asmout/final_source.h"
#include "asmout/listing_reader.h"
#include "driver/assembler.h"
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/paths.h"
#include "platform/text_list.h"
#include "program_generator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

const char* const kDevice = "18F8722";  // 128 KB of program memory

// Wall time of one run of `step`, with the fraction kept. The steady clock keeps a change of the
// system time out of the result.
double Milliseconds(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sets the global state that Measure works on, so it has to succeed before the first measurement.
// The only program source is a DEVICE line and an empty line; an error counted while the registers
// are added fails the setup too.
bool SetUpDevice(const std::string& workDir) {
    const std::string build = KVC_BINARY_DIR;
    Files.ASM_FILENAME = workDir + "/ASL.QMA";
    Files.BASIC_FILENAME = workDir + "/bench.imc";
    Files.MPASM_exe = build + "/mpasmx";
    Files.MPASM_commandline = "/e+ /l+ /x- /w2 /c- /m+ /q";
    Files.INCLUDES_DIRECTORY = build + "/devices/";
    Files.REGISTER_FILENAME = workDir + "/ASL_REG.INC";
    Driver.SourceLines = {std::string("DEVICE ") + kDevice, ""};
    Driver.SourceLineCount = 2;
    if (!ReadDeviceFile()) return false;
    AddHardwareRegisters();
    return Driver.ErrorCount == 0;
}

// Builds one program, assembles it, times the listing stage step by step and assembles again. The
// result line is printed only when all of it worked.
int Measure(size_t lines, const std::string& workDir) {
    const TextList program = GenerateProgram(lines, kDevice, std::string(KVC_BINARY_DIR) + "/devices");
    if (!SaveTextList(Files.ASM_FILENAME, program)) return 1;
    const double first = Milliseconds([] { RunAssembler(AssemblerListing::Full); });
    if (CheckAssemblerErrors() != 0) {
        std::fprintf(stderr, "the first assembly failed, see %s/ASL.ERR\n", workDir.c_str());
        return 1;
    }
    const std::string listingFile = ChangeFileExt(Files.ASM_FILENAME, ".LST");
    // Declared outside the timed steps because each step feeds the next: text is split into file,
    // file fills listing, listing gives plan. The steps cannot change places.
    std::string text;
    LineViews file;
    Listing listing;
    FinalPlan plan;
    // `ok &=` does not stop at a failure: the later steps and the second assembly still run, and
    // the outcome is looked at once, after them.
    bool ok = true;
    const double reading = Milliseconds([&] {
        ok &= ReadWholeFile(listingFile, text);
        file = SplitLines(text);
    });
    const double symbols = Milliseconds([&] { ok &= LoadListingSymbols(file, listing); });
    const double kept = Milliseconds([&] { ok &= LoadListingLines(file, ViewsOf(program), listing); });
    const double sizing = Milliseconds([&] { plan = PlanFinalSource(listing, ViewsOf(program)); });
    const double writing = Milliseconds([&] { ok &= WriteFinalAsm(ViewsOf(program), plan); });
    const double second = Milliseconds([] { RunAssembler(); });
    if (!ok || !plan.errors.empty() || CheckAssemblerErrors() != 0) {
        std::fprintf(stderr, "the listing stage or the second assembly failed, see %s\n", workDir.c_str());
        return 1;
    }
    // The assembler runs are left out of the sum. The rate divides by all lines generated,
    // register definitions included: 50 ms for 20000 lines print as 2.50 us/line.
    const double stage = reading + symbols + kept + sizing + writing;
    std::printf("%6zu lines %6zu placeholders | read %6.1f  symbols %5.1f  lines %6.1f  sizing %6.1f  write %6.1f"
                " | stage %6.1f ms (%.2f us/line) | assembler %6.1f + %6.1f ms\n",
                program.size(), plan.placeholders.size(), reading, symbols, kept, sizing, writing, stage,
                1000.0 * stage / static_cast<double>(program.size()), first, second);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvc_listing_bench <lines> [<lines> ...]\n");
        return 2;
    }
    const std::string workDir = MakeWorkDirectory();
    if (workDir.empty() || !SetUpDevice(workDir)) {
        std::fprintf(stderr, "cannot set up the work directory or the device %s\n", kDevice);
        return 1;
    }
    int status = 0;
    // The first size that fails ends the run. An argument that is no number reads as 0 and still
    // gives a program of one block.
    for (int i = 1; i < argc && status == 0; ++i) status = Measure(std::strtoul(argv[i], nullptr, 10), workDir);
    // After a failure the directory stays, since the messages point into it.
    if (status == 0) RemoveWorkDirectory(workDir);
    return status;
}
