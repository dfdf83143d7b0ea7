#include "asmout/branch_sizing.h"

#include "asmout/assembler_expressions.h"
#include "asmout/line_tokens.h"
#include "asmout/line_words.h"
#include "driver/scanner.h"
#include "platform/text_list.h"
#include "platform/word_hash.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// The distances of the first listing that choose a short form.
const int64_t kShortCallReach = 1020;   // RCALL and BRA for call and goto requests
const int64_t kBitJumpNear = 120;       // a single conditional branch
const int64_t kBitJumpBraReach = 1023;  // the skip and BRA
const int64_t kSkipDistance = 4;        // the target right after the next instruction

// What the instructions can reach, as offsets from the address after the
// branch: BRA and RCALL take 11 bits of words, conditional branches 8.
struct Reach {
    int64_t lowest, highest;
};
const Reach kBraReach{-2048, 2046};
const Reach kCondBranchReach{-256, 254};

const int kPlaceholderBytes = 2;  // the NOP of the first assembly

// The conditional branch on a STATUS flag, by bit: jump when set, when clear.
struct FlagBranchRow {
    int bit;
    const char* whenSet;
    const char* whenClear;
};
const FlagBranchRow kFlagBranches[] = {{0, "BC", "BNC"}, {2, "BZ", "BNZ"}, {3, "BOV", "BNOV"}, {4, "BN", "BNN"}};
const int kDigitCarryBit = 1;

// The lines of the first listing and where the final forms move them.
struct Layout {
    const Listing& listing;
    std::vector<SizedPlaceholder>& placeholders;
    std::vector<int32_t> placeholderOn;  // per listing line: index into placeholders, or -1
    std::vector<int32_t> nextCodeLine;  // the first line after i with object code, or -1
    std::vector<char> isOrg;  // the line places the code that follows absolutely (bytes: read per line, unpacked)
    // Labels as the assembler matches them, in either letter case; a label is
    // seen where the listing line holds it.
    std::unordered_map<std::string_view, size_t, CaseBlindWordHash, CaseBlindWordEqual> labelLine;  // label -> defining line
    std::vector<std::pair<int64_t, size_t>> addressLines;  // (address, line), in order of both
    std::vector<int64_t> shift;         // growth before each line since the last org

    int64_t Address(size_t line) const { return listing.lines[line].address; }
    // The first line at an address, or -1.
    int64_t LineAt(int64_t address) const {
        auto at = std::lower_bound(addressLines.begin(), addressLines.end(), std::pair<int64_t, size_t>(address, 0));
        return at == addressLines.end() || at->first != address ? -1 : static_cast<int64_t>(at->second);
    }
    int64_t FinalAddress(size_t line) const { return Address(line) + shift[line]; }
};

// An ORG directive as the line's first word, or its second after a label
// in column 1. Every listing line comes here: an indented line's first word
// is compared where it stands, without walking it.
bool IsOrgLine(std::string_view source) {
    if (source.empty()) return false;
    if (source[0] == ' ' || source[0] == '\t') return IsWordAt(source, SkipToWord(source, 0), "ORG");
    size_t pos = 0;
    if (SameUpperCase(NextWord(source, pos), "ORG")) return true;
    return SameUpperCase(NextWord(source, pos), "ORG");  // after the label
}

// The label a source line defines in column 1; "" for none.
std::string_view DefinedLabel(std::string_view source) {
    if (source.empty() || source[0] == ' ' || source[0] == '\t' || source[0] == ';' || source[0] == '#') return "";
    size_t end = source.find_first_of(" \t:;");
    return source.substr(0, end);
}

