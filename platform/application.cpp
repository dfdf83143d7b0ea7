#include "platform/application.h"

#include "platform/window_messages.h"

#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <vector>

const char* const ApplicationTitle = "QuillmereKVC";

static std::vector<std::string>& Arguments() {
    static std::vector<std::string> args;
    return args;
}

void SetCommandLine(int argc, char** argv) {
    Arguments().assign(argv, argv + argc);
}

// Blocks of any size come from the heap (the largest threshold the allocator
// takes) and its top is never trimmed: the process is short-lived, and its
// memory goes back to the system when it ends.
void KeepFreedMemory() {
    const int kLargestMmapThreshold = 32 * 1024 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, kLargestMmapThreshold);
    ::mallopt(M_TRIM_THRESHOLD, -1);
}

int ParamCount() {
    return Arguments().empty() ? 0 : static_cast<int>(Arguments().size()) - 1;
}

std::string ParamStr(int index) {
    if (index < 0 || index >= static_cast<int>(Arguments().size())) return "";
    return Arguments()[index];
}

void ShowMessage(const std::string& text) { MessageBoxA(0, text, ApplicationTitle); }

std::optional<std::tm> SourceDate() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text) return std::nullopt;
    char* end;
    const long long seconds = std::strtoll(text, &end, 10);
    if (*end != '\0' || seconds < 0) return std::nullopt;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    if (!gmtime_r(&time, &utc)) return std::nullopt;
    return utc;
}

std::string ShortDateText() {
    std::tm date{};
    if (const std::optional<std::tm> stamp = SourceDate()) {
        date = *stamp;
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &date);
    }
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &date);
    return text;
}
