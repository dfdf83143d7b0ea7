#include "asmout/program_skips.h"

#include "asmout/asm_state.h"
#include "asmout/assembler_expressions.h"
#include "asmout/bank_rules.h"
#include "asmout/inline_lines.h"
#include "asmout/line_tokens.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "platform/text_list.h"

#include <algorithm>

namespace {

// A jump to `$ + 4`, the instruction after the next: kvc's `bra $ + 4` or
// its placeholder `NOP;[BRA#] $ + 4`, or the program's jump or conditional
// branch written in any of the assembler's forms of that target.
const std::string_view kShortJumps[] = {"BRA", "BC", "BNC", "BZ", "BNZ", "BN", "BNN", "BOV", "BNOV"};

constexpr std::string_view kJumpPlaceholder = "NOP;[BRA#]";

bool IsShortJump(std::string_view word) {
    return std::any_of(std::begin(kShortJumps), std::end(kShortJumps),
                       [word](std::string_view jump) { return SameUpperCase(word, jump); });
}

// Only a jump's operands are read: the skip checks look at every line kvc
// writes, and most are no jump.
bool JumpsOverNext(std::string_view line, std::string_view word) {
    int64_t offset = 0;
    if (line.starts_with(kJumpPlaceholder))
        return ReadDollarOffset(std::string(line.substr(kJumpPlaceholder.size())), offset) && offset == 4;
    if (!IsShortJump(word)) return false;
    InlineInstruction in;
    ReadInlineInstruction(line, in);
    return in.operands.size() == 1 && ReadDollarOffset(in.Operand(line, 0), offset) && offset == 4;
}

// The line that opens the CBLOCK or macro definition (`block`), or the
// conditional region, that the line at `close` ends or divides: found back
// over the ones nested in it; 0 when there is none.
size_t OpeningLine(const std::vector<std::string>& lines, size_t close, bool block) {
    int depth = 0;
    for (size_t i = close; i-- > 0;) {
        const WordKind kind = KindOfLine(lines[i]);
        const bool opens = block ? kind == WordKind::BlockOpen : kind == WordKind::CondOpen || kind == WordKind::LoopOpen;
        if (kind == (block ? WordKind::BlockEnd : WordKind::CondEnd)) ++depth;
        else if (opens && depth-- == 0) return i;
    }
    return 0;
}

// A conditional region (IF ... ENDIF, WHILE ... ENDW) walked into from its
// end: its lines may all be left out.
struct Region {
    bool instructionAfter = false;  // in the branch walked so far, after the line reached
    bool code = false;              // it holds lines that may write code
    bool elseEndsInInstruction = false;
    bool hasElse = false;
};

// Both branches of an IF ... ELSE ... ENDIF end in an instruction that is
// no skip: one of them is written, and the skip question ends there.
bool EndsInInstruction(const Region& region, WordKind open) {
    return open == WordKind::CondOpen && region.hasElse && region.elseEndsInInstruction && region.instructionAfter;
}

}  // namespace

WordKind KindOfLine(std::string_view line) {
    if (IsMarkerLine(line)) return WordKind::Nothing;
    const std::string_view word = InstructionWord(line);
    if (word.empty()) return WordKind::Nothing;
    if (JumpsOverNext(line, word)) return WordKind::Skip;
    return KindOfWord(word);
}

bool IsSkipLine(std::string_view line) { return KindOfLine(line) == WordKind::Skip; }

bool HoldsLabelAlone(std::string_view line) {
    if (CodeLabel(line).empty()) return false;
    InlineInstruction in;
    return !ReadInlineInstruction(line, in) ||
           (IsAssemblerWord(in.mnemonic) && KindOfWord(in.mnemonic) == WordKind::Nothing);
}