void IndexLines(Layout& layout) {
    const std::vector<ListingLine>& lines = layout.listing.lines;
    const size_t n = lines.size();
    layout.placeholderOn.assign(n, -1);
    for (size_t k = 0; k < layout.placeholders.size(); ++k)
        layout.placeholderOn[layout.placeholders[k].line] = static_cast<int32_t>(k);
    layout.nextCodeLine.assign(n, -1);
    layout.isOrg.assign(n, 0);
    layout.addressLines.reserve(n);
    int32_t next = -1;
    for (size_t i = n; i-- > 0;) {
        layout.nextCodeLine[i] = next;
        if (lines[i].hasCode) next = static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < n; ++i) {
        if (layout.placeholderOn[i] >= 0) {
            // A counted jump may land on a placeholder (`ASM#SKIP` before a
            // GOTO): its address is where its final form starts.
            if (lines[i].address >= 0) layout.addressLines.emplace_back(lines[i].address, i);
            continue;
        }
        const std::string_view source = lines[i].SourceView();
        layout.isOrg[i] = IsOrgLine(source);
        if (lines[i].address < 0) continue;
        layout.addressLines.emplace_back(lines[i].address, i);
        const std::string_view label = DefinedLabel(source);
        if (!label.empty()) layout.labelLine.emplace(label, i);
    }
    // Only an org makes the addresses go back.
    if (!std::is_sorted(layout.addressLines.begin(), layout.addressLines.end()))
        std::sort(layout.addressLines.begin(), layout.addressLines.end());
}

// The line a placeholder's target stands at, or -1 when the final layout
// cannot place it.
int64_t TargetLine(const Layout& layout, const SizedPlaceholder& p) {
    if (p.target < 0) return -1;
    auto byLabel = layout.labelLine.find(p.request.label);
    if (byLabel != layout.labelLine.end() && layout.Address(byLabel->second) == p.target)
        return static_cast<int64_t>(byLabel->second);
    return layout.LineAt(p.target);
}

// A single skip jumps over exactly one instruction: the next one must sit
// right after the bit jump and must not become two instructions itself.
bool NextInstructionIsSingle(const Layout& layout, size_t line) {
    const int32_t next = layout.nextCodeLine[line];
    if (next < 0 || layout.Address(next) != layout.Address(line) + kPlaceholderBytes) return false;
    const int32_t at = layout.placeholderOn[next];
    return at < 0 || layout.placeholders[at].request.kind != RequestKind::BitJump;
}

BranchForm BitJumpForm(const Layout& layout, SizedPlaceholder& p) {
    if (p.target < 0) return BranchForm::SkipGoto;  // the second assembly reports the label
    const int64_t d = p.target - layout.Address(p.line);
    if (d == kSkipDistance && NextInstructionIsSingle(layout, p.line)) return BranchForm::SingleSkip;
    if (std::llabs(d) > kBitJumpNear)
        return std::llabs(d) > kBitJumpBraReach ? BranchForm::SkipGoto : BranchForm::SkipBranch;
    if (SameUpperCase(p.request.reg, "STATUS")) {
        if (FlagBranch(p.request.bit, 1) != nullptr) return BranchForm::CondBranch;
        p.statusBitOne = p.request.bit == kDigitCarryBit;
    }
    return BranchForm::SkipBranch;
}

// The forms by the distances of the first listing.
void ChooseForms(Layout& layout) {
    for (SizedPlaceholder& p : layout.placeholders) {
        switch (p.request.kind) {
        case RequestKind::SizedCall:
        case RequestKind::SizedGoto:
            p.form = p.target < 0 || std::llabs(p.target - layout.Address(p.line)) > kShortCallReach ? BranchForm::Long
                                                                                                 : BranchForm::Short;
            break;
        case RequestKind::BitJump: p.form = BitJumpForm(layout, p); break;
        default: p.form = BranchForm::AsWritten; break;
        }
    }
}

void ComputeShift(Layout& layout) {
    const size_t n = layout.listing.lines.size();
    layout.shift.assign(n, 0);
    int64_t growth = 0;
    for (size_t i = 0; i < n; ++i) {
        if (layout.isOrg[i]) growth = 0;
        layout.shift[i] = growth;
        const int32_t at = layout.placeholderOn[i];
        if (at >= 0 && layout.listing.lines[i].hasCode)
            growth += FormSize(layout.placeholders[at]) - kPlaceholderBytes;
    }
}

// The next longer form of a short branch that cannot reach its target.
bool Lengthen(SizedPlaceholder& p, bool toLongest) {
    switch (p.form) {
    case BranchForm::Short: p.form = BranchForm::Long; return true;
    case BranchForm::CondBranch: p.form = toLongest ? BranchForm::SkipGoto : BranchForm::SkipBranch; return true;
    case BranchForm::SkipBranch: p.form = BranchForm::SkipGoto; return true;
    default: return false;
    }
}

