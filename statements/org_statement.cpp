#include "statements/org_statement.h"

#include "driver/errors.h"
#include "driver/memory_map.h"
#include "driver/scanner.h"
#include "statements/constant_evaluation.h"

// An ORG may go into any memory the part has, but not onto configuration
// words in the flash: only CONFIG writes those.
void CompileOrg() {
    const uint32_t address = EvaluateConstant();
    --Line.LinePos;  // back onto the character after the operand
    const std::optional<MemoryRegion> region = RegionAt(address);
    if (region && !Placeable(address)) {
        ReportError(1, "ORG on " + RegionText(*region) + ", which CONFIG sets: " + std::to_string(address));
        return;
    }
    if (!region) {
        ReportError(1, "ORG past the end of " + RegionText(RegionBelow(address)) + ": " + std::to_string(address));
        return;
    }
    EmitLine("    ORG " + std::to_string(static_cast<int32_t>(address)));
}
