// kvc: compiles one intermediate-code program into PIC18 assembly, runs the
// assembler and reports the outcome to the front end.
#include "driver/startup.h"
#include "platform/application.h"
#include "platform/termination.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    KeepFreedMemory();
    SetCommandLine(argc, argv);
    CatchTerminationSignals();
    int status;
    try {
        status = StartUp() ? RunStartupTimer() : kExitInternal;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvc: internal error: %s\n", e.what());
        status = kExitInternal;
    }
    ShutDown();
    // A signal that came after the compile's last safe point still ends it
    // with its status; the results were complete by then.
    if (const int signal = TerminationSignal()) status = kExitSignalBase + signal;
    return status;
}
