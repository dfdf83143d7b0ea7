// TOGGLE of a bit of a variable: the bit flips, its byte's other bits
// stay. Also a bit of a special register that holds what is written to it
// (named only when the part's header has it), given a value first and
// copied into RAM after.
#include "support/random_generator.h"

namespace random_programs {

RandomStatement Generator::Toggle() {
    static const char* const kPlainRegisters[] = {"PRODL", "PRODH", "TABLAT"};
    const int times = 1 + static_cast<int>(Below(2));
    const int bit = static_cast<int>(Below(8));
    const std::string special = kPlainRegisters[Below(std::size(kPlainRegisters))];
    if (Chance(25) && part_->registers.count(special)) {
        const uint32_t value = static_cast<uint32_t>(Below(256));
        const Choice target = Target();
        std::vector<std::string> lines = {special + " = " + std::to_string(value)};
        for (int k = 0; k < times; ++k) lines.push_back("TOGGLE " + special + "." + std::to_string(bit));
        lines.push_back(target.text + " = " + special);
        const uint32_t result = times % 2 ? value ^ (1u << bit) : value;
        return {lines, [=](ModelRam& ram) {
                    WriteInteger(ram, target.model, result);
                    return true;
                }};
    }
    Choice flipped = Target();
    while (flipped.model.kind != ModelOperand::Bit) flipped = Target();
    std::vector<std::string> lines;
    for (int k = 0; k < times; ++k) lines.push_back("TOGGLE " + flipped.text);
    return {lines, [=](ModelRam& ram) {
                if (times % 2) WriteInteger(ram, flipped.model, ReadInteger(ram, flipped.model) ^ 1);
                return true;
            }};
}

}  // namespace random_programs