// Where the jump of a form sits within it: after the skip of a bit jump.
int64_t JumpOffsetInForm(BranchForm form) {
    return form == BranchForm::SkipBranch || form == BranchForm::SkipGoto ? 2 : 0;
}

// Where a relative branch of the form sits within it, and how far it reaches.
bool RelativeBranch(BranchForm form, int64_t& offsetInForm, Reach& reach) {
    offsetInForm = JumpOffsetInForm(form);
    switch (form) {
    case BranchForm::Short: reach = kBraReach; return true;
    case BranchForm::CondBranch: reach = kCondBranchReach; return true;
    case BranchForm::SkipBranch: reach = kBraReach; return true;
    default: return false;
    }
}

// One round: every short branch checked against the layout of the current
// forms. True when a form had to grow.
bool LengthenOutOfReach(Layout& layout) {
    ComputeShift(layout);
    bool grew = false;
    for (SizedPlaceholder& p : layout.placeholders) {
        int64_t offsetInForm;
        Reach reach;
        if (!RelativeBranch(p.form, offsetInForm, reach) || !layout.listing.lines[p.line].hasCode) continue;
        const int64_t targetLine = TargetLine(layout, p);
        if (targetLine < 0) {  // cannot be placed: the long form reaches anywhere
            while (Lengthen(p, true)) grew = true;
            continue;
        }
        const int64_t from = layout.FinalAddress(p.line) + offsetInForm + 2;
        const int64_t offset = layout.FinalAddress(targetLine) - from;
        if (offset < reach.lowest || offset > reach.highest) grew |= Lengthen(p, false);
    }
    return grew;
}

// A jump to "$ - 6" counts the bytes of the first layout to reach the
// instruction that stood there (`ASM#SKIP` jumps over the next one). When a
// resized placeholder lies between, the count is made again in the final
// layout, so that the jump still reaches that instruction.
void RecountCountedJumps(Layout& layout) {
    for (SizedPlaceholder& p : layout.placeholders) {
        int64_t offset;
        // A count of bytes has a '$': the labels are not read.
        if (!layout.listing.lines[p.line].hasCode || p.request.label.find('$') == std::string::npos ||
            !ReadDollarOffset(p.request.label, offset))
            continue;
        const int64_t target = layout.LineAt(layout.Address(p.line) + offset);
        if (target < 0) continue;
        const int64_t from = layout.FinalAddress(p.line) + JumpOffsetInForm(p.form);
        const int64_t recounted = layout.FinalAddress(static_cast<size_t>(target)) - from;
        if (recounted != offset) p.request.label = DollarText(recounted);
    }
}

}  // namespace

std::string DollarText(int64_t offset) {
    if (offset == 0) return "$";
    return offset > 0 ? "$ + " + std::to_string(offset) : "$ - " + std::to_string(-offset);
}

const char* FlagBranch(int bit, int sense) {
    for (const FlagBranchRow& row : kFlagBranches)
        if (row.bit == bit) return sense ? row.whenSet : row.whenClear;
    return nullptr;
}

int FormSize(const SizedPlaceholder& p) {
    switch (p.form) {
    case BranchForm::AsWritten: {
        const std::string m = p.request.mnemonic;
        return m == "CALL" || m == "GOTO" ? 4 : 2;
    }
    case BranchForm::Long: return 4;
    case BranchForm::SkipBranch: return 4;
    case BranchForm::SkipGoto: return 6;
    default: return 2;
    }
}

void SizePlaceholders(const Listing& listing, std::vector<SizedPlaceholder>& placeholders) {
    for (SizedPlaceholder& p : placeholders) p.target = LookupListingSymbol(listing, p.request.label);
    Layout layout{listing, placeholders, {}, {}, {}, {}, {}, {}};
    IndexLines(layout);
    ChooseForms(layout);
    while (LengthenOutOfReach(layout)) {
    }
    RecountCountedJumps(layout);
}
