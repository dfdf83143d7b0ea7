// Reading the intermediate-code program and its companion file, plain or
// wrapped in the scrambled container.
#pragma once
#include "driver/imc_container.h"
#include "platform/text_list.h"

#include <cstdint>
#include <string>

// Reads a file's bytes as they are. False when it is missing, no regular
// file or unreadable; `problem`, when given, then says which, naming it.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* problem = nullptr);

// Loads a file through the container rules (ImcDecode) into `list`. False
// when the file is missing, unreadable, shorter than the magic or without
// it; `problem`, when given, then says which. `nulLine`, when given, gets
// the line (from 0) of the first NUL byte, or -1: the list ends there.
bool LoadTextFile(const std::string& path, TextList& list, std::string* problem = nullptr,
                  int64_t* nulLine = nullptr);

// Loads the input into SourceLines (right-trimmed, plus one empty line).
// A stored line too long for the line buffer is reported as an error.
bool LoadSource(std::string* problem = nullptr);

// Reads MaxRam and MaxRom from the companion file and, with useInf, its
// register section into HardwareRegisters. False when the file is missing
// (it is optional), or is there but cannot be read, is not in the
// container, or gives no number on either size line: `problem`, when
// given, then says which.
bool ReadInfoFile(int32_t useInf, std::string* problem = nullptr);
int32_t ReadInfoValue(int n);
void LoadInfoLine(int n);
