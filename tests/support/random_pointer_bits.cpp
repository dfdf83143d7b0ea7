// Single bits through a pointer: SET#BIT, SET#BIT_C08, SET#BITCONST and
// SET#BITCONST_C08 write bit 0 of a value (a variable or a constant) into
// the bit that a number or a one-bit mask selects in the byte a WORD
// points at; GET#BIT reads the bit a number selects into a byte (0 or 1),
// GET#BITCONST whether the byte has any bit of a mask set.
#include "support/random_generator.h"

namespace random_programs {

RandomStatement Generator::PointerBit() {
    const Choice* pointer = WholeVariable(2);
    if (!pointer) return Copy();
    const uint32_t at = RamRange(1);
    const ModelOperand p = pointer->model;
    std::vector<std::string> lines = {pointer->text + " = " + std::to_string(at)};
    for (const Choice& c : memory_)
        if (c.whole && c.model.address == at && Chance(50)) lines[0] = pointer->text + " = VARPTR(" + c.text + ")";
    const int bit = static_cast<int>(Below(8));
    const bool byMask = Chance(50);
    const uint32_t mask = 1u << bit;
    // The bit number, given to a byte just before; with a mask, the mask.
    Choice number{std::to_string(mask), {ModelOperand::Constant}};
    if (!byMask) {
        number = ByteOperand();
        // Assigned by a name of that byte alone: a WORD's byte name is the
        // whole WORD in an assignment.
        for (const Choice& c : memory_)
            if (c.model.kind == ModelOperand::Memory && c.model.width == 1 && c.model.address == number.model.address) {
                lines.push_back(c.text + " = " + std::to_string(bit));
                break;
            }
    }
    const ModelOperand n = number.model;
    // What the lines before the opcode leave: the pointer and the number
    // written; nothing when one of them overwrote the other.
    auto prepared = [=](ModelRam& ram) -> std::optional<uint32_t> {
        WriteInteger(ram, p, at);
        if (!byMask) WriteInteger(ram, n, static_cast<uint32_t>(bit));
        if (!Known(ram, p) || ReadInteger(ram, p) != at) return std::nullopt;
        if (!byMask && ReadInteger(ram, n) != static_cast<uint32_t>(bit)) return std::nullopt;
        return at;
    };
    const ModelOperand byte{ModelOperand::Memory, at, 1};
    if (Chance(35)) {  // read the bit
        const Choice result = ByteOperand();
        const uint32_t readMask = byMask && Chance(30) ? 1 + static_cast<uint32_t>(Below(255)) : mask;
        lines.push_back(std::string(byMask ? "GET#BITCONST " : "GET#BIT ") + pointer->text + ", " +
                        (byMask ? std::to_string(readMask) : number.text) + ", " + result.text);
        const ModelOperand r = result.model;
        return {lines, [=](ModelRam& ram) {
                    if (!prepared(ram) || !Known(ram, byte)) return false;
                    WriteInteger(ram, r, (ReadInteger(ram, byte) & readMask) != 0);
                    return true;
                }};
    }
    const bool constantValue = Chance(50);
    Choice value = constantValue ? Choice{"", {ModelOperand::Constant}} : ByteOperand();
    if (constantValue) {
        value.model.number = static_cast<int64_t>(Below(256));
        value.text = std::to_string(value.model.number);
    }
    lines.push_back(std::string(byMask ? "SET#BITCONST" : "SET#BIT") + (constantValue ? "_C08 " : " ") + pointer->text +
                    ", " + number.text + ", " + value.text);
    const ModelOperand v = value.model;
    return {lines, [=](ModelRam& ram) {
                if (!prepared(ram) || !Known(ram, v) || !Known(ram, byte)) return false;
                const uint32_t old = ReadInteger(ram, byte);
                WriteInteger(ram, byte, ReadInteger(ram, v) & 1 ? old | mask : old & ~mask);
                return true;
            }};
}

}  // namespace random_programs
