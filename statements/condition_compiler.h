// The IF statement: `IF <left> <relation> <right> THEN <label>` jumps to the
// label when the relation holds between two simple operands and falls
// through otherwise. The condition compiler reads the statement into a
// condition code (relation + the operands' type letters, such as GEWC) and
// hands it to the comparison generators (comparisons.h).
#pragma once
#include <cstdint>
#include <string>

// `lineNumber` is the line number counted from 1, for the error lines.
// Nothing after the statement on the same line is compiled.
void CompileIfCondition(int32_t lineNumber);
// IF: the condition of the statement on this line.
void CompileIf();

// Compiles the jump of one condition code; an unknown code is reported as
// "Unknown Comparison".
void DispatchCondition(const std::string& code, const std::string& leftText, uint8_t leftBit,
                       const std::string& rightText, uint8_t rightBit, const std::string& label);

// The next local compare label: QMCPLBL + number, or QMCPLB + number in the
// short form. The counter is shared with the signed comparisons.
std::string NewCompareLabel(bool shortForm);

// The library flags of the floating-point compare routines.
void NeedFloatEqualComp();
void NeedFloatGreatEComp();
void NeedFloatGreatComp();