// Walked back line by line, down to the line `from`. A CBLOCK or a
// macro's definition writes nothing where it stands, and a macro's body
// runs where the macro is called: no skip before its definition guards it. The lines of a conditional region may all be
// left out, so an instruction inside one settles nothing, and a skip
// inside one with no instruction after it in its branch may be the last
// instruction written. An IF that `at` stands in is looked through, as
// what follows it is written only with what comes before it, and an ELSE
// leads back to its IF; a WHILE that `at` stands in repeats its lines
// after its own last one, which kvc does not look at.
SkipGuardAt GuardBefore(const std::vector<std::string>& lines, size_t at, size_t from) {
    std::vector<Region> regions;
    bool uncounted = false;  // a line that may write no instruction stands between
    auto instructionAfter = [&regions] {
        return std::any_of(regions.begin(), regions.end(), [](const Region& r) { return r.instructionAfter; });
    };
    while (at > from) {
        const size_t i = --at;
        const WordKind kind = KindOfLine(lines[i]);
        switch (kind) {
        case WordKind::Nothing: break;
        case WordKind::BlockOpen: return {};
        case WordKind::BlockEnd: at = OpeningLine(lines, i, true); break;
        case WordKind::CondEnd: regions.emplace_back(); break;
        case WordKind::CondElse:
            if (regions.empty()) {
                at = OpeningLine(lines, i, false);
                break;
            }
            regions.back().hasElse = true;
            regions.back().elseEndsInInstruction = regions.back().instructionAfter;
            regions.back().instructionAfter = false;
            break;
        case WordKind::CondOpen:
        case WordKind::LoopOpen: {
            if (regions.empty()) {
                uncounted = uncounted || kind == WordKind::LoopOpen;
                break;
            }
            const Region region = regions.back();
            regions.pop_back();
            if (EndsInInstruction(region, kind)) {
                if (regions.empty()) return {};
                regions.back().instructionAfter = true;
            }
            uncounted = uncounted || region.code;
            if (!regions.empty()) regions.back().code = regions.back().code || region.code;
            break;
        }
        case WordKind::Uncounted:
            uncounted = true;
            if (!regions.empty()) regions.back().code = true;
            break;
        case WordKind::Instruction:
            if (regions.empty()) return {};
            regions.back().code = regions.back().instructionAfter = true;
            break;
        case WordKind::Skip:
            if (regions.empty()) return {uncounted ? SkipGuard::Unknown : SkipGuard::Guarded, i};
            if (!instructionAfter()) return {SkipGuard::Unknown};
            regions.back().code = regions.back().instructionAfter = true;
            break;
        }
    }
    return {};
}

bool FollowsSkip(const std::vector<std::string>& lines, size_t at) {
    return GuardBefore(lines, at).guard != SkipGuard::None;
}

bool SkipReadsBankedRam(std::string_view line) {
    return IsSkipLine(line) && ReachesThroughBsr(std::string(line));
}

void NoteProgramSkip() {
    if (!WritesCode() || Driver.InConstBlock || Driver.CodeList.empty()) return;
    const std::string& line = Driver.CodeList.back();
    if (IsSkipLine(line)) NoteSkip(SkipReadsBankedRam(line));
}

bool AfterSkip() {
    return WritesCode() && !Driver.InConstBlock && FollowsSkip(Driver.CodeList, Driver.CodeList.size());
}

bool AfterUncountedSkip() {
    return WritesCode() && !Driver.InConstBlock &&
           GuardBefore(Driver.CodeList, Driver.CodeList.size()).guard == SkipGuard::Unknown;
}

bool WritesCodeFrom(size_t first) {
    const std::vector<std::string>& code = Driver.CodeList;
    return std::any_of(code.begin() + static_cast<std::ptrdiff_t>(std::min(first, code.size())), code.end(),
                       [](const std::string& line) { return KindOfLine(line) != WordKind::Nothing; });
}

std::vector<size_t> InstructionLinesFrom(size_t first) {
    std::vector<size_t> found;
    for (size_t i = first; i < Driver.CodeList.size(); ++i) {
        const WordKind kind = KindOfLine(Driver.CodeList[i]);
        if (kind == WordKind::Instruction || kind == WordKind::Skip || kind == WordKind::Uncounted) found.push_back(i);
    }
    return found;
}

void ReportAfterUncountedSkip(const std::string& what) {
    ReportError(1, what + " would come after a skip and a line that may write no instruction (a macro, #include, "
                          "IF, ELSE, ENDIF, WHILE, ENDW, ORG, RES or FILL), and the skip may guard it; write the "
                          "instruction the skip guards right after the skip");
}
