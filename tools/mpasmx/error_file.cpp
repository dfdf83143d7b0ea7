/*
 * Builds the text of the error file from gpasm's own lines and the outcome of its run: the
 * distinct lines are copied in order under a line of totals, and the wording from GpasmFailure is
 * added only when no error line was counted.
 */
#include "tools/mpasmx/error_file.h"

#include "platform/text_list.h"

#include <cstring>
#include <unordered_set>

namespace {

std::string Count(int n, const char* word) { return std::to_string(n) + " " + word; }

}  // namespace

std::string GpasmFailure(const ProcessResult& gpasm) {
    if (gpasm.signal != 0)
        return "gpasm crashed (signal " + std::to_string(gpasm.signal) + ": " + strsignal(gpasm.signal) +
               ") assembling this file";
    if (gpasm.exitCode != 0) return "gpasm failed with exit status " + std::to_string(gpasm.exitCode);
    return "";
}

std::string AdapterErrorText(const std::string& sourceName, std::string_view gpasmText, const std::string& failure) {
    int errors = 0, warnings = 0, messages = 0;
    std::string lines;
    // gpasm reports an error of its first pass again in its second: each
    // message is the assembler's once.
    std::unordered_set<std::string_view> seen;
    for (std::string_view line : SplitLines(gpasmText)) {
        // Only an exact repeat is skipped, before it is counted: error lines A, B, A give "2
        // errors" and are written as A, B.
        if (!seen.insert(line).second) continue;
        errors += line.starts_with("Error");
        warnings += line.starts_with("Warning");
        messages += line.starts_with("Message");
        lines.append(line).push_back('\n');
    }
    std::string text = "Message[000] " + sourceName + " : gpasm: " + Count(errors, "errors") + ", " +
                       Count(warnings, "warnings") + ", " + Count(messages, "messages") + "\n" + lines;
    // Warnings alone do not explain a failure, so a failed run that left only those still gets
    // this line.
    if (!failure.empty() && errors == 0) text += "Error[000] " + sourceName + " : " + failure + "\n";
    return text;
}
