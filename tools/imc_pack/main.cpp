// imc_pack: writes a plain intermediate-code text as the scrambled container
// that the front end hands the compiler, or (-d) a container's plain text,
// so that a program written by hand can be compiled and a stored one read.
//
// Exit status: 0 written, 1 the input could not be read or opened, is
// packed already, or the output could not be written (then no output file
// is left), 2 usage.
#include "driver/imc_container.h"
#include "platform/application.h"
#include "platform/output_file.h"
#include "platform/text_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char* const kUsage =
    "usage: imc_pack <plain text file> <container file>\n"
    "       imc_pack -d <container file> <plain text file>\n";
const char* const kHelp =
    "Packs a plain intermediate-code program (or its .INF companion) into the\n"
    "container kvc reads; with -d, writes the plain text of a container.\n"
    "A file that is packed already is refused. The output is written whole or not\n"
    "at all.\n";
const int kExitFailed = 1;
const int kExitUsage = 2;

int Failed(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "imc_pack: %s %s\n", PrintableText(file).c_str(), why.c_str());
    return kExitFailed;
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

int Convert(bool unpack, const std::string& from, const std::string& to) {
    std::error_code ignored;
    if (std::filesystem::equivalent(from, to, ignored)) {
        std::fprintf(stderr, "imc_pack: the output %s is the input file\n", PrintableText(to).c_str());
        return kExitUsage;
    }
    std::string bytes;
    if (!ReadWholeFile(from, bytes)) return Failed(from, SystemError("cannot be read"));
    std::string why;
    if (unpack && !OpenImcContainer(bytes, why)) return Failed(from, why);
    // Packed twice, a program reads as noise to kvc.
    if (!unpack && bytes.starts_with(MakeImcContainer("")))
        return Failed(from, "is packed already (imc_pack -d writes its plain text)");
    if (!WriteOutputFile(to, unpack ? bytes : MakeImcContainer(bytes)))
        return Failed(to, SystemError("cannot be written"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("imc_pack %s, the container tool of kvc\n", KvcVersion);
        return 0;
    }
    const bool unpack = !args.empty() && args[0] == "-d";
    // A name that begins with '-' is given as ./-name: an option mistyped
    // must not become a file.
    for (size_t i = unpack; i < args.size(); ++i) {
        if (args[i].empty() || args[i][0] != '-') continue;
        std::fprintf(stderr, "imc_pack: unknown option %s\n%s", PrintableText(args[i]).c_str(), kUsage);
        return kExitUsage;
    }
    if (args.size() != (unpack ? 3u : 2u)) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    return Convert(unpack, args[unpack ? 1 : 0], args[unpack ? 2 : 1]);
}
