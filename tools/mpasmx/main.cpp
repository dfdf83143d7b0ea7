// mpasmx: the assembler the compiler runs. It takes the compiler's assembler
// switches and the quoted source path, runs gpasm, and leaves the error file
// (<base>.ERR), the listing (<base>.LST), the hex and the cod file in the
// forms the compiler reads back.
//
// Exit status: gpasm's (0 assembled, 1 errors), or 1 when the source cannot
// be read, gpasm crashed or a file of the run could not be written; 2 usage;
// 3 gpasm could not be started (then no error file is written, and the
// compiler reports the failed run).
#include "platform/application.h"
#include "platform/mapped_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text_list.h"
#include "tools/mpasmx/adapter_options.h"
#include "tools/mpasmx/error_file.h"
#include "tools/mpasmx/hex_bytes.h"
#include "tools/mpasmx/listing.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kUsage =
    "usage: mpasmx [/e+|/e-] [/w0|/w1|/w2] [/c+|/c-] [/l /x /m /q /s] [--full-listing] \"source\"\n";
const char* const kHelp =
    "Assembles a PIC18 source with gpasm and leaves the error file (.ERR), the\n"
    "listing (.LST), the hex and the cod file beside it, in the forms kvc reads.\n"
    "  /e+ /e-          write the error file, or not (written unless /e-)\n"
    "  /w0 /w1 /w2      report messages and up, warnings and up, errors only\n"
    "  /c+ /c-          labels and names case-sensitive, or in any letter case\n"
    "  /l /x /m /q /s   accepted; they change nothing\n"
    "  --full-listing   list every line assembled: NOLIST ignored, macros expanded\n";
const std::string kVersion = std::string("mpasmx ") + KvcVersion + ", the assembler adapter of kvc (runs gpasm)\n";
const int kExitFailed = 1;
const int kExitUsage = 2;
const int kExitNoAssembler = 3;

// The files of one run. gpasm, given the source's bare name, writes its own
// beside it, named after the source up to its last `.`.
struct RunFiles {
    std::string dir;   // the source's directory
    std::string name;  // the source's name in it
    std::string stem;  // the name up to its last `.`

    explicit RunFiles(const std::string& source) {
        const size_t slash = source.find_last_of('/');
        dir = slash == std::string::npos ? "." : slash == 0 ? "/" : source.substr(0, slash);
        name = slash == std::string::npos ? source : source.substr(slash + 1);
        stem = name.substr(0, name.find_last_of('.'));
    }
    std::string With(const char* ext) const { return (dir == "/" ? "" : dir) + "/" + stem + ext; }
};

const char* const kOutputs[] = {".ERR", ".LST", ".HEX", ".COD"};

// A source named like one of the run's outputs would be overwritten by it.
bool NamedLikeAnOutput(const RunFiles& files) {
    for (const char* ext : kOutputs)
        if (LowerCase(files.name) == LowerCase(files.stem + ext)) return true;
    return false;
}

// Outputs of an earlier run, in any letter case, must not pass for this
// run's when gpasm writes none; a link planted at one of their names is
// removed, so that gpasm writes a file of its own there.
void RemoveOldOutputs(const RunFiles& files) {
    std::vector<std::string> names;
    for (const char* ext : kOutputs) names.push_back(files.stem + ext);
    RemoveInAnyCase(files.dir, names);
}

bool WriteErrorFile(const RunFiles& files, const std::string& failure) {
    const std::string gpasmFile = files.With(".err");
    MappedFile gpasmErrors;
    gpasmErrors.Open(gpasmFile);  // none: gpasm stopped before writing one
    const bool written =
        WriteOutputFile(files.With(".ERR"), AdapterErrorText(files.name, gpasmErrors.Text(), failure));
    RemoveFile(gpasmFile);
    return written;
}

// The bytes the compiler counts: the code, plus the EEPROM data rounded up
// to whole words, as the compiler subtracts its EEPROM data count rounded
// the same way. gpasm's own count also holds the configuration bytes. Used
// and free then add up to the code area, as gpasm's own figures do.
std::optional<ProgramMemory> CountedMemory(const RunFiles& files, std::string_view listing) {
    const std::optional<uint32_t> codeArea = ListedCodeAreaSize(listing);
    MappedFile hex;
    HexBytes bytes;
    if (!codeArea || !hex.Open(files.With(".hex")) || !CountHexBytes(hex.Text(), *codeArea, bytes))
        return std::nullopt;
    ProgramMemory memory;
    memory.used = bytes.flash + bytes.eeprom + bytes.eeprom % 2;
    memory.free = *codeArea > memory.used ? *codeArea - memory.used : 0;
    return memory;
}

bool WriteListing(const RunFiles& files, const AdapterOptions& options) {
    const std::string gpasmFile = files.With(".lst");
    MappedFile listing;
    if (!listing.Open(gpasmFile)) return true;  // gpasm stopped before writing one
    ListingFixes fixes;
    fixes.upperCaseSymbols = options.ignoreCase;
    fixes.memory = CountedMemory(files, listing.Text());
    fixes.pageDate = SourceDate();
    OutputFile out(files.With(".LST"));
    bool written = out.Open();
    if (written) {
        FixListing(listing.Text(), fixes, out);
        written = out.Commit();
    }
    RemoveFile(gpasmFile);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    AdapterOptions options;
    std::string problem;
    if (!ParseAdapterArguments(std::vector<std::string>(argv + 1, argv + argc), options, problem)) {
        std::fprintf(stderr, "mpasmx: %s\n%s", problem.c_str(), kUsage);
        return kExitUsage;
    }
    if (options.request == AdapterRequest::Help) {
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    }
    if (options.request == AdapterRequest::Version) {
        std::fputs(kVersion.c_str(), stdout);
        return 0;
    }
    const std::string source = LocateSource(options.source);
    const RunFiles files(source);
    if (NamedLikeAnOutput(files)) {
        std::fprintf(stderr, "mpasmx: the source %s has the name of an output file\n", files.name.c_str());
        return kExitUsage;
    }
    RemoveOldOutputs(files);
    // gpasm tells of a source it cannot open only on its standard error,
    // which is not kept, and by its exit status: the source is tried first,
    // so that the user learns which file and why.
    if (const std::string why = UnreadableReason(source); !why.empty()) {
        std::fprintf(stderr, "mpasmx: cannot read the source %s: %s\n", source.c_str(), why.c_str());
        if (options.errorFile)
            WriteOutputFile(files.With(".ERR"), AdapterErrorText(files.name, "", "cannot read this file: " + why));
        return kExitFailed;
    }

    // gpasm runs beside the source and gets its bare name: its page headers
    // then name the source without the compiler's private work directory,
    // whose name changes from run to run.
    const ProcessResult gpasm = RunTool("gpasm", GpasmArguments(options, files.name), nullptr, files.dir);
    if (!gpasm.started) {
        std::fprintf(stderr, "mpasmx: cannot start gpasm: %s\n", std::strerror(gpasm.error));
        return kExitNoAssembler;
    }
    bool written = !options.errorFile || WriteErrorFile(files, GpasmFailure(gpasm));
    written = WriteListing(files, options) && written;
    if (!written) {
        std::fprintf(stderr, "mpasmx: cannot write the error file or the listing beside %s\n", files.name.c_str());
        return kExitFailed;
    }
    // A crash is an outcome of the assembly, which the error file tells,
    // not a status of mpasmx's own.
    return gpasm.signal != 0 ? kExitFailed : gpasm.exitCode;
}
