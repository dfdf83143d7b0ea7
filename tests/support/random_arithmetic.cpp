// Integer statements: operators, folded twins, negations, copies, WREG.
#include "support/random_generator.h"

namespace random_programs {

// A negated literal is taken in the width of the result: only where the
// low bits kept are the same in every width.
static bool TakesNegatives(const std::string& op) {
    return op == "+" || op == "-" || op == "*" || op == "&" || op == "|" || op == "^";
}

// T = L op R, the operands constants (both of them: folded), variables,
// parts or bits, often overlapping the destination.
RandomStatement Generator::Binary() {
    const std::string op = kOperators[Below(std::size(kOperators))];
    const bool shift = op == "<<" || op == ">>";
    const bool noBits = shift || op == "/" || op == "//";
    Choice target = Target();
    while (op == "<<" && target.model.kind == ModelOperand::Bit) target = Target();
    const bool bitTarget = target.model.kind == ModelOperand::Bit;
    // An AND of two constants into a bit: the flag test and bit 0 disagree.
    const bool negatives = TakesNegatives(op) && !(bitTarget && op == "&");
    const Choice left = Operand(&target, !noBits, negatives);
    // Folded: two constants, neither of them negated (kvc refuses that).
    const bool leftConstant = left.model.kind == ModelOperand::Constant;
    const Choice right = Operand(&target, !noBits, negatives && !leftConstant,
                                 !left.model.IsNegativeConstant() && !(bitTarget && op == "&" && leftConstant));
    return {{target.text + " = " + left.text + " " + op + " " + right.text},
            BinaryEffect(op, target.model, left.model, right.model)};
}

// A folded expression beside the same computed at run time: C1 op C2 into
// one destination, V op C2 into another, V a DWORD just given C1.
RandomStatement Generator::FoldedTwin() {
    const std::string op = kOperators[Below(std::size(kOperators))];
    std::vector<const Choice*> dwords;
    for (const Choice& c : memory_)
        if (c.whole && c.model.width == 4) dwords.push_back(&c);
    if (dwords.empty()) return Binary();
    const Choice v = *dwords[Below(dwords.size())];
    const Choice left = Constant(false), right = Constant(false);
    // No bit destinations: << writes them cleared, and & of two constants
    // into a bit is both a flag test and bit 0.
    Choice folded = Target(), computed = Target();
    while (folded.model.kind == ModelOperand::Bit) folded = Target();
    while (computed.model.kind == ModelOperand::Bit) computed = Target();
    const std::function<bool(ModelRam&)> fold = BinaryEffect(op, folded.model, left.model, right.model);
    const std::function<bool(ModelRam&)> compute = BinaryEffect(op, computed.model, v.model, right.model);
    const ModelOperand set = v.model;
    const uint32_t first = static_cast<uint32_t>(left.model.number);
    return {{v.text + " = " + left.text, folded.text + " = " + left.text + " " + op + " " + right.text,
             computed.text + " = " + v.text + " " + op + " " + right.text},
            [=](ModelRam& ram) {
                WriteInteger(ram, set, first);
                return fold(ram) && compute(ram);
            }};
}

// T = -V or T = ~V: the two's complement or complement in the destination's
// width; ~ of a constant too.
RandomStatement Generator::Unary() {
    const bool negate = Chance(50);
    const Choice target = Target();
    Choice operand = !negate && Chance(25) ? Constant(false) : Memory(Chance(40) ? &target : nullptr, false);
    auto usable = [&] {
        return operand.model.kind == ModelOperand::Constant ? FitsDestination(target.model, operand.model)
                                                            : operand.whole;
    };
    while (!usable()) operand = Memory(nullptr, false);
    return {{target.text + " = " + (negate ? "-" : "~") + operand.text}, [=](ModelRam& ram) {
                if (!Known(ram, operand.model)) return false;
                const uint32_t v = ReadInteger(ram, operand.model);
                WriteInteger(ram, target.model, negate ? 0u - v : ~v);
                return true;
            }};
}

RandomStatement Generator::Copy() {
    const Choice target = Target();
    Choice source = Operand(&target, true, true);
    while (source.model.kind == ModelOperand::Constant && !FitsDestination(target.model, source.model))
        source = Operand(&target, true, true);
    return {{target.text + " = " + source.text}, [=](ModelRam& ram) {
                if (!Known(ram, source.model)) return false;
                WriteInteger(ram, target.model, ReadInteger(ram, source.model));
                return true;
            }};
}

// WREG is taken only as the destination and the source of a plain copy:
// an expression that reads WREG beside another operand has no settled
// value, since the code loads W before it reads its operands.
RandomStatement Generator::ThroughWreg() {
    Choice source = Operand(nullptr, false, false);
    while (source.model.kind == ModelOperand::Memory ? source.model.width != 1 : source.model.number > 255)
        source = Operand(nullptr, false, false);
    const Choice target = Target();
    return {{"WREG = " + source.text, target.text + " = WREG"}, [=](ModelRam& ram) {
                if (!Known(ram, source.model)) return false;
                WriteInteger(ram, target.model, ReadInteger(ram, source.model));
                return true;
            }};
}

}  // namespace random_programs
