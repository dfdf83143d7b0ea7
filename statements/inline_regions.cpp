#include "statements/inline_regions.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/inline_lines.h"
#include "asmout/program_skips.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "platform/text_list.h"
#include "statements/statement_state.h"

#include <vector>

namespace {

using Region = StatementState::InlineRegion;
using RegionKind = StatementState::RegionKind;

// The macro a line calls (upper case), empty for a line that calls none.
std::string MacroCalled(const std::string& line) {
    InlineInstruction in;
    if (!ReadInlineInstruction(line, in) || KindOfWord(in.mnemonic) != WordKind::Uncounted) return "";
    return in.mnemonic;
}

// A skip guards one instruction. Before a macro's call it guards the
// macro's first; on a loop's next pass, a skip that ends the body guards
// the body's first. Where kvc wrote code there, that is what it would skip.
void ReportMacroCallAfterSkip(const std::string& macro) {
    ReportError(1, "A skip before this call of " + macro + " would guard the code kvc writes at the top of " + macro +
                       " (a bank select, or a statement's code), not the macro's first instruction: jump over the "
                       "call instead of skipping it");
}

void ReportSkipEndingLoop() {
    ReportError(1, "The skip that ends this WHILE loop's body would guard, on the loop's next pass, the code kvc "
                   "writes at the top of the body (a bank select, or a statement's code), not the body's first "
                   "instruction: end the body with an instruction that is no skip");
}

// The innermost open region of conditional assembly (not one outside the
// macro definition that the lines stand in), or nullptr.
Region* InnermostCondition() {
    std::vector<Region>& regions = Stmt.InlineRegions;
    if (regions.empty() || regions.back().kind == RegionKind::Macro) return nullptr;
    return &regions.back();
}

void OpenRegion(RegionKind kind, const std::string& macro = "") {
    Region region;
    region.kind = kind;
    region.pendingAtOpen = Stmt.ProgramSkipPending;
    region.bankAtOpen = Asm.CurrentBank;
    region.top.firstLine = Driver.CodeList.size();
    region.top.macro = macro;
    Stmt.InlineRegions.push_back(region);
    if (kind != RegionKind::Condition) ForgetBank();
}

// A CBLOCK names RAM and writes nothing; a macro's definition is a body of
// its own, whose first instruction runs after what comes before its call.
void OpenBlock(const std::string& text) {
    InlineInstruction in;
    ReadInlineInstruction(text, in);
    if (in.mnemonic != "MACRO") {
        Stmt.InInlineBlock = 1;
        Stmt.BankBeforeInlineBlock = Asm.CurrentBank;
        ForgetBank();
        return;
    }
    OpenRegion(RegionKind::Macro, UpperCase(text.substr(in.label.at, in.label.size)));
    Stmt.ProgramSkipPending = 0;
}

// After ENDM the text goes on with the bank and the skip from before MACRO.
void CloseMacro() {
    std::vector<Region>& regions = Stmt.InlineRegions;
    while (!regions.empty() && regions.back().kind != RegionKind::Macro) regions.pop_back();
    if (regions.empty()) {  // an ENDM of no definition kvc followed
        Stmt.ProgramSkipPending = 0;
        return;
    }
    const Region macro = regions.back();
    regions.pop_back();
    if (macro.top.kvcCode) Stmt.MacrosWithKvcCodeAtTop.insert(macro.top.macro);
    Stmt.ProgramSkipPending = macro.pendingAtOpen;
    Asm.CurrentBank = macro.bankAtOpen;
}

// ENDW, the line just written: the body may end in a skip, which on the
// next pass guards the body's first instruction.
void CheckLoopEnd(const Region& loop) {
    if (!loop.top.kvcCode || !WritesCode()) return;
    const size_t endw = Driver.CodeList.size() - 1;
    if (GuardBefore(Driver.CodeList, endw, loop.top.firstLine).guard != SkipGuard::None) ReportSkipEndingLoop();
}

}  // namespace

