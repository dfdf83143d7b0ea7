// IF statements.
#include "support/random_generator.h"

namespace random_programs {

// IF L rel R THEN label; the code skipped adds to a marker, so that the
// marker's sum shows which way every IF went, and it writes to banked RAM
// after the compare, like the statement after the label.
RandomStatement Generator::If() {
    const std::string relation = kRelations[Below(std::size(kRelations))];
    const Var& marker = markers_[Below(markers_.size())];
    const uint32_t step = 1 + static_cast<uint32_t>(Below(100));
    const std::string label = NewLabel();
    std::string condition;
    RelationModel holds;
    if (!floats_.empty() && Chance(25)) {
        Choice left = FloatOperand(false), right = FloatSide(true);
        if (Chance(50)) std::swap(left, right);
        condition = left.text + " " + relation + " " + right.text;
        holds = [=](const ModelRam& ram) -> std::optional<bool> {
            if (!Known(ram, left.model) || !Known(ram, right.model)) return std::nullopt;
            const int order = ModelCompare(AsFloat(ram, left.model), AsFloat(ram, right.model));
            return ModelRelationHolds(relation, order, 0);
        };
    } else {
        // Two constants are left out: the IF then compares nothing at run time.
        const Choice left = Operand(nullptr, true, true);
        const Choice right = Operand(nullptr, true, true, left.model.kind != ModelOperand::Constant);
        condition = left.text + " " + relation + " " + right.text;
        holds = [=](const ModelRam& ram) -> std::optional<bool> {
            if (!Known(ram, left.model) || !Known(ram, right.model)) return std::nullopt;
            return ModelRelationHolds(relation, ComparedNumber(ram, left.model), ComparedNumber(ram, right.model));
        };
    }
    return {{"IF " + condition + " THEN " + label, marker.name + " = " + marker.name + " + " + std::to_string(step),
             label + ":"},
            MarkedIfEffect(holds, marker.address, step)};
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
