// Float statements.
#include "support/random_generator.h"

namespace random_programs {

// Float arithmetic with rounding on (QM_SV7 bit 6, set by the statement),
// integers into floats and floats into integers (those beyond the integer
// range are left out: a documented limit), copies and negations.
RandomStatement Generator::FloatStatement() {
    static const char* const kRound = "QM_SV7 = 64";
    const Var& f = floats_[Below(floats_.size())];
    const Choice target{f.name, {ModelOperand::Memory, f.address, 4, true}};
    switch (Below(5)) {
    case 0: {
        const Choice source = Chance(25) ? Constant(true) : Memory(nullptr, true);
        return {{kRound, target.text + " = " + source.text}, [=](ModelRam& ram) {
                    if (!Known(ram, source.model)) return false;
                    WriteFloat(ram, target.model, AsFloat(ram, source.model));
                    return true;
                }};
    }
    case 1: {
        // A bit destination is left out: what a float gives a bit is not
        // settled by the number's rules.
        const Choice destination = Memory(nullptr, false);
        return {{destination.text + " = " + target.text}, [=](ModelRam& ram) {
                    if (!Known(ram, target.model)) return false;
                    const std::optional<uint32_t> v =
                        FloatToInteger(ReadFloat(ram, target.model), destination.model.width);
                    if (!v) return false;
                    WriteInteger(ram, destination.model, *v);
                    return true;
                }};
    }
    case 2: {
        const Choice source = FloatOperand(false);
        const bool negate = Chance(50);
        return {{target.text + " = " + (negate ? "-" : "") + source.text}, [=](ModelRam& ram) {
                    if (!Known(ram, source.model)) return false;
                    const Float4 v = ReadFloat(ram, source.model);
                    WriteFloat(ram, target.model, negate ? Negated(v) : v);
                    return true;
                }};
    }
    default: return FloatArithmetic();
    }
}

// L op R with a FLOAT taking part, as operand or destination: operands
// convert to floats, and an integer destination takes the result truncated
// toward zero. Two integers into a FLOAT, variables or an integer constant
// beside a variable: a sum or a difference is the number itself (every
// variable unsigned, a constant as written), a product the unsigned product
// cut to 32 bits as in a DWORD, negative beside a negative constant. A
// float literal beside an integer computes in floats. Left out:
// two constants (folded in other precisions), integers into an integer
// destination (plain integer arithmetic), zero divisors and results beyond
// the integer range.
RandomStatement Generator::FloatArithmetic() { return RoundedFloatArithmetic(true); }

// The same with rounding off (QM_SV7 bit 6 cleared): every result, and
// every integer of more than 24 bits converted, truncated.
RandomStatement Generator::UnroundedFloat() { return RoundedFloatArithmetic(false); }

RandomStatement Generator::RoundedFloatArithmetic(bool round) {
    const Choice left = FloatSide(true);
    return FloatOperation(left, FloatSide(!IsConstant(left.model)), round);
}

// DWORD values that a sum or a difference carries past 32 bits or past the
// signed 32-bit range with: 2^31 and just above, near 2^32.
const uint32_t kDwordEdges[] = {0x80000000, 0x80000001, 3000000000, 0xFFFFFFFE, 0xFFFFFFFF};

// An integer constant beside an integer operand into a FLOAT, on either
// side: computed as two integer variables are (a float literal there
// counts as the float family's). Some draws first give a DWORD operand a
// value at the edges.
RandomStatement Generator::IntegerConstantIntoFloat() {
    Choice constant = Constant(true);
    Choice variable = Memory(nullptr, true);
    const Choice* dword = Chance(40) ? WholeVariable(4) : nullptr;
    if (dword) variable = *dword;
    const bool constantLeft = Chance(50);
    RandomStatement s =
        FloatOperation(constantLeft ? constant : variable, constantLeft ? variable : constant, Chance(80));
    if (!dword) return s;
    const uint32_t edge = kDwordEdges[Below(std::size(kDwordEdges))];
    const ModelOperand d = dword->model;
    s.lines.insert(s.lines.begin(), dword->text + " = " + std::to_string(edge));
    s.apply = [d, edge, operation = s.apply](ModelRam& ram) {
        WriteInteger(ram, d, edge);
        return operation(ram);
    };
    return s;
}

RandomStatement Generator::FloatOperation(const Choice& left, const Choice& right, bool round) {
    static const char kSigns[] = "+-*/";
    const char sign = kSigns[Below(4)];
    const bool floatOperand = IsFloatOperand(left.model) || IsFloatOperand(right.model);
    const bool integerRoad = !floatOperand && sign != '/';
    const bool negativeProduct = left.model.IsNegativeConstant() || right.model.IsNegativeConstant();
    Choice target = FloatOperand(false);
    if (floatOperand && left.model.kind != ModelOperand::FloatConstant &&
        right.model.kind != ModelOperand::FloatConstant && Chance(30))
        target = Memory(nullptr, false);
    return {{round ? "QM_SV7 = 64" : "QM_SV7 = 0", target.text + " = " + left.text + " " + sign + " " + right.text},
            [=](ModelRam& ram) {
                if (!Known(ram, left.model) || !Known(ram, right.model)) return false;
                Float4 r;
                if (integerRoad && sign == '*') {
                    const uint32_t v = ReadInteger(ram, left.model) * ReadInteger(ram, right.model);
                    r = ModelFromInt(negativeProduct ? int64_t{static_cast<int32_t>(v)} : int64_t{v}, round);
                } else if (integerRoad) {
                    const int64_t a = ComparedNumber(ram, left.model), b = ComparedNumber(ram, right.model);
                    r = ModelFromInt(sign == '+' ? a + b : a - b, round);
                } else {
                    const Float4 a = AsFloat(ram, left.model, round), b = AsFloat(ram, right.model, round);
                    switch (sign) {
                    case '+': r = ModelAdd(a, b, round).value; break;
                    case '-': r = ModelSubtract(a, b, round).value; break;
                    case '*': r = ModelMultiply(a, b, round).value; break;
                    default:
                        if (IsZero(b)) return false;
                        r = ModelDivide(a, b, round).value;
                    }
                }
                if (target.model.isFloat) {
                    WriteFloat(ram, target.model, r);
                    return true;
                }
                const std::optional<uint32_t> v = FloatToInteger(r, target.model.width);
                if (!v) return false;
                WriteInteger(ram, target.model, *v);
                return true;
            }};
}

}  // namespace random_programs
