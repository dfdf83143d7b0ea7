#include "statements/device_statement.h"

#include "driver/driver_state.h"
#include "driver/errors.h"

// Not built yet. Pass 1 lets it pass, so that the refusal is reported once,
// in the pass that reports every other statement that is not built yet.
void CompileDevice() {
    if (Driver.PassNumber != 1) ReportError(1, "DEVICE not supported yet");
}
