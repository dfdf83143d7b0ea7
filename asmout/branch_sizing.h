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
    size_t line = 0;        // the kept listing line that assembled it
    size_t sourceLine = 0;  // its line in the first source
    PlaceholderRequest request;
    int64_t target = -1;  // the label's value in the first listing; -1 when it is not there
    BranchForm form = BranchForm::AsWritten;
    bool statusBitOne = false;  // a bit jump on the digit-carry flag, written with STATUS itself
};

// Chooses the form of every placeholder, each at its own listing line, and
// fits them to the layout those forms make.
void SizePlaceholders(const Listing& listing, std::vector<SizedPlaceholder>& placeholders);

// The conditional branch that jumps when STATUS bit `bit` equals `sense`
// (BZ, BNC, ...); nullptr for a flag that has none.
const char* FlagBranch(int bit, int sense);

// The bytes a placeholder takes in its final form.
int FormSize(const SizedPlaceholder& placeholder);

// A jump's target `offset` bytes from the jump's own address, as kvc
// writes it.
std::string DollarText(int64_t offset);
