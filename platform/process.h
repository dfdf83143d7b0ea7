// Starting another program (the assembler) and waiting for it.
#pragma once
#include <string>
#include <vector>

// Splits a command line by the Windows rules: blanks and TABs separate
// arguments, double quotes group, 2n backslashes before a quote give n
// backslashes and a grouping quote, 2n+1 give n backslashes and a literal
// quote; other backslashes are literal; "" inside quotes is a literal quote.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

struct ProcessResult {
    bool started = false;  // false: the program is missing or could not start
    int exitCode = -1;     // exit status, or 128 + signal when it was killed
    int signal = 0;        // the signal that killed it, 0 when it exited
    int error = 0;         // when not started: the errno that says why
};

// Runs `program` with `args`, each one argument as it stands (no shell),
// inheriting the environment and the current directory, and waits for it to
// end. A termination signal meanwhile ends the program and everything it
// started, and the wait with Terminated.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);

// Runs a tool (looked up in PATH when its name holds no `/`) with `args`, no
// shell, and waits for it. Its standard output goes into `output` when
// given and is discarded otherwise; its standard error is discarded. It
// runs in `workDir` when one is given.
ProcessResult RunTool(const std::string& program, const std::vector<std::string>& args,
                      std::string* output = nullptr, const std::string& workDir = "");
