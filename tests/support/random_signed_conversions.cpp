// SIGNEDTOREAL_08/16/32: a byte, word or dword read as a two's complement
// number into a FLOAT; REALTOSIGNED_08/16/32: a FLOAT truncated toward zero
// into a byte, word or dword as a two's complement number. A value beyond
// 32 signed bits is left out (its saturation is a documented limit), and
// so is a 32-bit integer converted with rounding in question: the
// statement sets the rounding bit either way, and the model follows it.
#include "support/random_generator.h"

namespace random_programs {

RandomStatement Generator::SignedConversion() {
    static const int kWidths[] = {1, 2, 4};
    const int width = kWidths[Below(3)];
    const std::string suffix = width == 1 ? "_08" : width == 2 ? "_16" : "_32";
    const Var& f = floats_[Below(floats_.size())];
    const ModelOperand floating{ModelOperand::Memory, f.address, 4, true};
    const bool round = Chance(50);
    const std::string rounding = round ? "QM_SV7 = 64" : "QM_SV7 = 0";
    if (Chance(50)) {
        Choice source = Memory(nullptr, false);
        while (source.model.width != width) source = Memory(nullptr, false);
        return {{rounding, "SIGNEDTOREAL" + suffix + " " + source.text + ", " + f.name}, [=](ModelRam& ram) {
                    if (!Known(ram, source.model)) return false;
                    WriteFloat(ram, floating, ModelFromInt(SignedValue(ReadInteger(ram, source.model), width), round));
                    return true;
                }};
    }
    const Choice* destination = WholeVariable(width);
    if (!destination) return FloatStatement();
    const ModelOperand d = destination->model;
    return {{"REALTOSIGNED" + suffix + " " + f.name + ", " + destination->text}, [=](ModelRam& ram) {
                if (!Known(ram, floating)) return false;
                const IntOutcome v = ModelToInt(ReadFloat(ram, floating));
                if (v.flags & kOverflowBit) return false;
                WriteInteger(ram, d, v.value);
                return true;
            }};
}

}  // namespace random_programs
