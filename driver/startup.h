// The life of the process around one compile: start-up (settings, command
// line, file names), the run, and the exit status.
#pragma once

// Exit statuses of the kvc command.
constexpr int kExitSuccess = 0;        // notification 128
constexpr int kExitCompileFailed = 1;  // 129 or 130: the result list file says why
constexpr int kExitUsage = 2;
constexpr int kExitInternal = 3;       // no final notification was sent
// A termination signal ends kvc with 128 + the signal's number.
constexpr int kExitSignalBase = 128;

// Reads the settings and the command line, derives the file names and, when
// a compile is asked for, makes the private work directory. False, with the
// reason on stderr, when kvc cannot work at all.
bool StartUp();
// The work and result file names, from BASIC_FILENAME and ASM_DIRECTORY; a
// plain input (imc_decode=0) is read from .IMC with its companion .IMF.
void DeriveFileNames();
// Runs the compile of the named input and returns the exit status.
int RunStartupTimer();
// After an internal failure: removes the results beside the program, the
// result list file included, so that none of an earlier compile passes for
// this one's. Takes no memory.
void WithdrawResults() noexcept;
// Releases what start-up made (the private work directory).
void ShutDown();
