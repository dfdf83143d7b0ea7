/*
 * Starts programs with posix_spawn, waits for them and reports the outcome in a ProcessResult.
 * RunProcess gives the program its own process group, makes that group known to the termination
 * handlers while it runs, and throws once a termination signal has arrived. RunTool does without
 * the group and can collect standard output through a pipe. Both end in WaitFor, which reaps the
 * child and fills in the exit status.
 */
#include "platform/process.h"

#include "platform/paths.h"
#include "platform/termination.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The exit status, or 128 + the signal that ended the process, and the
// signal.
void WaitFor(pid_t pid, ProcessResult& result) {
    int status = 0;
    // A signal handler may interrupt the wait, which then starts again. On another error the
    // result keeps its exit code of -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return;
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        // A program ended by SIGKILL, signal 9, gives 137, as a shell would report it.
        result.exitCode = 128 + result.signal;
    }
}

// Waits for a group's leader to end but leaves it unreaped, so that its
// group cannot be taken by a new process while a handler may still signal
// it. Once terminated, what is left of the group is killed; then the leader
// is reaped.
void WaitForGroup(pid_t leader, ProcessResult& result) {
    siginfo_t info;
    while (::waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    // The group is withdrawn while the unreaped leader still holds its number; after the reaping,
    // a late alarm could hit a stranger's group.
    SetRunningProcessGroup(0);
    if (TerminationSignal() != 0) ::kill(-leader, SIGKILL);
    WaitFor(leader, result);
}

// Reads until end of file, which comes once all copies of the pipe's write end are closed, those
// of the tool's own children included.
void ReadAll(int fd, std::string& text) {
    text.clear();
    char buffer[4096];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    size_t i = 0, n = line.size();
    while (true) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        std::string arg;
        // The argument is stored even when nothing was added to it, so `a "" b` gives three
        // arguments, the middle one empty. A quote left open runs to the end of the line.
        bool quoted = false;
        while (i < n) {
            char c = line[i];
            if (!quoted && (c == ' ' || c == '\t')) break;
            if (c == '\\') {
                size_t slashes = 0;
                while (i < n && line[i] == '\\') ++slashes, ++i;
                if (i < n && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    // Three backslashes and a quote give one backslash and a literal quote. After
                    // an even count the quote is left in place, and the next round takes it as a
                    // grouping one.
                    if (slashes % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        args.push_back(arg);
    }
    return args;
}

// The program gets a process group of its own, so that a termination
// signal ends it with everything it started, and the signals' default
// actions (kvc ignores SIGPIPE, and catches the others). The termination
// signals stay blocked until the group is known to the handler.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args) {
    // A signal that came between two programs stops the work before another is started.
    ThrowIfTerminated();
    ProcessResult result;
    std::string path = NativePath(program);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || ::access(path.c_str(), X_OK) != 0) {
        result.error = errno;
        return result;
    }
    // Directories commonly carry execute permission too, so the access check alone would let one
    // through.
    if (!S_ISREG(st.st_mode)) {
        result.error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return result;
    }

    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers are taken once `words` is complete, since a growing vector would move its
    // strings; `words` must outlive the spawn.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    sigset_t termination, previous, defaults;
    sigemptyset(&termination);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&termination, signal);
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGPIPE}) sigaddset(&defaults, signal);
    ::pthread_sigmask(SIG_BLOCK, &termination, &previous);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Group 0 means a new group numbered as the child's pid, which is why the pid serves as the
    // group below.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The child gets the mask from before the block; otherwise it would start with the termination
    // signals blocked.
    posix_spawnattr_setsigmask(&attributes, &previous);
    pid_t pid;
    // posix_spawn returns its error number, so the result takes `rc` and not errno.
    const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (rc == 0) SetRunningProcessGroup(pid);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    result.started = true;
    WaitForGroup(pid, result);
    // Thrown after the child has been reaped, so that no zombie is left behind.
    ThrowIfTerminated();
    return result;
}

ProcessResult RunTool(const std::string& program, const std::vector<std::string>& args,
                      std::string* output, const std::string& workDir) {
    ProcessResult result;
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (output && ::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        // The copy made as descriptor 1 stays open across the exec, while both original pipe ends
        // close by O_CLOEXEC.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t pid;
    int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go first, or the read would never see end of file. Reading comes
    // before waiting, because a tool that fills the pipe blocks until somebody empties it.
    if (output) {
        ::close(pipeFds[1]);
        if (rc == 0) ReadAll(pipeFds[0], *output);
        ::close(pipeFds[0]);
    }
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    result.started = true;
    WaitFor(pid, result);
    return result;
}
