// TOGGLE of a bit of a variable: the bit flips, its byte's other bits stay.
#include "support/random_generator.h"

namespace random_programs {

RandomStatement Generator::Toggle() {
    Choice bit = Target();
    while (bit.model.kind != ModelOperand::Bit) bit = Target();
    const int times = 1 + static_cast<int>(Below(2));
    std::vector<std::string> lines;
    for (int k = 0; k < times; ++k) lines.push_back("TOGGLE " + bit.text);
    return {lines, [=](ModelRam& ram) {
                if (times % 2) WriteInteger(ram, bit.model, ReadInteger(ram, bit.model) ^ 1);
                return true;
            }};
}

}  // namespace random_programs
