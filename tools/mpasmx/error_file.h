// The error file the compiler reads back. gpasm leaves an empty file after a
// clean run, which the compiler would take for a failed run, and the
// compiler never reads the first line of the file; so the file starts with
// one information line of its own, followed by gpasm's lines.
#pragma once
#include "platform/process.h"

#include <string>
#include <string_view>

// How a run of gpasm failed, for the error file's line, which names the
// source first: a crash by its signal, else a status other than 0; ""
// when it succeeded.
std::string GpasmFailure(const ProcessResult& gpasm);

// `gpasmText` is gpasm's error file; `failure` how the run failed (""
// when it did not). A run that failed without saying why gets an error
// line of its own, so that it is never read as a success.
std::string AdapterErrorText(const std::string& sourceName, std::string_view gpasmText, const std::string& failure);
