// Literals as the user writes them: floating-point literals of either sign,
// with and without an exponent (its sign written or not, E or e) in every
// integer operation and on both sides of IF relations, complemented
// constants in relations, and a statement after an IF's jump on its line.
#include "support/random_generator.h"

#include <cmath>
#include <cstdlib>

namespace random_programs {

namespace {

// A decimal literal and its exact value num / den (den a power of ten).
struct WrittenReal {
    std::string text;
    int64_t num = 0;
    int64_t den = 1;

    // The FLOAT nearest to it (halfway to even) truncated toward zero, as
    // an integer operation takes it: 65535.55E+3 is 65535552.
    int64_t Truncated() const { return static_cast<int64_t>(std::trunc(std::strtof(text.c_str(), nullptr))); }
};

int64_t TenToThe(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// a rel (num / den), exactly: an IF compares the numbers written.
bool HoldsAgainstWrittenReal(const std::string& relation, int64_t a, const WrittenReal& r, bool realOnLeft) {
    const __int128 left = realOnLeft ? __int128{r.num} : __int128{a} * r.den;
    const __int128 right = realOnLeft ? __int128{a} * r.den : __int128{r.num};
    return ModelRelationHolds(relation, left, right);
}

// A negative literal is taken in the width of the result (a bit's: 8
// bits); a positive one is the number itself.
uint32_t LiteralInResultWidth(int64_t value, const ModelOperand& target) {
    const int width = target.kind == ModelOperand::Bit ? 1 : target.width;
    const uint32_t pattern = static_cast<uint32_t>(value);
    return value >= 0 || width == 4 ? pattern : pattern & ((1u << 8 * width) - 1);
}

// A complemented constant against a BYTE or a WORD is taken in its width,
// against anything else in 32 bits.
int64_t ComplementInOperandWidth(int64_t k, const ModelOperand& other) {
    const uint32_t pattern = ~static_cast<uint32_t>(k);
    if (other.kind == ModelOperand::Memory && other.width < 4) return pattern & ((1u << 8 * other.width) - 1);
    return pattern;
}

// [-] digits . digits [E|e [+|-] digits], below 2^31 in magnitude.
WrittenReal DrawWrittenReal(std::mt19937& rng) {
    auto below = [&rng](uint32_t n) { return rng() % n; };
    static const uint32_t kWholes[] = {0, 1, 2, 3, 7, 12, 99, 255, 256, 1000, 12263, 65535, 99999};
    WrittenReal r;
    const bool negative = below(2) == 0;
    const int64_t whole = kWholes[below(std::size(kWholes))];
    const int fractionDigits = 1 + static_cast<int>(below(2));
    const int64_t fraction = below(static_cast<uint32_t>(TenToThe(fractionDigits)));
    std::string digits = std::to_string(fraction);
    digits.insert(0, static_cast<size_t>(fractionDigits) - digits.size(), '0');
    r.text = (negative ? "-" : "") + std::to_string(whole) + "." + digits;
    r.num = whole * TenToThe(fractionDigits) + fraction;
    r.den = TenToThe(fractionDigits);
    if (below(2) == 0) {
        // An exponent that keeps the value below 2^31 (whole at most 99999).
        const int exponent = static_cast<int>(below(4));
        const bool down = below(2) == 0;
        const char* sign = down ? "-" : below(2) == 0 ? "+" : "";
        r.text += std::string(below(2) == 0 ? "E" : "e") + (down && exponent == 0 ? "-" : sign) + std::to_string(exponent);
        if (down) r.den *= TenToThe(exponent);
        else r.num *= TenToThe(exponent);
    }
    if (negative) r.num = -r.num;
    return r;
}

}  // namespace

// T = L op R, one operand a floating-point literal, the other an integer
// variable, part or bit: the literal counts as the FLOAT nearest to it
// truncated toward zero, a negative one as the negated integer in the width
// of the result.
RandomStatement Generator::LiteralOperation() {
    const std::string op = kOperators[Below(std::size(kOperators))];
    const bool noBits = op == "<<" || op == ">>" || op == "/" || op == "//";
    Choice target = Target();
    // A bit destination: << writes it cleared, & with one bit set tests it.
    while (target.model.kind == ModelOperand::Bit && (op == "<<" || op == "&")) target = Target();
    const WrittenReal real = DrawWrittenReal(rng_);
    ModelOperand literal{ModelOperand::Constant};
    literal.number = LiteralInResultWidth(real.Truncated(), target.model);
    const Choice variable = Memory(Chance(40) ? &target : nullptr, !noBits);
    const bool literalLeft = Chance(50);
    const ModelOperand& left = literalLeft ? literal : variable.model;
    const ModelOperand& right = literalLeft ? variable.model : literal;
    const std::string text = literalLeft ? real.text + " " + op + " " + variable.text
                                         : variable.text + " " + op + " " + real.text;
    return {{target.text + " = " + text}, BinaryEffect(op, target.model, left, right)};
}

// IF L rel R THEN label : statement — the statement after the jump runs
// when the relation does not hold and adds to a marker. One side is a
// floating-point literal (against an integer, a bit or a FLOAT variable)
// or a complemented constant (against an integer or a bit).
RandomStatement Generator::LiteralIf() {
    const std::string relation = kRelations[Below(std::size(kRelations))];
    const Var& marker = Marker();
    const uint32_t step = 1 + static_cast<uint32_t>(Below(100));
    const std::string label = NewLabel();
    const bool constantLeft = Chance(50);
    std::string constantText, otherText;
    RelationModel holds;
    if (!floats_.empty() && Chance(30)) {
        const WrittenReal real = DrawWrittenReal(rng_);
        const Choice f = FloatOperand(false);
        const Float4 value = FromIeee(std::strtof(real.text.c_str(), nullptr));
        constantText = real.text;
        otherText = f.text;
        holds = [=](const ModelRam& ram) -> std::optional<bool> {
            if (!Known(ram, f.model)) return std::nullopt;
            const Float4 v = ReadFloat(ram, f.model);
            const int order = constantLeft ? ModelCompare(value, v) : ModelCompare(v, value);
            return ModelRelationHolds(relation, order, 0);
        };
    } else if (Chance(70)) {
        const WrittenReal real = DrawWrittenReal(rng_);
        const Choice other = Memory(nullptr, true);
        constantText = real.text;
        otherText = other.text;
        holds = [=](const ModelRam& ram) -> std::optional<bool> {
            if (!Known(ram, other.model)) return std::nullopt;
            return HoldsAgainstWrittenReal(relation, ReadInteger(ram, other.model), real, constantLeft);
        };
    } else {
        const Choice k = Constant(false);
        const Choice other = Memory(nullptr, true);
        const int64_t complemented = ComplementInOperandWidth(k.model.number, other.model);
        constantText = "~" + k.text;
        otherText = other.text;
        holds = [=](const ModelRam& ram) -> std::optional<bool> {
            if (!Known(ram, other.model)) return std::nullopt;
            const int64_t v = ReadInteger(ram, other.model);
            return constantLeft ? ModelRelationHolds(relation, complemented, v)
                                : ModelRelationHolds(relation, v, complemented);
        };
    }
    const std::string condition = constantLeft ? constantText + " " + relation + " " + otherText
                                               : otherText + " " + relation + " " + constantText;
    return {{"IF " + condition + " THEN " + label + " : " + marker.name + " = " + marker.name + " + " +
                 std::to_string(step),
             label + ":"},
            MarkedIfEffect(holds, marker.address, step)};
}

}  // namespace random_programs
