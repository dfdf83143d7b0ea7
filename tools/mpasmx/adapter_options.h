// The command line of the assembler adapter: the assembler switches the
// compiler passes, then the source path, mapped onto gpasm's options.
#pragma once
#include <string>
#include <vector>

struct AdapterOptions {
    std::string source;         // the source as a Linux path
    bool errorFile = true;      // an error file is written unless /e- says no
    bool ignoreCase = false;    // /c-: labels and names in any letter case
    std::string warningLevel;   // /w<n>: gpasm's message level; "" keeps its default
};

// Reads the arguments after the program name. The last one is the source
// (enclosing quotes stripped, `\` turned into `/`); all before it are
// switches. False, with `problem` set, on a usage error.
bool ParseAdapterArguments(const std::vector<std::string>& args, AdapterOptions& options,
                           std::string& problem);

// gpasm's arguments for the options, the source last.
std::vector<std::string> GpasmArguments(const AdapterOptions& options);
