// Runs a program for a test and collects what it wrote, with limits on time
// and output, so that a program that never ends, or never stops writing,
// fails the test instead of hanging it.
#pragma once
#include <string>
#include <vector>

struct ProgramOutput {
    int exitStatus = -1;  // or 128 + the signal that ended it
    bool timedOut = false;  // killed at the time or output limit
    std::string out, err;
};

// argv[0] is looked up in PATH when it holds no `/`. `environment` entries
// (NAME=value) replace or add to the test's own environment.
ProgramOutput RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment = {}, int timeoutSeconds = 120);
