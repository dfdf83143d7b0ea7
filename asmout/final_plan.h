// The plan of the final assembly source. The final source is the first
// source, line by line, with each placeholder in its sized form: no
// directive of the program's inline assembly (NOLIST, #include, WHILE, a
// macro) can change which of its lines are kept. The first listing only
// tells where each placeholder was assembled, and the layout around it.
#pragma once
#include "asmout/branch_sizing.h"
#include "asmout/listing_reader.h"
#include "platform/text_list.h"

#include <cstdint>
#include <string>
#include <vector>

enum class LineRole : uint8_t {
    Written,         // written as it stands
    AsmBlockMarker,  // start or end of an inline-assembly block: not written
    InAsmBlock,      // inline assembly: written as it stands, never expanded
    Placeholder,
};

// A placeholder the stage cannot size, at the program line it came from
// (-1 for none).
struct PlanError {
    int32_t programLine = -1;
    std::string text;
};

struct FinalPlan {
    size_t lineCount = 0;                // the first source's lines written: up to its end label's
    std::vector<int32_t> programLines;   // per line of the first source: its program line, or -1
    std::vector<LineRole> roles;         // per line of the first source
    std::vector<int32_t> placeholderAt;  // per line of the first source: index into placeholders, or -1
    std::vector<SizedPlaceholder> placeholders;
    std::vector<PlanError> errors;
};

// Reads the requests of the first source's lines, finds the listing line
// that assembled each, and sizes them. A placeholder that the listing shows
// at no address was not assembled (a false IF, a macro never called) and
// is written as it stands; one assembled more than once (in a WHILE loop
// or a macro), or by a line that is not the source's own, cannot take one
// form and is an error, as is one the listing leaves out.
FinalPlan PlanFinalSource(const Listing& listing, const LineViews& source);
