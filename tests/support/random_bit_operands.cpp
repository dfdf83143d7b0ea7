// Bits as operands of /, // and the shifts, in the forms kvc compiles
// (it refuses the others with "Unsupported DIVIDE", "Unsupported MODULUS"
// or "Unsupported SHIFT"). A bit reads as 0 or 1; a zero divisor is left
// out, as in the binary family.
#include "support/random_generator.h"

namespace random_programs {

namespace {

// Destination, left operand, operator, right operand: B, W, D a variable
// or part of 1, 2 or 4 bytes, b a bit, k a constant.
const char* const kBitOperandForms[] = {
    "BB<<b", "BD//b", "BD/b",  "Bb//D", "Bb/B",  "Bb/D",  "Bb/W",  "Bb/k",  "DB//b", "DB/b", "DB<<b",
    "DD//b", "DD/b",  "DW//b", "DW/b",  "DW<<b", "Db//B", "Db//D", "Db//W", "Db//b", "Db//k", "Db/B",
    "Db/D",  "Db/W",  "Db/b",  "Dk//b", "Dk/b",  "WB<<b", "WD//b", "WD/b",  "Wb//D", "Wb/B",  "Wb/D",
    "Wb/W",  "Wb/k",  "bD//b", "bD/b",  "bb//D", "bb/B",  "bb/D",  "bb/W",  "bb/k",
};

}  // namespace

RandomStatement Generator::BitOperand() {
    const std::string form = kBitOperandForms[Below(std::size(kBitOperandForms))];
    const std::string op = form.substr(2, form.size() - 3);
    bool found = true;
    auto pick = [&](char kind, const Choice* related) {
        if (kind == 'k') {
            Choice c = Constant(false);
            while (c.model.number == 0) c = Constant(false);
            return c;
        }
        const int width = kind == 'B' ? 1 : kind == 'W' ? 2 : 4;
        for (int tries = 0; tries < 500; ++tries) {
            const Choice c = Memory(Chance(40) ? related : nullptr, kind == 'b');
            if (kind == 'b' ? c.model.kind == ModelOperand::Bit
                            : c.model.kind == ModelOperand::Memory && c.model.width == width)
                return c;
        }
        found = false;  // a layout without variables of that width
        return Constant(false);
    };
    const Choice target = pick(form[0], nullptr);
    const Choice left = pick(form[1], &target);
    const Choice right = pick(form.back(), &target);
    if (!found) return Binary();
    return {{target.text + " = " + left.text + " " + op + " " + right.text},
            BinaryEffect(op, target.model, left.model, right.model)};
}

}  // namespace random_programs
