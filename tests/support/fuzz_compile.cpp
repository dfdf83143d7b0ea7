/*
 * Turns one fuzz input into a program file and its companion, then runs the compiler on them in
 * this process. The form read from the first byte decides both the decode setting and how each
 * file is written; the two must agree, or the compiler would decode plain text or read a container
 * as text.
 */
#include "support/fuzz_compile.h"

#include "driver/input.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "platform/output_file.h"
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const char* const kCompanion = "MAXRAM=1536\nMAXROM=32768\n";

enum class FuzzInputForm { Plain, Container, RawContainer };

// An empty input counts as plain text with nothing in it. A first byte of 0x3A gives the raw form.
FuzzInputForm FormOf(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] == 0) return FuzzInputForm::Plain;
    return data[0] == 1 ? FuzzInputForm::Container : FuzzInputForm::RawContainer;
}

}  // namespace

int CompileFuzzInput(const uint8_t* data, size_t size, const std::string& workDir, const std::string& dataDir) {
    const FuzzInputForm form = FormOf(data, size);
    const std::string rest = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data) + 1, size - 1);

    ResetCompilerState();
    Config.ImcDecode = form == FuzzInputForm::Plain ? 0 : 1;
    Files.COMPILER_DIRECTORY = dataDir;
    Files.INCLUDES_DIRECTORY = dataDir + "/devices/";
    // The database lies beside the assembler, which is missing on purpose.
    Files.MPASM_exe = dataDir + "/no-assembler-while-fuzzing";
    Files.MPASM_commandline = "/e+ /l+ /x- /w2 /c- /m+ /q";
    Files.ASM_DIRECTORY = workDir + "/";
    Files.BASIC_FILENAME = workDir + "/fuzz.imc";
    DeriveFileNames();

    const bool plain = form == FuzzInputForm::Plain;
    // The raw form writes its bytes unwrapped, so a malformed container reaches the decoder, while
    // the companion stays well formed.
    WriteFile(Files.BASIC_FILENAME, form == FuzzInputForm::Container ? MakeImcContainer(rest) : rest);
    WriteFile(Files.INF_FILENAME, plain ? kCompanion : MakeImcContainer(kCompanion));
    return RunStartupTimer();
}

void SaveFuzzSeed(const std::string& text) {
    const char* dir = std::getenv("KVC_FUZZ_SEEDS");
    if (!dir || !*dir) return;
    // These are the form bytes that FormOf reads back.
    for (char form : {'\0', '\1'}) {
        // Named by content, so that many test processes may write at once.
        const std::string seed = std::string(1, form) + text;
        WriteOutputFile(std::string(dir) + "/" + std::to_string(std::hash<std::string>{}(seed)), seed);
    }
}
