// What the compiler asks of its application framework: the command line,
// the title, the simple message box and the processing of pending
// messages (on Linux the only one is a termination signal's request).
#pragma once
#include "platform/termination.h"

#include <ctime>
#include <optional>
#include <string>

void SetCommandLine(int argc, char** argv);

// Keeps freed memory in the process for the next allocation instead of
// handing it back to the system: a compile builds and drops lists of
// megabytes stage after stage, and each one taken fresh from the system is
// paid for again in page faults. The heap is asked for in huge pages, which
// fault once per 2 MB. Called once, before anything is allocated.
void KeepFreedMemory();

int ParamCount();                    // number of arguments after the program
std::string ParamStr(int index);     // 0 is the program; "" when out of range

extern const char* const ApplicationTitle;
// The version of kvc and of the tools built with it.
inline constexpr const char* KvcVersion = "V1.2.0.7";

void ShowMessage(const std::string& text);  // the framework's simple box

// The compile calls this after each line and stage: a termination signal
// that has arrived ends it here, with Terminated.
inline void ProcessMessages() { ThrowIfTerminated(); }

// The time that SOURCE_DATE_EPOCH gives (seconds since 1970, read as UTC),
// when it is set to a number: what the compiler and the assembler adapter
// stamp into their files in place of the time of the run, so that the same
// input gives the same files byte for byte.
std::optional<std::tm> SourceDate();

// Today's date (or SourceDate) in the short form the compiler writes into
// file headers.
std::string ShortDateText();
