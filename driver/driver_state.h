// The state of one compile run that the driver owns: pass control, the
// shared text lists and the error count. Cleared at the start of the
// compile and, for the per-pass part, by ResetPass.
#pragma once
#include "driver/settings.h"
#include "platform/text_list.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

constexpr uint32_t kNoStatement = UINT32_MAX;

struct DriverState {
    int32_t PassNumber = 0;           // 1, 3 or 4; code is written in pass 4 only
    uint8_t AssemblerFailed = 0;      // an assembler stage failed: code 129
    uint32_t RomBytesUsed = 0;        // program memory used, from the listing
    uint8_t RelativeBranchMode = 0;   // set before pass 3, cleared by DF/ADF
    // The switched settings (settings.h) as the compile started.
    std::array<int32_t, std::size(kSwitchedSettings)> SwitchedAtStart = {};
    int32_t FinalNotification = 0;    // 128, 129 or 130 once sent; 0 before
    uint32_t PlaceholderCount = 0;    // branch and call requests in the first source
    uint8_t ResultFilesMoved = 0;     // this run's files are beside the input
    // The program memory size is the companion file's MAXROM (else the
    // part's own), and the program passed it: the shell is told which.
    uint8_t RomFromCompanion = 0;
    // The same for the data memory size, MAXRAM, named when a DF variable
    // passes it.
    uint8_t RamFromCompanion = 0;
    uint8_t RomExceeded = 0;

    uint32_t ErrorCount = 0;
    // ErrorCount when the statement being compiled began, kNoStatement
    // outside a statement, and the line of the last error recorded
    // (errors.h, StatementHasFailed).
    uint32_t ErrorsBeforeStatement = kNoStatement;
    int32_t LastErrorLine = -1;
    TextList ErrorList;    // result and error lines of the .QRE file
    TextList CodeList;     // generated assembly lines
    // The program line (0-based, -1 for none) of each line that pass 4
    // wrote to CodeList, kept in step through the peephole passes; the
    // library's lines, put in front of them, have none.
    std::vector<int32_t> CodeLineOrigins;
    // The same for every line of the assembly source as last written; empty
    // until it is worked out (driver/source_map.h).
    std::vector<int32_t> AsmLineOrigins;
    TextList ConstList;    // lines generated inside CONST ... ENDCONST
    // The program line of each line of ConstList, and the line of the
    // library (0-based) where the library writer put them, if it did.
    std::vector<int32_t> ConstLineOrigins;
    std::optional<size_t> ConstListAt;
    uint8_t InConstBlock = 0;
    uint8_t HasConstData = 0;

    TextList LoadList;     // scratch list for whole files
    TextList SourceLines;  // the program, right-trimmed, plus one empty line
    uint32_t SourceLineIndex = 0;
    uint32_t SourceLineCount = 0;

    TextList StringTableLines;
    TextList ConfigList;
    TextList AsmAliases;
};

extern DriverState Driver;
