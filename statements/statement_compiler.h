// The statement compiler: the label and keyword scan of each statement and
// the dispatch of its first word to a handler.
#pragma once
#include <cstdint>
#include <string>

void ScanLabelAndKeyword(uint32_t start);
void CompileStatement();
// The statement code of a keyword that may stand on the right of `=`, or -1.
int32_t KeywordCode(const std::string& word);
