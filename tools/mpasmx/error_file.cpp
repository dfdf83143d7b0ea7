#include "tools/mpasmx/error_file.h"

#include "platform/text_list.h"

namespace {

std::string Count(int n, const char* word) { return std::to_string(n) + " " + word; }

}  // namespace

std::string AdapterErrorText(const std::string& sourceName, std::string_view gpasmText, int gpasmStatus) {
    int errors = 0, warnings = 0, messages = 0;
    std::string lines;
    for (std::string_view line : SplitLines(gpasmText)) {
        errors += line.starts_with("Error");
        warnings += line.starts_with("Warning");
        messages += line.starts_with("Message");
        lines.append(line).push_back('\n');
    }
    std::string text = "Message[000] " + sourceName + " : gpasm: " + Count(errors, "errors") + ", " +
                       Count(warnings, "warnings") + ", " + Count(messages, "messages") + "\n" + lines;
    if (gpasmStatus != 0 && errors == 0)
        text += "Error[000] " + sourceName + " : gpasm failed with exit status " + std::to_string(gpasmStatus) + "\n";
    return text;
}
