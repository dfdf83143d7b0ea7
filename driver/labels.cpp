#include "driver/labels.h"

#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/symbols.h"

// The table holds kMaxLabels labels: each one past them is refused.
void AddLabel(const std::string& name) {
    if (Driver.PassNumber != 1) return;
    if (Symbols.LabelCount >= kMaxLabels) {
        ReportError(1, "FATAL ERROR - TOO MANY LABELS: at most " + std::to_string(kMaxLabels));
        return;
    }
    if (!NameFitsSlot(name)) return;
    Symbols.LabelTable.push_back(name);
    ++Symbols.LabelCount;
    Symbols.LabelIndex.insert(name);
}

// Labels are collected in pass 1 only, so no label is known before pass 3.
int32_t FindLabel(int report, const std::string& name) {
    if (name.empty() || Driver.PassNumber < 2) return -1;
    if (Symbols.LabelIndex.count(name)) return 1;
    if (report == 1) ReportError(1, "'" + name + "' not found");
    return -1;
}

void ClearLabels() {
    Symbols.LabelTable.clear();
    Symbols.LabelIndex.clear();
    Symbols.LabelCount = 0;
}
