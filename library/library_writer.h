// The library file ASL_LIB.QML that precedes the program: header, device
// constants, vectors, the runtime routines the program needs and its data.
#pragma once
#include <cstdint>

// Writes LIBRARY_FILENAME; 1 on success. A failure is counted in
// ErrorCount and recorded in ErrorList.
int32_t WriteLibraryFile();
