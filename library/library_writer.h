// The library file ASL_LIB.QML that precedes the program: header, device
// constants, vectors, the runtime routines the program needs and its data.
#pragma once
#include "library/routine_catalogue.h"

#include <cstdint>

// Writes LIBRARY_FILENAME; 1 on success. A failure is counted in
// ErrorCount and recorded in ErrorList; the caller reads ErrorCount.
int32_t WriteLibraryFile();
// The same with each routine's text from `bodyOf`.
int32_t WriteLibraryFile(RoutineBody (*bodyOf)(Routine));
