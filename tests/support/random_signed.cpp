// Signed opcodes: ADD, SUB, MULT, DIV and MOD #SIGNED_<L><R>_<W>, the
// comparisons LESSE, GTRE, LESS and GTR #SIGNED_<L><R> and SIGN#EXTEND, over
// every form and width, the constant on either side, destinations that
// overlap an operand. The model reads each variable as a two's-complement
// number of its width, computes in 64 bits and cuts the result to the
// destination: sums, differences and products wrap, a quotient is
// truncated toward zero and a remainder is that of the magnitudes.
#include "support/random_generator.h"

#include <cstdlib>

namespace random_programs {

// An opcode's operand fields: the widths of the left and right operands,
// 0 for a constant.
struct RandomSignedForm {
    const char* text;
    int left, right;
};
const RandomSignedForm kRandomSignedForms[] = {{"0808", 1, 1}, {"08CV", 1, 0}, {"CV08", 0, 1},
                                               {"1616", 2, 2}, {"16CV", 2, 0}, {"CV16", 0, 2},
                                               {"3232", 4, 4}, {"32CV", 4, 0}, {"CV32", 0, 4}};

// Constants as the front end writes them, in decimal, negative ones with a
// minus sign: each width's edges, the bytes and words that some shape
// treats apart, the powers of two that a division shifts by.
const int64_t kRandomSignedConstants[] = {
    0,    1,    2,    3,    4,      7,      100,    127,         128,    200,     255,     256,   257,
    300,  511,  512,  1000, 32767,  32768,  40000,  65535,       65536,  100000,  16777215, 2147483647,
    -1,   -2,   -3,   -7,   -100,   -127,   -128,   -129,        -255,   -256,    -257,    -1000, -32767,
    -32768, -32769, -65536, -100000, -2147483647 - 1};

const char* const kSignedOps[] = {"ADD", "SUB", "MULT", "DIV", "MOD"};

std::string SignedWidthField(int width) { return width == 1 ? "08" : width == 2 ? "16" : "32"; }

// The width at which a division reads a constant: that of the routine it
// divides with, the operands' width, but a constant dividend over a byte
// divides at the destination's width, and words into a dword at 32 bits.
int SignedDivisionWidth(int left, int right, int dest) {
    const int width = std::max(left, right);
    if (width == 2 && dest == 4 && right != 0) return 4;
    if (width == 1 && left == 0) return dest;
    return width;
}

// A program may lack variables of a width: a statement the model refuses
// is dropped, and the next one drawn.
RandomStatement NoSignedStatement() {
    return {{}, [](ModelRam&) { return false; }};
}

Choice Generator::OfWidth(int width, const Choice* related, bool whole) {
    std::vector<const Choice*> pool, near;
    for (const Choice& c : memory_) {
        if (c.model.kind != ModelOperand::Memory || c.model.isFloat || c.model.width != width) continue;
        if (whole && !c.whole) continue;
        pool.push_back(&c);
        if (related && related->model.kind != ModelOperand::Constant && c.model.First() < related->model.End() &&
            related->model.First() < c.model.End())
            near.push_back(&c);
    }
    if (!near.empty()) return *near[Below(near.size())];
    if (pool.empty()) return {};
    return *pool[Below(pool.size())];
}

Choice Generator::SignedOperand(int width, const Choice* related) {
    if (width != 0) return OfWidth(width, related, false);
    ModelOperand m{ModelOperand::Constant};
    m.number = kRandomSignedConstants[Below(std::size(kRandomSignedConstants))];
    return {std::to_string(m.number), m};
}

// <OP>#SIGNED_<L><R>_<W> L, R, D; D overlaps an operand half the time.
RandomStatement Generator::SignedArithmetic() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int op = static_cast<int>(Below(std::size(kSignedOps)));
        const RandomSignedForm& form = kRandomSignedForms[Below(std::size(kRandomSignedForms))];
        // Addition and multiplication take the constant on the right only.
        if ((op == 0 || op == 2) && form.left == 0) continue;
        const int dest = 1 << Below(3);
        const Choice left = SignedOperand(form.left, nullptr);
        const Choice right = SignedOperand(form.right, Chance(30) ? &left : nullptr);
        const Choice* operand = form.left == 0 || (form.right != 0 && Chance(50)) ? &right : &left;
        const Choice target = OfWidth(dest, Chance(50) ? operand : nullptr, false);
        if (left.text.empty() || right.text.empty() || target.text.empty()) continue;
        const std::string opcode =
            std::string(kSignedOps[op]) + "#SIGNED_" + form.text + "_" + SignedWidthField(dest);
        const bool division = op >= 3;
        const int constantWidth = division ? SignedDivisionWidth(form.left, form.right, dest) : 4;
        auto value = [=](const ModelRam& ram, const Choice& c, int width) {
            return width == 0 ? SignedValue(static_cast<uint32_t>(c.model.number), constantWidth)
                              : SignedValue(ReadInteger(ram, c.model), width);
        };
        return {{opcode + " " + left.text + ", " + right.text + ", " + target.text}, [=](ModelRam& ram) {
                    if (!Known(ram, left.model) || !Known(ram, right.model)) return false;
                    const int64_t a = value(ram, left, form.left), b = value(ram, right, form.right);
                    if (division && b == 0) return false;
                    int64_t r = 0;
                    switch (op) {
                    case 0: r = a + b; break;
                    case 1: r = a - b; break;
                    case 2: r = static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); break;
                    case 3: r = a / b; break;
                    default: r = std::llabs(a) % std::llabs(b); break;
                    }
                    WriteInteger(ram, target.model, static_cast<uint32_t>(r));
                    return true;
                }};
    }
    return NoSignedStatement();
}

