#include "tools/mpasmx/error_file.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string Count(int n, const char* word) { return std::to_string(n) + " " + word; }

}  // namespace

TextList AdapterErrorLines(const std::string& sourceName, const TextList& gpasmLines, int gpasmStatus) {
    int errors = 0, warnings = 0, messages = 0;
    for (const std::string& line : gpasmLines) {
        errors += StartsWith(line, "Error");
        warnings += StartsWith(line, "Warning");
        messages += StartsWith(line, "Message");
    }
    TextList lines{"Message[000] " + sourceName + " : gpasm: " + Count(errors, "errors") + ", " +
                   Count(warnings, "warnings") + ", " + Count(messages, "messages")};
    lines.insert(lines.end(), gpasmLines.begin(), gpasmLines.end());
    if (gpasmStatus != 0 && errors == 0)
        lines.push_back("Error[000] " + sourceName + " : gpasm failed with exit status " +
                        std::to_string(gpasmStatus));
    return lines;
}
