#include "asmout/final_source.h"

#include "asmout/line_tokens.h"
#include "driver/banks.h"
#include "driver/driver_state.h"
#include "driver/messenger.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "platform/application.h"
#include "platform/paths.h"

#include <string>

namespace {

const int32_t kListingStage = 4;  // the progress messages' stage

// Jump when the bit is set / clear, as the two skips: the skip that jumps
// over the next instruction, and the inverted skip that jumps over a branch.
const char* SkipOver(int sense) { return sense ? "    BTFSS " : "    BTFSC "; }
const char* InvertedSkip(int sense) { return sense ? "    BTFSC " : "    BTFSS "; }

// The skip line's operands: the register, the bit and, for an access-bank
// register, the access operand.
std::string SkipOperands(const SizedPlaceholder& p) {
    const std::string bit = "," + std::to_string(p.request.bit);
    if (p.statusBitOne)
        return (Config.ShowLibVar ? std::string("STATUS") : std::to_string(AddressOf("STATUS"))) + bit + ",0";
    return p.request.reg + bit + (IsAccessName(p.request.reg) ? ",0" : "");
}

void ExpandBitJump(TextList& out, const SizedPlaceholder& p) {
    const PlaceholderRequest& r = p.request;
    switch (p.form) {
    case BranchForm::SingleSkip: out.push_back(SkipOver(r.sense) + SkipOperands(p)); break;
    case BranchForm::CondBranch: out.push_back(std::string("    ") + FlagBranch(r.bit, r.sense) + " " + r.label); break;
    case BranchForm::SkipBranch:
        out.push_back(InvertedSkip(r.sense) + SkipOperands(p));
        out.push_back("    BRA " + r.label);
        break;
    default:
        out.push_back(InvertedSkip(r.sense) + SkipOperands(p));
        out.push_back("    GOTO " + r.label);
        break;
    }
}

}  // namespace

void WriteAsmHeader(TextList& out) {
    out.push_back("; Quillmere Structured BASIC Compiler for PIC18");
    out.push_back(std::string("; KVC ") + KvcVersion);
    out.push_back(";");
    out.push_back("; " + PrintableText(ChangeFileExt(Files.BASIC_FILENAME, ".BAS")) + " " + ShortDateText());
    out.push_back(";");
}

void WritePlaceholder(TextList& out, const SizedPlaceholder& p) {
    const PlaceholderRequest& r = p.request;
    switch (r.kind) {
    case RequestKind::SizedCall:
        out.push_back((p.form == BranchForm::Short ? "    RCALL " : "    CALL ") + r.label);
        break;
    case RequestKind::SizedGoto:
        out.push_back((p.form == BranchForm::Short ? "    BRA " : "    GOTO ") + r.label);
        break;
    case RequestKind::BitJump: ExpandBitJump(out, p); break;
    default: out.push_back(std::string("    ") + r.mnemonic + " " + r.label); break;
    }
}

// The lines go straight into the file's text. Each line's program line
// goes into AsmLineOrigins, for the second assembly's errors.
bool WriteFinalAsm(const LineViews& source, const FinalPlan& plan) {
    const size_t count = plan.lineCount;
    IdeMessenger.SetTotal(static_cast<int32_t>(count));
    std::string text;
    size_t size = 0;
    for (size_t i = 0; i < count; ++i) size += source[i].size() + 1;
    text.reserve(size + size / 8);
    std::vector<int32_t> origins;
    origins.reserve(count + 8);
    TextList made;  // the header's or a placeholder's lines
    auto appendMade = [&](int32_t origin) {
        for (const std::string& line : made) {
            text.append(line).push_back('\n');
            origins.push_back(origin);
        }
        made.clear();
    };
    WriteAsmHeader(made);
    appendMade(-1);
    for (size_t i = 0; i < count; ++i) {
        switch (plan.roles[i]) {
        case LineRole::AsmBlockMarker: break;
        case LineRole::Placeholder:
            WritePlaceholder(made, plan.placeholders[plan.placeholderAt[i]]);
            appendMade(plan.programLines[i]);
            break;
        default: {
            const std::string_view line = TrimRightView(source[i]);
            // A marker line is upper-cased on request: only then are the
            // lines searched for the marker.
            if (Config.LmkCase == 1 && IsMarkerLine(line)) text.append(UpperCase(std::string(line)));
            else text.append(line);
            text.push_back('\n');
            origins.push_back(plan.programLines[i]);
            break;
        }
        }
        IdeMessenger.Progress(kListingStage, static_cast<int32_t>(i + 1));
        ProcessMessages();
    }
    text.append("    END\n");
    origins.push_back(-1);
    MakeWritable(Files.ASM_FILENAME);
    if (!SaveTextFile(Files.ASM_FILENAME, text)) return false;
    Driver.AsmLineOrigins = std::move(origins);
    return true;
}
