// Termination signals. SIGTERM, SIGINT and SIGHUP do not end kvc where it
// stands: the handler only notes the signal and ends the program kvc is
// running (the assembler's whole process group: the adapter runs gpasm),
// and the compile stops at its next safe point by throwing Terminated. What
// catches it removes the work files and leaves no partial result.
#pragma once
#include <sys/types.h>

// Thrown at a safe point once a termination signal has arrived. Not a
// std::exception: the compile's handlers of failures must not take it for
// one of them.
struct Terminated {
    int signal;
};

// Installs the handlers (no SA_RESTART: a blocking wait returns EINTR and
// looks at the signal).
void CatchTerminationSignals();

// The termination signal that arrived, or 0.
int TerminationSignal();

// Throws Terminated when a termination signal has arrived.
void ThrowIfTerminated();

// The process group of the program running now, or 0: a termination signal
// sends it SIGTERM, and SIGKILL when it is still there after a grace time.
void SetRunningProcessGroup(pid_t group);
