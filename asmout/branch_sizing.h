// Branch and call sizing: the final form of every placeholder of the first
// listing. The forms are chosen by their distance in the first listing, then
// checked against the program as it will be laid out with those forms: a
// form that grows moves the code after it, so a short branch chosen near
// its reach can fall out of it. Such a branch takes the next longer form,
// and the check repeats until every short branch reaches its target. Jumps
// that count bytes (`$ - 6`) are counted again over the final forms.
#pragma once
#include "asmout/listing_reader.h"
#include "asmout/placeholder_requests.h"

#include <cstdint>
#include <string>
#include <vector>

enum class BranchForm : uint8_t {
    AsWritten,   // a fixed placeholder's instruction
    Short,       // RCALL or BRA
    Long,        // CALL or GOTO
    SingleSkip,  // one bit skip over the instruction that follows
    CondBranch,  // one conditional branch on a STATUS flag
    SkipBranch,  // the inverted bit skip, then BRA
    SkipGoto,    // the inverted bit skip, then GOTO
};

struct SizedPlaceholder {
    size_t line = 0;  // the kept listing line
    PlaceholderRequest request;
    int64_t target = -1;  // the label's value in the first listing; -1 when it is not there
    BranchForm form = BranchForm::AsWritten;
    bool statusBitOne = false;  // a bit jump on the digit-carry flag, written with STATUS itself
};

enum class LineRole : uint8_t {
    Written,         // written as it stands
    AsmBlockMarker,  // start or end of an inline-assembly block: not written
    InAsmBlock,      // inline assembly: written as it stands, never expanded
    Placeholder,
};

struct FinalPlan {
    std::vector<LineRole> roles;         // per kept line
    std::vector<int32_t> placeholderAt;  // per kept line: index into placeholders, or -1
    std::vector<SizedPlaceholder> placeholders;
    std::vector<std::string> errors;     // requests that cannot be read
};

// Reads every kept line's request, chooses the forms and fits them.
FinalPlan PlanFinalSource(const Listing& listing);

// The conditional branch that jumps when STATUS bit `bit` equals `sense`
// (BZ, BNC, ...); nullptr for a flag that has none.
const char* FlagBranch(int bit, int sense);

// The bytes a placeholder takes in its final form.
int FormSize(const SizedPlaceholder& placeholder);
