// mpasmx: the assembler the compiler runs. It takes the compiler's assembler
// switches and the quoted source path, runs gpasm, and leaves the error file
// (<base>.ERR), the listing (<base>.LST), the hex and the cod file in the
// forms the compiler reads back.
//
// Exit status: gpasm's (0 assembled, 1 errors); 2 usage; 3 gpasm could not
// be started (then no error file is written, and the compiler reports the
// failed run).
#include "platform/application.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text_list.h"
#include "tools/mpasmx/adapter_options.h"
#include "tools/mpasmx/error_file.h"
#include "tools/mpasmx/hex_bytes.h"
#include "tools/mpasmx/listing.h"

#include <cstdio>

namespace {

const char* const kUsage = "usage: mpasmx [/e+|/e-] [/w0|/w1|/w2] [/c+|/c-] [/l /x /m /q /s] \"source\"\n";
const int kExitUsage = 2;
const int kExitNoAssembler = 3;

// Outputs of an earlier run, in any letter case, must not pass for this
// run's when gpasm writes none.
void DeleteOldOutputs(const std::string& base) {
    for (const char* ext : {".ERR", ".LST", ".HEX", ".COD"})
        while (DeleteFile(base + ext)) {
        }
}

void WriteErrorFile(const std::string& base, const std::string& sourceName, int gpasmStatus) {
    TextList gpasmLines;
    const std::string gpasmFile = base + ".err";
    LoadTextList(gpasmFile, gpasmLines);
    DeleteFile(gpasmFile);
    SaveTextList(base + ".ERR", AdapterErrorLines(sourceName, gpasmLines, gpasmStatus));
}

// The byte count the compiler reads: the code, plus the EEPROM data rounded
// up to whole words, as the compiler subtracts its EEPROM data count rounded
// the same way. gpasm's own count also holds the configuration bytes.
std::optional<uint32_t> ProgramBytes(const std::string& base, const TextList& listing) {
    TextList hex;
    if (!LoadTextList(base + ".hex", hex)) return std::nullopt;
    const uint32_t codeEnd = ListedCodeAreaSize(listing).value_or(kEepromBase);
    HexBytes bytes;
    if (!CountHexBytes(hex, codeEnd, bytes)) return std::nullopt;
    return bytes.flash + bytes.eeprom + bytes.eeprom % 2;
}

void WriteListing(const std::string& base, const AdapterOptions& options) {
    TextList listing;
    const std::string gpasmFile = base + ".lst";
    if (!LoadTextList(gpasmFile, listing)) return;
    DeleteFile(gpasmFile);
    ListingFixes fixes;
    fixes.upperCaseSymbols = options.ignoreCase;
    fixes.programBytes = ProgramBytes(base, listing);
    fixes.pageDate = SourceDate();
    SaveTextList(base + ".LST", FixListing(listing, fixes));
}

}  // namespace

int main(int argc, char** argv) {
    AdapterOptions options;
    std::string problem;
    if (!ParseAdapterArguments(std::vector<std::string>(argv + 1, argv + argc), options, problem)) {
        std::fprintf(stderr, "mpasmx: %s\n%s", problem.c_str(), kUsage);
        return kExitUsage;
    }
    options.source = NativePath(options.source);
    const std::string base = ChangeFileExt(options.source, "");
    DeleteOldOutputs(base);

    // gpasm runs beside the source and gets its bare name: its page headers
    // then name the source without the compiler's private work directory,
    // whose name changes from run to run.
    AdapterOptions besideSource = options;
    besideSource.source = ExtractFileName(options.source);
    const ProcessResult gpasm =
        RunTool("gpasm", GpasmArguments(besideSource), nullptr, ExtractFileDir(options.source));
    if (!gpasm.started) {
        std::fprintf(stderr, "mpasmx: cannot start gpasm\n");
        return kExitNoAssembler;
    }
    if (options.errorFile) WriteErrorFile(base, ExtractFileName(options.source), gpasm.exitCode);
    WriteListing(base, options);
    return gpasm.exitCode;
}