// <REL>#SIGNED_<L><R> L, R, label: the code skipped adds to a marker, and
// a write after the label relies on the bank that the code there assumes.
// The constant is read at the variable's width: 256 is 0 in a byte form.
RandomStatement Generator::SignedComparison() {
    static const struct {
        const char* opcode;
        const char* relation;
    } kSignedRelations[] = {{"LESSE", "<="}, {"GTRE", ">="}, {"LESS", "<"}, {"GTR", ">"}};
    for (int attempt = 0; attempt < 20; ++attempt) {
        const auto& rel = kSignedRelations[Below(std::size(kSignedRelations))];
        const RandomSignedForm& form = kRandomSignedForms[Below(std::size(kRandomSignedForms))];
        const int width = std::max(form.left, form.right);
        const Choice left = SignedOperand(form.left, nullptr);
        const Choice right = SignedOperand(form.right, Chance(30) ? &left : nullptr);
        if (left.text.empty() || right.text.empty()) continue;
        const Var& marker = Marker();
        const uint32_t step = 1 + static_cast<uint32_t>(Below(100));
        const std::string label = NewLabel();
        const Choice after = Target();
        const uint32_t written = static_cast<uint32_t>(Below(256));
        const ModelOperand m{ModelOperand::Memory, marker.address, 1};
        const std::string relation = rel.relation;
        auto value = [=](const ModelRam& ram, const Choice& c) {
            return SignedValue(c.model.kind == ModelOperand::Constant ? static_cast<uint32_t>(c.model.number)
                                                                         : ReadInteger(ram, c.model),
                                 width);
        };
        return {{std::string(rel.opcode) + "#SIGNED_" + form.text + " " + left.text + ", " + right.text + ", " + label,
                 marker.name + " = " + marker.name + " + " + std::to_string(step), label + ":",
                 after.text + " = " + std::to_string(written)},
                [=](ModelRam& ram) {
                    if (!Known(ram, left.model) || !Known(ram, right.model)) return false;
                    if (!ModelRelationHolds(relation, value(ram, left), value(ram, right)))
                        WriteInteger(ram, m, ReadInteger(ram, m) + step);
                    WriteInteger(ram, after.model, written);
                    return true;
                }};
    }
    return NoSignedStatement();
}

// SIGN#EXTEND_<from><to> S, D, whole variables, D often over S.
RandomStatement Generator::SignExtension() {
    static const struct {
        const char* text;
        int from, to;
    } kExtensions[] = {{"0816", 1, 2}, {"0832", 1, 4}, {"1632", 2, 4}};
    for (int attempt = 0; attempt < 20; ++attempt) {
        const auto& e = kExtensions[Below(std::size(kExtensions))];
        const Choice source = OfWidth(e.from, nullptr, true);
        const Choice target = OfWidth(e.to, Chance(60) ? &source : nullptr, true);
        if (source.text.empty() || target.text.empty()) continue;
        return {{std::string("SIGN#EXTEND_") + e.text + " " + source.text + ", " + target.text},
                [=](ModelRam& ram) {
                    if (!Known(ram, source.model)) return false;
                    const int64_t v = SignedValue(ReadInteger(ram, source.model), e.from);
                    WriteInteger(ram, target.model, static_cast<uint32_t>(v));
                    return true;
                }};
    }
    return NoSignedStatement();
}

}  // namespace random_programs
