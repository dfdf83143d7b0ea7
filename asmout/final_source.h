// The final assembly source: the first source's lines, each placeholder
// written in the form that sizing chose.
#pragma once
#include "asmout/branch_sizing.h"
#include "asmout/final_plan.h"
#include "platform/text_list.h"

// The five comment lines at the top of the final source.
void WriteAsmHeader(TextList& out);

// The lines of one placeholder in its final form.
void WritePlaceholder(TextList& out, const SizedPlaceholder& placeholder);

// Writes ASM_FILENAME anew: the header, the first source's lines up to its
// end label, "    END". Sends the listing stage's progress. False when the
// file cannot be written.
bool WriteFinalAsm(const LineViews& source, const FinalPlan& plan);
