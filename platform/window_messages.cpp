#include "platform/window_messages.h"

#include "platform/ini_file.h"
#include "platform/termination.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

static std::map<uint32_t, std::string>& RegisteredNames() {
    static std::map<uint32_t, std::string> names;
    return names;
}

uint32_t RegisterWindowMessageA(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a, folded into the registered range
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    uint32_t number = 0xC000 + h % 0x4000;
    RegisteredNames()[number] = name;
    return number;
}

// A termination signal ends a wait on the channel either way: the compile is
// to stop, and the front end may be the one that is waiting for it.
static bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR && TerminationSignal() == 0) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

static bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c;
    while (true) {
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR && TerminationSignal() == 0) continue;
        if (n <= 0) return false;
        if (c == '\n') return true;
        if (c != '\r') line += c;
        if (line.size() > 64) return false;  // no answer is that long
    }
}

long SendMessageA(WindowHandle window, uint32_t message, long wParam, long lParam) {
    static bool pipeIgnored = false;
    if (!pipeIgnored) {
        std::signal(SIGPIPE, SIG_IGN);  // a closed front end must not end us
        pipeIgnored = true;
    }
    if (window <= 2) return 0;
    auto name = RegisteredNames().find(message);
    if (name == RegisteredNames().end()) return 0;
    int flags = ::fcntl(window, F_GETFD);
    if (flags < 0) return 0;
    // Programs we start (the assembler) must not inherit the channel.
    ::fcntl(window, F_SETFD, flags | FD_CLOEXEC);

    std::string line = name->second + " " + std::to_string(wParam) + " " +
                       std::to_string(lParam) + "\n";
    std::string answer;
    if (!WriteAll(window, line) || !ReadLine(window, answer)) return 0;
    int value;
    return TryStrToInt(answer, value) ? value : 0;
}

void MessageBoxA(WindowHandle, const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}
