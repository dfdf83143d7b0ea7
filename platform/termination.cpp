#include "platform/termination.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {

// Written by the handlers: the only work they do is async-signal-safe
// (reading and writing these, kill, alarm).
volatile sig_atomic_t ArrivedSignal = 0;
volatile sig_atomic_t RunningGroup = 0;

// How long a program that was asked to end may take before it is killed.
const unsigned kGraceSeconds = 2;

void EndRunningGroup(int signal) {
    const pid_t group = RunningGroup;
    if (group > 0) ::kill(-group, signal);
}

void OnTermination(int signal) {
    const int saved = errno;
    if (ArrivedSignal == 0) ArrivedSignal = signal;
    if (RunningGroup > 0) {
        EndRunningGroup(SIGTERM);
        ::alarm(kGraceSeconds);
    }
    errno = saved;
}

void OnGraceTimeOver(int) {
    const int saved = errno;
    EndRunningGroup(SIGKILL);
    errno = saved;
}

void Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchTerminationSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) Install(signal, OnTermination);
    Install(SIGALRM, OnGraceTimeOver);
}

int TerminationSignal() { return ArrivedSignal; }

void ThrowIfTerminated() {
    if (const int signal = ArrivedSignal) throw Terminated{signal};
}

void SetRunningProcessGroup(pid_t group) { RunningGroup = group; }
