// Where the lines of the assembly source came from: the program line of
// each generated line, followed through the peephole passes, the library
// put in front of the program and the listing stage's rewriting, so that
// an assembler error can name the program line as well as the assembly
// line.
#pragma once
#include "platform/text_list.h"

#include <cstdint>
#include <vector>

// The program line of each line of a first assembly source (the library's
// lines, then CodeList's as the driver saved them), from CodeLineOrigins
// and, for the CONST block's lines in the library, ConstLineOrigins; -1
// where there is none. The program's part is found by its end label.
std::vector<int32_t> FirstSourceOrigins(const LineViews& source);

// The program line (0-based) of a line (1-based) of the assembly source
// as last written, or -1. Works out AsmLineOrigins from ASM_FILENAME when
// the listing stage has not written them.
int32_t ProgramLineOfAsmLine(uint32_t asmLine);
