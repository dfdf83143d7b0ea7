// kvc: compiles one intermediate-code program into PIC18 assembly, runs the
// assembler and reports the outcome to the front end.
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "platform/application.h"
#include "platform/termination.h"

#include <cstdio>
#include <exception>
#include <new>

int main(int argc, char** argv) {
    KeepFreedMemory();
    SetCommandLine(argc, argv);
    CatchTerminationSignals();
    int status;
    try {
        status = StartUp() ? RunStartupTimer() : kExitInternal;
    } catch (const std::bad_alloc&) {
        // Said without taking memory: there is none to be had.
        if (Files.BASIC_FILENAME.empty()) std::fputs("kvc: out of memory\n", stderr);
        else std::fprintf(stderr, "kvc: out of memory: the compile of %s stopped, and left no result\n",
                          Files.BASIC_FILENAME.c_str());
        status = kExitInternal;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvc: internal error: %s\n", e.what());
        status = kExitInternal;
    }
    // Whatever was left beside the program may be an earlier compile's.
    if (status == kExitInternal) WithdrawResults();
    ShutDown();
    // 128 + the signal tells the caller that no result of this compile is
    // left. A signal that came once the result list file was written found
    // the compile complete: its status stands.
    if (const int signal = TerminationSignal(); signal && Driver.FinalNotification == 0)
        status = kExitSignalBase + signal;
    return status;
}
