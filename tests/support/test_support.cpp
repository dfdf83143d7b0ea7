#include "support/test_support.h"

#include "driver/compile_driver.h"
#include "driver/driver_state.h"
#include "driver/messenger.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbol_table.h"
#include "platform/text_list.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define KVC_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVC_TESTS_UNDER_ASAN 1
#endif
#endif

#ifdef KVC_TESTS_UNDER_ASAN
namespace {

// In a sanitizer build, the programs the tests start (kvc, and the mpasmx it
// starts) run without the leak check at their exit; the tests' own process
// keeps it, as the runtime has read ASAN_OPTIONS before any constructor
// runs. Each of those programs is a one-shot process whose memory ends with
// it, the check read the sanitizer runtime's 10 MB of tables at every exit
// (a sixth of the sanitizer run), and the compiler's code stays leak-checked
// in-process: here, and in the fuzz targets, which compile every program of
// the suite.
const bool kChildrenWithoutLeakCheck = [] {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string before = options && *options ? std::string(options) + ":" : "";
    return ::setenv("ASAN_OPTIONS", (before + "detect_leaks=0").c_str(), 1) == 0;
}();

}  // namespace
#endif

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvc-test.XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> ReadLines(const std::string& path) {
    TextList lines;
    LoadTextList(path, lines);
    return lines;
}

bool ProcessGone(int pid, int waitMs) {
    for (int waited = 0;; waited += 10) {
        const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        if (stat.empty() || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z'))
            return true;
        if (waited >= waitMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ResetCompilerState() {
    Config = Settings();
    Files = FileNames();
    IdeMessenger = TQMMessage();
    SymbolTable.SetSize(30000);
    ResetCompileState();
}

void LoadProgramLines(const std::vector<std::string>& lines) {
    Driver.SourceLines = lines;
    Driver.SourceLines.push_back("");
    Driver.SourceLineCount = static_cast<uint32_t>(Driver.SourceLines.size());
    Driver.SourceLineIndex = 0;
    FetchLine();
    Line.LinePos = 0;
}
