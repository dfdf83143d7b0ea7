#include "statements/org_statement.h"

#include "driver/device.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "statements/constant_evaluation.h"

// Program memory ends at MaxRom; the ID locations, the configuration bytes
// and the EEPROM data lie far above it, where an ORG may also go.
void CompileOrg() {
    const uint32_t address = EvaluateConstant();
    --Line.LinePos;  // back onto the character after the operand
    if (PastProgramMemory(address)) {
        ReportError(1, "ORG past the end of program memory (" + std::to_string(Device.MaxRom) +
                           " bytes): " + std::to_string(address));
        return;
    }
    EmitLine("    ORG " + std::to_string(static_cast<int32_t>(address)));
}
