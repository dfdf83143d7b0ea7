// Assembles a hand-written PIC18 source for a test and gives the listing.
#pragma once
#include <string>

// Throws when the source does not assemble.
std::string AssembleForTest(const std::string& sourcePath);
