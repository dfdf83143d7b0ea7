// The command line of the assembler adapter: the assembler switches the
// compiler passes, then the source path, mapped onto gpasm's options.
#pragma once
#include <string>
#include <vector>

enum class AdapterRequest { Assemble, Help, Version };

// The switch that asks for a listing of every line assembled.
inline constexpr const char* kFullListingSwitch = "--full-listing";

struct AdapterOptions {
    AdapterRequest request = AdapterRequest::Assemble;
    std::string source;         // the source argument, as given
    bool errorFile = true;      // an error file is written unless /e- says no
    bool ignoreCase = false;    // /c-: labels and names in any letter case
    std::string warningLevel;   // /w<n>: gpasm's message level; "" keeps its default
    bool fullListing = false;   // --full-listing: NOLIST ignored, macros expanded
};

// Reads the arguments after the program name. The last one is the source;
// all before it are switches. `--help` or `--version` alone asks for that
// text. False, with `problem` set, on a usage error; an argument starting
// with `-` is never taken for the source.
bool ParseAdapterArguments(const std::vector<std::string>& args, AdapterOptions& options,
                           std::string& problem);

// The source file the argument names: as it stands when that exists (a
// Linux path, whatever characters it holds); else read in the form a
// Windows-style caller writes it, enclosing quotes stripped, `\` as the separator and the
// name in any letter case.
std::string LocateSource(const std::string& argument);

// gpasm's arguments for the options, with `sourceName` (the source's name
// in gpasm's working directory) last.
std::vector<std::string> GpasmArguments(const AdapterOptions& options, const std::string& sourceName);
