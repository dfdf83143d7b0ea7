// Calls and returns: a subroutine placed in the statement's own lines (a
// GOTO passes over it), called once or twice by GOSUB, `@ call`, `@ rcall`,
// ASM#CALL, ASM#RCALL or a call line in an ASM block, and left by RETURN,
// ASM#RETURN, ASM#RETLW, `@ return`, `@ retlw` or a return in an ASM block
// that selects a bank of its own first. The subroutine writes a variable
// and adds to a marker; after the calls the caller writes a variable,
// relying on the bank it takes to be selected.
#include "support/random_generator.h"

namespace random_programs {

// `%` stands for the subroutine's label.
const char* const kRandomCallForms[] = {
    "GOSUB %", "@ call %", "@ rcall %", "ASM#CALL %", "ASM#RCALL %", "ASM\n call %\nENDASM", "ASM\n rcall %\nENDASM",
};

// `%` stands for a bank (the block's own movlb).
const char* const kRandomReturnForms[] = {
    "RETURN",    "ASM#RETURN", "ASM#RETLW 7", "@ return", "@ retlw 7", "ASM\n movlb %\n return\nENDASM",
    "ASM\n movlb %\n retlw 0\nENDASM",
};

// The lines of a form, `%` replaced.
std::vector<std::string> CallFormLines(const std::string& form, const std::string& with) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = form.find('\n', start);
        std::string line = form.substr(start, end - start);
        if (const size_t at = line.find('%'); at != std::string::npos) line.replace(at, 1, with);
        lines.push_back(line);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

RandomStatement Generator::Call() {
    const std::string over = NewLabel(), sub = NewLabel();
    const Var& marker = Marker();
    const uint32_t step = 1 + static_cast<uint32_t>(Below(100));
    const Choice inside = Target(), after = Target();
    const uint32_t insideValue = static_cast<uint32_t>(Below(256)), afterValue = static_cast<uint32_t>(Below(256));
    const bool markerLast = Chance(50);
    const ModelOperand m{ModelOperand::Memory, marker.address, 1};
    const std::string count = marker.name + " = " + marker.name + " + " + std::to_string(step);
    const std::string write = inside.text + " = " + std::to_string(insideValue);

    std::vector<std::string> lines = {"GOTO " + over, sub + ":"};
    for (const std::string& line : markerLast ? std::vector{write, count} : std::vector{count, write})
        lines.push_back(line);
    for (const std::string& line : CallFormLines(kRandomReturnForms[Below(std::size(kRandomReturnForms))],
                                                 std::to_string(Below(6))))
        lines.push_back(line);
    lines.push_back(over + ":");
    const int calls = Chance(30) ? 2 : 1;
    for (int c = 0; c < calls; ++c)
        for (const std::string& line : CallFormLines(kRandomCallForms[Below(std::size(kRandomCallForms))], sub))
            lines.push_back(line);
    lines.push_back(after.text + " = " + std::to_string(afterValue));
    return {lines, [=](ModelRam& ram) {
                for (int c = 0; c < calls; ++c) {
                    if (!markerLast) WriteInteger(ram, m, ReadInteger(ram, m) + step);
                    WriteInteger(ram, inside.model, insideValue);
                    if (markerLast) WriteInteger(ram, m, ReadInteger(ram, m) + step);
                }
                WriteInteger(ram, after.model, afterValue);
                return true;
            }};
}

}  // namespace random_programs
