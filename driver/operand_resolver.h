// The operand resolver: one operand text of a statement (a variable with or
// without a cast or bit suffix, a label, an integer or floating-point
// literal) into CurrentOperand.
#pragma once
#include <string>

// `report` 1 reports undeclared names, 0 probes silently. TokenText is the
// same afterwards as before, so callers may pass it as `text`.
void ResolveOperand(int report, const std::string& text);

// The whole text is one integer literal of a single notation (decimal with
// a sign, $ or 0X hexadecimal, % or 0B binary): `12AB`, `$` or `1.5` is none.
bool IsWholeIntegerLiteral(const std::string& text);
