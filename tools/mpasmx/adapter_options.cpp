#include "tools/mpasmx/adapter_options.h"

#include "platform/paths.h"

#include <cctype>
#include <sys/stat.h>

namespace {

// What one switch does. Listing, cross-reference, macro-expansion, quiet and
// window switches change nothing: gpasm always writes its listing, lists
// what the source's LIST, NOLIST, EXPAND and NOEXPAND directives ask
// unless the full listing is asked for, and is never quiet (quiet mode
// leaves the error file empty even when there are errors).
enum class Effect { ErrorFile, WarningLevel, CaseSensitivity, Ignored };

struct SwitchRule {
    char letter;
    Effect effect;
};

const SwitchRule kSwitches[] = {
    {'e', Effect::ErrorFile},     {'w', Effect::WarningLevel}, {'c', Effect::CaseSensitivity},
    {'l', Effect::Ignored},       {'x', Effect::Ignored},      {'m', Effect::Ignored},
    {'q', Effect::Ignored},       {'s', Effect::Ignored},
};

// "+", "-" or nothing after the letter: on, off, on.
bool ReadOnOff(const std::string& rest, bool& on) {
    if (rest.empty() || rest == "+") on = true;
    else if (rest == "-") on = false;
    else return false;
    return true;
}

bool ApplySwitch(const std::string& text, AdapterOptions& options) {
    if (text == kFullListingSwitch) {
        options.fullListing = true;
        return true;
    }
    if (text.size() < 2 || text[0] != '/') return false;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
    const std::string rest = text.substr(2);
    for (const SwitchRule& rule : kSwitches) {
        if (rule.letter != letter) continue;
        bool on;
        switch (rule.effect) {
        case Effect::ErrorFile:
            if (!ReadOnOff(rest, on)) return false;
            options.errorFile = on;
            return true;
        case Effect::CaseSensitivity:
            if (!ReadOnOff(rest, on)) return false;
            options.ignoreCase = !on;
            return true;
        case Effect::WarningLevel:
            if (rest.size() != 1 || rest[0] < '0' || rest[0] > '2') return false;
            options.warningLevel = rest;
            return true;
        case Effect::Ignored: return true;
        }
    }
    return false;
}

bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool ParseAdapterArguments(const std::vector<std::string>& args, AdapterOptions& options,
                           std::string& problem) {
    if (args.empty()) {
        problem = "no source file named";
        return false;
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
        options.request = args[0] == "--help" ? AdapterRequest::Help : AdapterRequest::Version;
        return true;
    }
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (!ApplySwitch(args[i], options)) {
            problem = "unknown switch " + args[i];
            return false;
        }
    }
    options.source = args.back();
    if (options.source.empty() || options.source == "\"\"") {
        problem = "no source file named";
        return false;
    }
    if (options.source[0] == '-') {
        problem = "unknown option " + options.source;
        return false;
    }
    return true;
}

std::string LocateSource(const std::string& argument) {
    if (IsFile(argument)) return argument;
    std::string text = argument;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return NativePath(text);
}

std::vector<std::string> GpasmArguments(const AdapterOptions& options, const std::string& sourceName) {
    // The full listing shows every line that was assembled: the nolist
    // directives ignored and every macro expanded, whatever the source says.
    std::vector<std::string> args;
    if (options.fullListing) args = {"-L", "-e", "ON"};
    if (options.errorFile) args.push_back("-k");
    if (options.ignoreCase) args.push_back("-i");
    if (!options.warningLevel.empty()) {
        args.push_back("-w");
        args.push_back(options.warningLevel);
    }
    // Whatever the name starts with, it is the source, never an option.
    args.push_back("--");
    args.push_back(sourceName);
    return args;
}