void NoteCodeAtBodyTops(size_t firstLine, bool programLine) {
    if (Stmt.InlineRegions.empty() && Stmt.MacrosWithKvcCodeAtTop.empty()) return;
    const std::vector<size_t> written = InstructionLinesFrom(firstLine);
    if (written.empty()) return;
    const std::string& last = Driver.CodeList[written.back()];
    const std::string macro = MacroCalled(last);
    const bool callsKvcTop = !macro.empty() && Stmt.MacrosWithKvcCodeAtTop.count(macro);
    if (callsKvcTop && WritesCode() && FollowsSkip(Driver.CodeList, written.back())) ReportMacroCallAfterSkip(macro);
    const bool own = programLine && written.size() == 1 && !callsKvcTop;
    std::vector<Region>& regions = Stmt.InlineRegions;
    // A bank select that kvc puts before a skip at the top shifts the
    // skip into the lines counted here: the count stays that of the top.
    for (size_t k = regions.size(); k-- > 0;) {
        StatementState::BodyTop& top = regions[k].top;
        if (regions[k].kind != RegionKind::Condition && !top.started) {
            top.programLines += own;
            top.kvcCode |= written.size() > own;
            if (k + 1 == regions.size() && KindOfLine(last) != WordKind::Skip) top.started = 1;
        }
        // A macro's definition writes nothing where it stands.
        if (regions[k].kind == RegionKind::Macro) break;
    }
}

// Lines that write nothing keep the skip pending, and so do the lines of a
// CBLOCK or a macro's definition up to their end. What follows IF is
// written only with what came before it, as is what follows ELSE; after
// ENDIF (ENDW) the skip is sure only where it is on every way there.
//
// The bank follows the same ways. A branch of conditional assembly starts
// with the bank from before its IF, and after ENDIF the bank is known only
// when both ways (the first branch, and ELSE's or none) leave the same. A
// WHILE's body may run any number of times: it starts with no bank known,
// and after ENDW the bank is the one from before WHILE only when the body
// leaves that one too. A macro's body runs where the macro is called, with
// whatever bank is selected there, and the text after the definition has
// the bank from before it; a macro call and an included file may select any.
void FollowInlineFlow(const std::string& text, size_t firstLine) {
    const WordKind kind = KindOfLine(text);
    if (Stmt.InInlineBlock) {
        if (kind == WordKind::BlockEnd) {
            Stmt.InInlineBlock = 0;
            Asm.CurrentBank = Stmt.BankBeforeInlineBlock;
        }
        return;
    }
    NoteCodeAtBodyTops(firstLine, true);
    uint8_t& pending = Stmt.ProgramSkipPending;
    Region* region = InnermostCondition();
    switch (kind) {
    case WordKind::Nothing: return;
    case WordKind::BlockOpen: OpenBlock(text); return;
    case WordKind::BlockEnd: CloseMacro(); return;
    case WordKind::CondOpen: OpenRegion(RegionKind::Condition); return;
    case WordKind::LoopOpen: OpenRegion(RegionKind::Loop); return;
    case WordKind::CondElse:
        if (!region) {  // its IF stands where kvc does not follow it
            ForgetBank();
            break;
        }
        region->pendingBeforeElse = pending;
        region->bankBeforeElse = Asm.CurrentBank;
        region->hasElse = 1;
        pending = region->pendingAtOpen;
        Asm.CurrentBank = region->bankAtOpen;
        return;
    case WordKind::CondEnd: {
        if (!region) {
            ForgetBank();
            break;
        }
        const Region closed = *region;
        Stmt.InlineRegions.pop_back();
        if (closed.kind == RegionKind::Loop) CheckLoopEnd(closed);
        pending = pending && (closed.hasElse ? closed.pendingBeforeElse : closed.pendingAtOpen);
        JoinBanks(closed.hasElse ? closed.bankBeforeElse : closed.bankAtOpen);
        return;
    }
    case WordKind::Skip: pending = 1; return;
    case WordKind::Uncounted: ForgetBank(); break;
    default: break;
    }
    pending = 0;
}
