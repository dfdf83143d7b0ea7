// kvc: compiles one intermediate-code program into PIC18 assembly, runs the
// assembler and reports the outcome to the front end.
#include "driver/startup.h"
#include "platform/application.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    KeepFreedMemory();
    SetCommandLine(argc, argv);
    int status;
    try {
        StartUp();
        status = RunStartupTimer();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvc: internal error: %s\n", e.what());
        status = kExitInternal;
    }
    ShutDown();
    return status;
}
