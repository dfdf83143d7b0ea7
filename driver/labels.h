// The label table: program labels, entered in pass 1, compared exactly.
#pragma once
#include <cstdint>
#include <string>

void AddLabel(const std::string& name);
// 1 when `name` is a label, -1 otherwise (always -1 in pass 1).
int32_t FindLabel(int report, const std::string& name);
// True when `target` may be what `statement` (GOTO, GOSUB, THEN) jumps
// to; otherwise reports, at the current line, that it is no label.
bool IsJumpTarget(const std::string& statement, const std::string& target);
// A variable (or constant) has the label's name: every use of the name
// would be read as the label. Variables are known from pass 3.
bool LabelNamesVariable(const std::string& name);
