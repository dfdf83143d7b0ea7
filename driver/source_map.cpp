#include "driver/source_map.h"

#include "driver/driver_state.h"
#include "driver/settings.h"

#include <algorithm>

namespace {

// The generated lines end with the end label and the END line.
const char* const kEndLabel = "QM#ASMEND";
const size_t kLinesAfterEndLabel = 1;

}  // namespace

std::vector<int32_t> FirstSourceOrigins(const LineViews& source) {
    std::vector<int32_t> origins(source.size(), -1);
    const std::vector<int32_t>& code = Driver.CodeLineOrigins;
    if (code.size() <= kLinesAfterEndLabel) return origins;
    size_t end = source.size();
    while (end > 0 && TrimRightView(source[end - 1]) != kEndLabel) --end;
    const size_t codeEnd = code.size() - kLinesAfterEndLabel;  // the end label's line, 1-based
    if (end < codeEnd) return origins;
    const size_t first = end - codeEnd;  // the library's lines before the program's
    for (size_t i = 0; i < code.size() && first + i < source.size(); ++i) origins[first + i] = code[i];
    // The CONST block's lines stand in the library.
    if (Driver.ConstListAt && *Driver.ConstListAt + Driver.ConstLineOrigins.size() <= first)
        std::copy(Driver.ConstLineOrigins.begin(), Driver.ConstLineOrigins.end(), origins.begin() + *Driver.ConstListAt);
    return origins;
}

int32_t ProgramLineOfAsmLine(uint32_t asmLine) {
    if (Driver.AsmLineOrigins.empty()) {
        std::string text;
        if (ReadWholeFile(Files.ASM_FILENAME, text)) Driver.AsmLineOrigins = FirstSourceOrigins(SplitLines(text));
    }
    if (asmLine == 0 || asmLine > Driver.AsmLineOrigins.size()) return -1;
    return Driver.AsmLineOrigins[asmLine - 1];
}
