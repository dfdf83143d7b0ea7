/*
 * Starts kvc as a child process with a socket pair as its message channel and a pipe as its
 * stderr, and gathers what it sends. Start sets up the descriptors and hands the parent's ends
 * over in a KvcProcess; Finish must follow once for each, since it closes those ends and reaps the
 * child. Finish serves the channel first, then drains stderr, then waits for the exit status.
 */
#include "support/kvc_command.h"

#include "driver/input.h"
#include "support/fuzz_compile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

// Only the first number of a matching line is kept; lines with another name or fewer than two
// numbers are skipped.
std::vector<int> KvcResult::Notifications() const {
    std::vector<int> codes;
    for (const std::string& m : messages) {
        int code, lParam;
        if (std::sscanf(m.c_str(), "QM_Notify_27092005 %d %d", &code, &lParam) == 2) codes.push_back(code);
    }
    return codes;
}

KvcWorkspace::KvcWorkspace(const std::string& settings) {
    fs::copy_file(std::string(KVC_BINARY_DIR) + "/kvc", kvc());
    // The assembler and the device database beside it, as in the build tree.
    for (const char* name : {"mpasmx", "8bit_device.info"}) {
        const std::string built = std::string(KVC_BINARY_DIR) + "/" + name;
        // A build without one of these files still gives a usable workspace, for instance for a
        // test that installs its own assembler script.
        if (fs::exists(built)) fs::copy_file(built, dir_ / name);
    }
    WriteSettings(settings);
}

// The added line break and section header keep the includes line in PATH even when the settings
// end in another section or without a newline.
void KvcWorkspace::WriteSettings(const std::string& settings) {
    // The first value of a key counts: the test's own settings come first.
    WriteFile(dir_ / "kvc.ini", settings + "\n[PATH]\nincludes=" + std::string(KVC_BINARY_DIR) + "/devices\n");
}

void KvcWorkspace::InstallAssemblerScript(const std::string& script) {
    const std::string path = dir_ / "mpasmx";
    std::error_code ec;
    // The error code overload does not throw, and a workspace that never had an assembler is no
    // error.
    fs::remove(path, ec);
    WriteFile(path, "#!/bin/sh\n" + script);
    ::chmod(path.c_str(), 0755);
}

void KvcWorkspace::WriteProgram(const std::string& name, const std::string& text,
                                const std::string& companion) {
    // The seed is the bare text, because SaveFuzzSeed adds the form byte itself.
    SaveFuzzSeed(text);
    WriteFile(dir_ / name, MakeImcContainer(text));
    WriteFile(dir_ / (fs::path(name).replace_extension(".INF").string()), MakeImcContainer(companion));
}

namespace {

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    // An interrupted read is tried again; the end of the stream or another error ends the loop
    // with the text so far.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// kvc's end of the channel, the same number in every run: the descriptors
// of this process are all close-on-exec, so that a kvc started by another
// thread holds none of them.
const int kChannelFd = 10;

// The front end: records every message line and answers each with 0, up to
// the message where it hangs up.
std::vector<std::string> ServeFrontEnd(int fd, const std::function<void(const std::string&)>& onMessage,
                                       const std::string& hangUpAt) {
    std::vector<std::string> messages;
    std::string line;
    char c;
    while (true) {
        // Reading one byte at a time means each line is answered as soon as it is complete. A line
        // cut off by the end of the channel is dropped.
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (c != '\n') {
            line += c;
            continue;
        }
        messages.push_back(line);
        if (onMessage) onMessage(line);
        // A prefix test, made after the message has been recorded and shown to the callback, so
        // the message that causes the hang-up is still in the result.
        if (!hangUpAt.empty() && line.rfind(hangUpAt, 0) == 0) break;
        line.clear();
        // kvc may be gone already (a test may have signalled it): a closed
        // channel must not end this process by SIGPIPE.
        if (::send(fd, "0\n", 2, MSG_NOSIGNAL) != 2) break;
    }
    return messages;
}

}  // namespace

KvcResult KvcWorkspace::Run(const std::vector<std::string>& args, bool withFrontEnd,
                            const std::function<void(const std::string&)>& onMessage,
                            const std::string& hangUpAt) const {
    return Finish(Start(args, withFrontEnd), onMessage, hangUpAt);
}

KvcProcess KvcWorkspace::Start(const std::vector<std::string>& args, bool withFrontEnd, const std::string& cwd) const {
    int channel[2] = {-1, -1};
    if (withFrontEnd && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        throw std::runtime_error("socketpair failed");
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    // The front end's handle goes where an argument "-win{fd}" stands, else last.
    const std::string handle = "-win" + std::to_string(kChannelFd);
    std::vector<std::string> argv{kvc()};
    bool placed = false;
    for (const std::string& a : args) {
        // The placeholder is replaced even without a front end; the handle then names a descriptor
        // that Start has not set up.
        placed |= a == "-win{fd}";
        argv.push_back(a == "-win{fd}" ? handle : a);
    }
    if (withFrontEnd && !placed) argv.push_back(handle);
    std::vector<char*> cargv;
    // These pointers lead into the strings of argv, so argv must be complete before this loop and
    // stay unchanged until the spawn.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 are not close-on-exec, so they survive into kvc while the original
    // descriptors close.
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    if (withFrontEnd) posix_spawn_file_actions_adddup2(&actions, channel[1], kChannelFd);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid;
    int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errPipe[1]);
    // The parent must give up its copies of the child's ends: while one is open, the reads in
    // Finish would not see the end of the stream when kvc exits.
    if (withFrontEnd) ::close(channel[1]);
    if (rc != 0) throw std::runtime_error("cannot start kvc");
    return {pid, channel[0], errPipe[0]};
}

KvcResult KvcWorkspace::Finish(const KvcProcess& process, const std::function<void(const std::string&)>& onMessage,
                               const std::string& hangUpAt) {
    KvcResult result;
    if (process.channel >= 0) {
        result.messages = ServeFrontEnd(process.channel, onMessage, hangUpAt);
        ::close(process.channel);
    }
    // Reading to the end before waiting lets a kvc that is blocked on a full pipe finish its
    // output and exit.
    result.stderrText = ReadAll(process.errors);
    ::close(process.errors);
    int status = 0;
    while (::waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.killedBySignal = WIFSIGNALED(status);
    // A kvc killed by signal 9 gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// The padding lies inside SETIT, between the jump and its target DONE, so it also lengthens the
// distance that the jump has to cover.
std::string ValueProgram(int value, int padding) {
    std::string text = "DEVICE 18F4520\nDF\nRESULT, 0, WORD\nEDF\nSTART:\nGOSUB SETIT\nGOTO DONE\nSETIT:\n";
    text += "RESULT = " + std::to_string(value) + "\n";
    for (int i = 0; i < padding; ++i) text += "ASM#NOP\n";
    return text + "RETURN\nDONE:\nRETURN\n";
}

Compiled CompileAt(const KvcWorkspace& ws, const std::string& relative, const std::string& program,
                   const std::string& hangUpAt) {
    const std::string input = ws / relative;
    // The relative path may name directories that the workspace does not have yet.
    fs::create_directories(fs::path(input).parent_path());
    WriteFile(input, MakeImcContainer(program));
    WriteFile(fs::path(input).replace_extension(".INF").string(), MakeImcContainer("MAXRAM=1536\nMAXROM=32768\n"));
    // For "sub/a.imc" the base is the workspace path followed by "/sub/a", ready for an output's
    // extension.
    return {ws.Run({input}, true, nullptr, hangUpAt), fs::path(input).replace_extension().string()};
}
