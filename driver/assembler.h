// Running the assembler on ASL.QMA and reading its results back.
#pragma once
#include "platform/md5.h"

#include <cstdint>
#include <string>

// What the assembler's listing shows: the lines as the source's LIST,
// NOLIST and EXPAND directives ask, or every line assembled, which the
// listing stage reads every address from.
enum class AssemblerListing { AsWritten, Full };

// The assembler's command line as the diagnostics box shows it:
// " <switches> \"<ASM_FILENAME>\"". The assembler gets the switches and the
// path as separate arguments.
std::string AssemblerCommandLine(AssemblerListing listing = AssemblerListing::AsWritten);

// 1 when the assembler was started and has ended, 0 when it did not start.
int32_t RunAssembler(AssemblerListing listing = AssemblerListing::AsWritten);
// After RunAssembler returned 0: the program that could not be started and
// why.
const std::string& AssemblerNotStartedReason();
// Rewrites the error file for the user: the work file it names becomes the
// .asm beside the program, with the program line of each assembly line.
void DescribeErrorFile();

// Deletes the error file, listing, hex and cod file of the assembly source,
// so that an assembler run that writes none (one that fails to start, exits
// at once or is killed) is not judged by an earlier run's files, nor leaves
// them behind as its results.
void DeleteAssemblerOutputs();

// 0 no error, 1 no error file or an empty one, 2 an error line was found.
int32_t CheckAssemblerErrors();

// RomBytesUsed from the listing's "Program Memory Bytes Used" line.
bool ReadListingSize();
// ReadListingSize, less the data EEPROM's bytes of the image.
bool CountProgramBytes();

// After a failed compile: rewrites the result list file with the
// assembler's error lines, each naming the .asm beside the program and,
// where known, the program line. The driver calls it before it tells the
// front end the outcome, so that the file holds them by then. Its error
// lines go to stderr as well. True when it rewrote the file.
bool WriteAssemblerErrors();
