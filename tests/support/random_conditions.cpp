// IF statements.
#include "support/random_generator.h"

namespace random_programs {

// L rel R, between two operands of any kind (not two constants, which
// compare nothing at run time), and whether it holds.
Generator::Condition Generator::DrawCondition() {
    const std::string relation = kRelations[Below(std::size(kRelations))];
    if (!floats_.empty() && Chance(25)) {
        Choice left = FloatOperand(false), right = FloatSide(true);
        if (Chance(50)) std::swap(left, right);
        return {left.text + " " + relation + " " + right.text,
                [=](const ModelRam& ram) -> std::optional<bool> {
                    if (!Known(ram, left.model) || !Known(ram, right.model)) return std::nullopt;
                    const int order = ModelCompare(AsFloat(ram, left.model), AsFloat(ram, right.model));
                    return ModelRelationHolds(relation, order, 0);
                }};
    }
    const Choice left = Operand(nullptr, true, true);
    const Choice right = Operand(nullptr, true, true, left.model.kind != ModelOperand::Constant);
    return {left.text + " " + relation + " " + right.text, [=](const ModelRam& ram) -> std::optional<bool> {
                if (!Known(ram, left.model) || !Known(ram, right.model)) return std::nullopt;
                return ModelRelationHolds(relation, ComparedNumber(ram, left.model), ComparedNumber(ram, right.model));
            }};
}

// IF L rel R THEN label; the code skipped adds to a marker, so that the
// marker's sum shows which way every IF went, and it writes to banked RAM
// after the compare, like the statement after the label.
RandomStatement Generator::If() {
    const Condition condition = DrawCondition();
    const Var& marker = Marker();
    const uint32_t step = 1 + static_cast<uint32_t>(Below(100));
    const std::string label = NewLabel();
    return {{"IF " + condition.text + " THEN " + label,
             marker.name + " = " + marker.name + " + " + std::to_string(step), label + ":"},
            MarkedIfEffect(condition.holds, marker.address, step)};
}

// IF L rel R THEN label with the label its next line: both ways lead to the
// statement after it, which adds to a marker wherever it lies, and which
// the jump's shortest form (a skip over the instruction before the label)
// must reach with the default bank selected.
RandomStatement Generator::IfLabelFollows() {
    const Condition condition = DrawCondition();
    const Var& marker = Marker();
    const uint32_t step = 1 + static_cast<uint32_t>(Below(100));
    const std::string label = NewLabel();
    return {{"IF " + condition.text + " THEN " + label, label + ":",
             marker.name + " = " + marker.name + " + " + std::to_string(step)},
            // Either way the marker grows, as after an IF that falls through.
            MarkedIfEffect([](const ModelRam&) { return false; }, marker.address, step)};
}

std::function<bool(ModelRam&)> MarkedIfEffect(const RelationModel& holds, uint32_t marker, uint32_t step) {
    const ModelOperand m{ModelOperand::Memory, marker, 1};
    return [=](ModelRam& ram) {
        const std::optional<bool> jumps = holds(ram);
        if (!jumps || !Known(ram, m)) return false;
        if (!*jumps) WriteInteger(ram, m, ReadInteger(ram, m) + step);
        return true;
    };
}

}  // namespace random_programs
