#include "asmout/final_plan.h"

#include "asmout/placeholder_requests.h"
#include "driver/source_map.h"
#include "platform/text_list.h"

#include <cstdint>
#include <string_view>

namespace {

const char* const kNoEndLabel =
    "The listing does not match the assembly source: the source has no end label QM#ASMEND where the listing "
    "ends";
const char* const kAssembledTwice =
    "A jump or call is assembled more than once here (in an assembler WHILE loop or macro), where it cannot "
    "take one form";
const char* const kNotTheSources =
    "A jump or call is assembled here by an assembler macro or an included file, where kvc cannot size it";
const char* const kNotListed =
    "The assembler's listing does not show the jump or call of this line: it cannot be sized";

const size_t kUnplaced = SIZE_MAX;

// What the listing shows of a placeholder line.
enum Listed : uint8_t { kAtNoAddress = 1, kAssembled = 2 };

// The end label's line of the source: the listing ends with it.
bool FindEnd(const Listing& listing, size_t sourceSize, FinalPlan& plan) {
    const int32_t end = listing.lines.empty() ? -1 : listing.lines.back().sourceLine;
    if (end < 0 || static_cast<size_t>(end) >= sourceSize) {
        plan.errors.push_back({-1, kNoEndLabel});
        return false;
    }
    plan.lineCount = static_cast<size_t>(end) + 1;
    return true;
}

// The roles of the source's lines and the request of each placeholder.
void ReadRequests(const LineViews& source, FinalPlan& plan) {
    plan.roles.assign(plan.lineCount, LineRole::Written);
    plan.placeholderAt.assign(plan.lineCount, -1);
    bool inBlock = false;
    for (size_t i = 0; i < plan.lineCount; ++i) {
        const std::string_view text = TrimRightView(source[i]);
        if (inBlock) {
            inBlock = !IsAsmBlockEnd(text);
            plan.roles[i] = inBlock ? LineRole::InAsmBlock : LineRole::AsmBlockMarker;
            continue;
        }
        if (text.find('#') == std::string_view::npos) continue;
        if (IsAsmBlockStart(text)) {
            plan.roles[i] = LineRole::AsmBlockMarker;
            inBlock = true;
            continue;
        }
        PlaceholderRequest request = ReadPlaceholder(text);
        if (request.kind == RequestKind::None) continue;
        if (!request.readable) {
            plan.errors.push_back({-1, "Invalid bit jump request: " + std::string(TrimView(text))});
            continue;
        }
        plan.roles[i] = LineRole::Placeholder;
        plan.placeholderAt[i] = static_cast<int32_t>(plan.placeholders.size());
        SizedPlaceholder p;
        p.line = kUnplaced;
        p.sourceLine = i;
        p.request = std::move(request);
        plan.placeholders.push_back(std::move(p));
    }
}

// Each placeholder's listing line: the one that lists its source line with
// an address. A listed placeholder that is no placeholder line of the
// source (a macro's expansion, an included file) cannot be written in its
// final form: it is reported at the program line listed last before it.
std::vector<uint8_t> PlaceRequests(const Listing& listing, FinalPlan& plan) {
    std::vector<uint8_t> listed(plan.placeholders.size(), 0);
    int32_t programLine = -1;
    for (size_t j = 0; j < listing.lines.size(); ++j) {
        const ListingLine& line = listing.lines[j];
        if (line.programLine >= 0) programLine = line.programLine;
        const bool ofSource = line.sourceLine >= 0 && static_cast<size_t>(line.sourceLine) < plan.lineCount;
        const int32_t at = ofSource ? plan.placeholderAt[line.sourceLine] : -1;
        if (at >= 0) {
            SizedPlaceholder& p = plan.placeholders[at];
            const uint8_t seen = listed[at];
            listed[at] |= line.hasCode ? kAssembled : kAtNoAddress;
            if (!line.hasCode) continue;
            if (seen & kAssembled) {
                if (p.line != kUnplaced) plan.errors.push_back({plan.programLines[p.sourceLine], kAssembledTwice});
                p.line = kUnplaced;
            } else {
                p.line = j;
            }
            continue;
        }
        if (line.hasCode && !ofSource && ReadPlaceholder(line.SourceView()).kind != RequestKind::None)
            plan.errors.push_back({programLine, kNotTheSources});
    }
    return listed;
}

// Only the placeholders placed at one listing line are sized; one listed
// only at no address was not assembled, and stays as written.
void KeepPlaced(const std::vector<uint8_t>& listed, FinalPlan& plan) {
    std::vector<SizedPlaceholder> placed;
    placed.reserve(plan.placeholders.size());
    for (size_t k = 0; k < plan.placeholders.size(); ++k) {
        SizedPlaceholder& p = plan.placeholders[k];
        if (listed[k] == 0) plan.errors.push_back({plan.programLines[p.sourceLine], kNotListed});
        if (p.line == kUnplaced) {
            plan.roles[p.sourceLine] = LineRole::Written;
            plan.placeholderAt[p.sourceLine] = -1;
            continue;
        }
        plan.placeholderAt[p.sourceLine] = static_cast<int32_t>(placed.size());
        placed.push_back(std::move(p));
    }
    plan.placeholders = std::move(placed);
}

}  // namespace

FinalPlan PlanFinalSource(const Listing& listing, const LineViews& source) {
    FinalPlan plan;
    if (!FindEnd(listing, source.size(), plan)) return plan;
    plan.programLines = FirstSourceOrigins(source);
    ReadRequests(source, plan);
    KeepPlaced(PlaceRequests(listing, plan), plan);
    SizePlaceholders(listing, plan.placeholders);
    return plan;
}
