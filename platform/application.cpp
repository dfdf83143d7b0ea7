#include "platform/application.h"

#include "platform/window_messages.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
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
// memory goes back to the system when it ends. The heap is taken from the
// system in one piece, marked for huge pages: a compile touches megabytes of
// fresh memory, and every 4 KB page costs a fault when first touched (tens
// of microseconds each on a busy virtual machine), a 2 MB page one fault.
// Small blocks beyond the per-thread cache go straight to the free lists:
// with fast bins, each large request first sweeps them all back
// (consolidation), which costs more than the fast bins save here.
void KeepFreedMemory() {
    const int kLargestMmapThreshold = 32 * 1024 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, kLargestMmapThreshold);
    ::mallopt(M_TRIM_THRESHOLD, -1);
    ::mallopt(M_MXFAST, 0);
    // Address space only, until it is touched.
    const int kHeapReserve = 64 * 1024 * 1024;
    ::mallopt(M_TOP_PAD, kHeapReserve);
    const uintptr_t kPage = 4096;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(::sbrk(0)) + kPage - 1) & ~(kPage - 1);
    // More than the start-up left at the heap's top, so that the heap grows
    // now, by the reserve; volatile, so that the request is not left out.
    void* volatile grow = ::malloc(512 * 1024);
    const uintptr_t end = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    ::free(grow);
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
