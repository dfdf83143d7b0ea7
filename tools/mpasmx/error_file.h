// The error file the compiler reads back. gpasm leaves an empty file after a
// clean run, which the compiler would take for a failed run, and the
// compiler never reads the first line of the file; so the file starts with
// one information line of its own, followed by gpasm's lines.
#pragma once
#include <string>
#include <string_view>

// `gpasmText` is gpasm's error file; `gpasmStatus` its exit status. A run
// that failed without saying why gets an error line of its own, so that it
// is never read as a success.
std::string AdapterErrorText(const std::string& sourceName, std::string_view gpasmText, int gpasmStatus);
