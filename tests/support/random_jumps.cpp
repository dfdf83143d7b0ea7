// GOTO: forward jumps over code, a jump back into code that jumps on, and
// counted loops closed by a GOTO back.
#include "support/random_generator.h"

namespace random_programs {

RandomStatement Generator::Jumps() {
    const Var& marker = Marker();
    const ModelOperand m{ModelOperand::Memory, marker.address, 1};
    const std::string add = marker.name + " = " + marker.name + " + ";
    const uint32_t step = 1 + static_cast<uint32_t>(Below(60));
    const std::string a = NewLabel(), b = NewLabel(), c = NewLabel();
    switch (Below(3)) {
    case 0:  // forward over an addition that must not run
        return {{"GOTO " + a, add + std::to_string(step), a + ":"}, [](ModelRam&) { return true; }};
    case 1:  // forward, back, then forward past both
        return {{"GOTO " + b, a + ":", add + std::to_string(step), "GOTO " + c, b + ":", add + "1", "GOTO " + a,
                 c + ":"},
                [=](ModelRam& ram) {
                    WriteInteger(ram, m, ReadInteger(ram, m) + step + 1);
                    return true;
                }};
    default: {  // a loop counting a byte down to 0, the test at its top
        const Choice* counter = WholeVariable(1);
        if (!counter) return {{"GOTO " + a, a + ":"}, [](ModelRam&) { return true; }};
        const uint32_t times = static_cast<uint32_t>(Below(5));
        const ModelOperand n = counter->model;
        return {{counter->text + " = " + std::to_string(times), a + ":", "IF " + counter->text + " = 0 THEN " + b,
                 add + std::to_string(step), counter->text + " = " + counter->text + " - 1", "GOTO " + a, b + ":"},
                [=](ModelRam& ram) {
                    WriteInteger(ram, m, ReadInteger(ram, m) + step * times);
                    WriteInteger(ram, n, 0);
                    return true;
                }};
    }
    }
}

}  // namespace random_programs
