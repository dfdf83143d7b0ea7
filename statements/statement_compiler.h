// The statement compiler: the label and keyword scan of each statement and
// the dispatch of its first word to a handler.
#pragma once
#include <cstdint>

void ScanLabelAndKeyword(uint32_t start);
void CompileStatement();
