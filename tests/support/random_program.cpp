#include "support/random_program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using Rng = std::mt19937;

struct Var {
    std::string name;
    char type;  // B, W, D or F
    uint32_t address;
};

int WidthOf(char type) { return type == 'B' ? 1 : type == 'W' ? 2 : 4; }

const char* TypeName(char type) {
    switch (type) {
    case 'B': return "BYTE";
    case 'W': return "WORD";
    case 'D': return "DWORD";
    default: return "FLOAT";
    }
}

// An operand or destination as written, with what the model makes of it.
struct Choice {
    std::string text;
    ModelOperand model;
    bool whole = false;  // a whole integer variable
};

// The parts of a WORD or DWORD that kvc reads and writes. HIGHBYTE is the
// top byte: of a DWORD, the same as BYTE3.
struct Part {
    const char* suffix;
    int offset, width;  // an offset of -1: the top byte
    bool ofWord;        // a WORD has it too
};
const Part kParts[] = {{"LOWBYTE", 0, 1, true}, {"HIGHBYTE", -1, 1, true}, {"BYTE1", 1, 1, true},
                       {"BYTE2", 2, 1, false},  {"BYTE3", 3, 1, false},   {"LOWWORD", 0, 2, true},
                       {"HIGHWORD", 2, 2, false}};

// Constants at every width's edges, and negated literals. A negated literal
// is taken in the width of the result, so it only goes where that width
// does not matter to the bits kept: + - * & | ^ and copies (whose low bits
// are the same in every width), and comparisons (which see the number).
const int64_t kConstants[] = {0,     1,     2,     3,      5,          7,          8,          127,
                              128,   255,   256,   1000,   4096,       32767,      32768,      65535,
                              65536, 70000, 100000, 0x12345678, 2147483647, 2147483648, 4294967295};
const int64_t kNegatives[] = {-1, -2, -5, -127, -128, -255, -256, -32768, -65535, -65536, -2147483648};

// Float literals the float format holds exactly, so their text gives the
// value here without a rounding question.
const char* const kFloatLiterals[] = {"0.5", "1.5", "-2.25", "100.0", "1024.5", "-0.75", "3.0", "65536.0"};
const float kFloatStarts[] = {0.0f, 1.0f, -1.5f, 2.5f, 100.25f, -300000.0f, 0.001f, 123456.5f, 65535.0f, 7.0f};

const char* const kRelations[] = {"=", "<>", "<", "<=", ">", ">="};
// Integer operators. / and // get no bit operand (kvc refuses a bit divisor
// in some widths) and no zero divisor (folding and the two division
// routines each give their own value there, a documented limit). Shifts get
// no bit operand either (kvc refuses a bit as the value shifted, and a bit
// count in most widths), and << no bit destination (it is written as a
// cleared bit whatever the count).
const char* const kOperators[] = {"+", "-", "*", "/", "//", "&", "|", "^", "<<", ">>"};

bool TakesNegatives(const std::string& op) {
    return op == "+" || op == "-" || op == "*" || op == "&" || op == "|" || op == "^";
}

class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}
    RandomProgram Make(uint32_t seed, int count);

private:
    size_t Below(size_t n) { return rng_() % n; }
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
    uint32_t Place(int width);
    void Declare(const Var& v);
    void Layout();
    void FirstValues();

    Choice Constant(bool negativeAllowed);
    Choice Memory(const Choice* related, bool bitAllowed);
    Choice Operand(const Choice* target, bool bitAllowed, bool negativeAllowed, bool constantAllowed = true);
    Choice Target();
    Choice FloatOperand(bool literalAllowed);
    Choice FloatSide(bool constantAllowed);
    std::string NewLabel() { return "J" + std::to_string(labels_++); }

    RandomStatement Binary();
    RandomStatement FoldedTwin();
    RandomStatement Unary();
    RandomStatement Copy();
    RandomStatement ThroughWreg();
    RandomStatement If();
    RandomStatement FloatStatement();
    RandomStatement FloatArithmetic();
    RandomStatement Add(RandomStatement s);

    Rng rng_;
    bool bankZero_ = true;
    std::array<bool, kModelRamEnd> used_{};
    std::vector<Var> floats_, markers_;
    std::vector<Choice> memory_;  // integer variables, their parts and some of their bits
    ModelRam ram_{};              // the model's state while the program grows
    RandomProgram program_;
    int labels_ = 0;
};

// An address for a variable: in the access bank, in bank 0 above 0x7F, in
// banks 1 to 5, or across a bank border (the access bank's end included).
uint32_t Generator::Place(int width) {
    static const uint32_t kBorders[] = {0x80, 0x100, 0x200, 0x300, 0x400, 0x500};
    for (;;) {
        uint32_t a;
        switch (Below(4)) {
        case 0:
            a = CaseProgram::kFirstFree + static_cast<uint32_t>(Below(0x80 - CaseProgram::kFirstFree - width + 1));
            break;
        case 1: a = 0x80 + static_cast<uint32_t>(Below(0x80 - width + 1)); break;
        case 2: a = static_cast<uint32_t>(0x100 * (1 + Below(5)) + Below(0x100 - width + 1)); break;
        default:
            if (width == 1) continue;
            a = kBorders[Below(6)] - 1 - static_cast<uint32_t>(Below(width - 1));
        }
        if (!bankZero_ && a < 0x100) continue;
        bool free = true;
        for (int k = 0; k < width; ++k) free &= !used_[a + k];
        if (!free) continue;
        for (int k = 0; k < width; ++k) used_[a + k] = true;
        return a;
    }
}

void Generator::Declare(const Var& v) {
    program_.declarations.Declare(v.name, TypeName(v.type), v.address);
    if (v.type == 'F') return;
    const int width = WidthOf(v.type);
    ModelOperand whole{ModelOperand::Memory, v.address, width};
    memory_.push_back({v.name, whole, true});
    for (const Part& p : kParts)
        if (width == 4 || (width == 2 && p.ofWord))
            memory_.push_back({v.name + "." + p.suffix,
                               {ModelOperand::Memory, v.address + (p.offset < 0 ? width - 1 : p.offset), p.width}});
    for (int k = 0; k < 2; ++k) {
        const int bit = static_cast<int>(Below(8 * width));
        ModelOperand b{ModelOperand::Bit, v.address};
        b.bit = bit;
        memory_.push_back({v.name + "." + std::to_string(bit), b});
    }
}

// Some variables of each type, two marker bytes for the IFs, a DWORD over
// each FLOAT's bytes, and a few variables declared over others' bytes at
// other addresses, so that a destination can overlap an operand anywhere.
void Generator::Layout() {
    // With nothing in bank 0 the compiler keeps relative branch mode 1.
    bankZero_ = !Chance(30);
    static const char kTypes[] = "BBBWWWDDDFF";
    const int count = 8 + static_cast<int>(Below(5));
    std::vector<Var> primary;
    for (int i = 0; i < count; ++i) {
        const char type = kTypes[Below(std::size(kTypes) - 1)];
        primary.push_back({"V" + std::to_string(i), type, Place(WidthOf(type))});
    }
    for (int i = 0; i < 2; ++i) markers_.push_back({"M" + std::to_string(i), 'B', Place(1)});
    for (const Var& v : primary) {
        Declare(v);
        if (v.type == 'F') {
            floats_.push_back(v);
            Declare({v.name + "D", 'D', v.address});
        }
    }
    for (const Var& m : markers_) program_.declarations.Declare(m.name, "BYTE", m.address);
    const uint32_t low = bankZero_ ? CaseProgram::kFirstFree : 0x100;
    for (int i = 0; i < 3; ++i) {
        const Var& over = primary[Below(primary.size())];
        const char type = "BWD"[Below(3)];
        const int width = WidthOf(type);
        const int shift = static_cast<int>(Below(WidthOf(over.type) + width - 1)) - (width - 1);
        const int64_t a = static_cast<int64_t>(over.address) + shift;
        if (a < low || a + width > kModelRamEnd) continue;
        Declare({"A" + std::to_string(i), type, static_cast<uint32_t>(a)});
    }
}

void Generator::FirstValues() {
    for (const Choice& c : std::vector<Choice>(memory_)) {
        // Declared over other variables' bytes, or over a FLOAT's, which
        // get their own first values.
        const bool overFloat = std::any_of(floats_.begin(), floats_.end(),
                                           [&](const Var& f) { return f.address == c.model.address; });
        if (!c.whole || c.text[0] == 'A' || overFloat) continue;
        const uint32_t value = Chance(50) ? static_cast<uint32_t>(kConstants[Below(std::size(kConstants))]) : rng_();
        const uint32_t cut = c.model.width == 4 ? value : value & ((1u << 8 * c.model.width) - 1);
        const ModelOperand target = c.model;
        Add({{c.text + " = " + std::to_string(cut)}, [target, cut](ModelRam& ram) {
                 WriteInteger(ram, target, cut);
                 return true;
             }});
    }
}

Choice Generator::Constant(bool negativeAllowed) {
    ModelOperand m{ModelOperand::Constant};
    if (negativeAllowed && Chance(25)) {
        m.number = kNegatives[Below(std::size(kNegatives))];
        return {std::to_string(m.number), m};
    }
    m.number = kConstants[Below(std::size(kConstants))];
    if (Chance(30)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%llX", static_cast<unsigned long long>(m.number));
        return {hex, m};
    }
    return {std::to_string(m.number), m};
}

// Any variable, part or bit; with `related`, one whose bytes overlap it
// when there is one.
Choice Generator::Memory(const Choice* related, bool bitAllowed) {
    std::vector<const Choice*> pool;
    for (const Choice& c : memory_) {
        if (!bitAllowed && c.model.kind == ModelOperand::Bit) continue;
        if (related && (c.model.End() <= related->model.First() || c.model.First() >= related->model.End())) continue;
        pool.push_back(&c);
    }
    if (pool.empty()) return Memory(nullptr, bitAllowed);
    return *pool[Below(pool.size())];
}

Choice Generator::Operand(const Choice* target, bool bitAllowed, bool negativeAllowed, bool constantAllowed) {
    const size_t kind = Below(10);
    if (constantAllowed && kind < 3) return Constant(negativeAllowed);
    return Memory(target && kind < 6 ? target : nullptr, bitAllowed);
}

Choice Generator::Target() { return Memory(nullptr, true); }

Choice Generator::FloatOperand(bool literalAllowed) {
    if (literalAllowed && Chance(35)) {
        const char* text = kFloatLiterals[Below(std::size(kFloatLiterals))];
        ModelOperand m{ModelOperand::FloatConstant};
        m.floating = FromIeee(std::strtof(text, nullptr));
        return {text, m};
    }
    const Var& f = floats_[Below(floats_.size())];
    return {f.name, {ModelOperand::Memory, f.address, 4, true}};
}

// A constant must fit the destination: kvc refuses one it would cut.
bool FitsDestination(const ModelOperand& destination, const ModelOperand& constant) {
    const int bits = destination.kind == ModelOperand::Bit ? 8 : 8 * destination.width;
    return constant.number >= -(int64_t{1} << (bits - 1)) && constant.number < (int64_t{1} << bits);
}

// An operand beside a FLOAT: a FLOAT variable or literal, or any integer
// operand.
Choice Generator::FloatSide(bool constantAllowed) {
    const size_t kind = Below(100);
    if (kind < 45) return FloatOperand(false);
    if (kind < 60 && constantAllowed) return FloatOperand(true);
    if (kind < 85 || !constantAllowed) return Memory(nullptr, true);
    return Constant(true);
}

bool IsConstant(const ModelOperand& o) {
    return o.kind == ModelOperand::Constant || o.kind == ModelOperand::FloatConstant;
}

// What T = L op R does to RAM.
std::function<bool(ModelRam&)> BinaryEffect(const std::string& op, const ModelOperand& target, const ModelOperand& left,
                                            const ModelOperand& right) {
    const bool flagTest = target.kind == ModelOperand::Bit && op == "&" &&
                          (left.IsSingleBitConstant() || right.IsSingleBitConstant());
    const bool shift = op == "<<" || op == ">>";
    return [=](ModelRam& ram) {
        if (!Known(ram, left) || !Known(ram, right)) return false;
        const uint32_t a = ReadInteger(ram, left);
        uint32_t b = ReadInteger(ram, right);
        if (shift) b = ShiftCountOf(right, b);
        const std::optional<uint32_t> r = ModelIntegerOperation(op, a, b);
        if (!r) return false;
        WriteInteger(ram, target, flagTest ? (a & b) != 0 : *r);
        return true;
    };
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

// IF L rel R THEN label; the code skipped adds to a marker, so that the
// marker's sum shows which way every IF went, and it writes to banked RAM
// after the compare, like the statement after the label.
RandomStatement Generator::If() {
    const std::string relation = kRelations[Below(std::size(kRelations))];
    const Var& marker = markers_[Below(markers_.size())];
    const uint32_t step = 1 + static_cast<uint32_t>(Below(100));
    const std::string label = NewLabel();
    std::string condition;
    std::function<std::optional<bool>(const ModelRam&)> holds;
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
    const ModelOperand m{ModelOperand::Memory, marker.address, 1};
    return {{"IF " + condition + " THEN " + label, marker.name + " = " + marker.name + " + " + std::to_string(step),
             label + ":"},
            [=](ModelRam& ram) {
                const std::optional<bool> jumps = holds(ram);
                if (!jumps) return false;
                if (!*jumps) WriteInteger(ram, m, ReadInteger(ram, m) + step);
                return true;
            }};
}

// Float arithmetic with rounding on (QM_SV7 bit 6, set by the statement),
// integers into floats and floats into integers (those beyond the 32-bit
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
                    const IntOutcome v = ModelToInt(ReadFloat(ram, target.model));
                    if (v.flags & kOverflowBit) return false;
                    WriteInteger(ram, destination.model, v.value);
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
// toward zero. Two integer variables into a FLOAT are added, subtracted
// and multiplied in integers (the difference read as signed 32 bits), then
// converted. Left out: two constants (folded in other precisions), a
// constant beside two integers (a float literal there counts truncated),
// integers into an integer destination (plain integer arithmetic), zero
// divisors and results beyond the integer range.
RandomStatement Generator::FloatArithmetic() {
    static const char kSigns[] = "+-*/";
    const char sign = kSigns[Below(4)];
    const Choice left = FloatSide(true);
    const Choice right = FloatSide(!IsConstant(left.model));
    const bool floatOperand = IsFloatOperand(left.model) || IsFloatOperand(right.model);
    const bool integerRoad = !floatOperand && sign != '/';
    if (!floatOperand && (IsConstant(left.model) || IsConstant(right.model))) return FloatArithmetic();
    Choice target = FloatOperand(false);
    if (floatOperand && left.model.kind != ModelOperand::FloatConstant &&
        right.model.kind != ModelOperand::FloatConstant && Chance(30))
        target = Memory(nullptr, false);
    return {{"QM_SV7 = 64", target.text + " = " + left.text + " " + sign + " " + right.text},
            [=](ModelRam& ram) {
                if (!Known(ram, left.model) || !Known(ram, right.model)) return false;
                Float4 r;
                if (integerRoad) {
                    const uint32_t a = ReadInteger(ram, left.model), b = ReadInteger(ram, right.model);
                    r = ModelFromInt(sign == '-' ? int64_t{static_cast<int32_t>(a - b)} : sign == '+' ? a + b : a * b,
                                     true);
                } else {
                    const Float4 a = AsFloat(ram, left.model), b = AsFloat(ram, right.model);
                    switch (sign) {
                    case '+': r = ModelAdd(a, b, true).value; break;
                    case '-': r = ModelSubtract(a, b, true).value; break;
                    case '*': r = ModelMultiply(a, b, true).value; break;
                    default:
                        if (IsZero(b)) return false;
                        r = ModelDivide(a, b, true).value;
                    }
                }
                if (target.model.isFloat) {
                    WriteFloat(ram, target.model, r);
                    return true;
                }
                const IntOutcome v = ModelToInt(r);
                if (v.flags & kOverflowBit) return false;
                WriteInteger(ram, target.model, v.value);
                return true;
            }};
}

// Keeps a statement when the model covers it from the state reached.
RandomStatement Generator::Add(RandomStatement s) {
    ModelRam trial = ram_;
    if (s.apply(trial)) {
        ram_ = trial;
        program_.statements.push_back(s);
    }
    return s;
}

RandomProgram Generator::Make(uint32_t seed, int count) {
    program_.seed = seed;
    Layout();
    FirstValues();
    for (const Var& f : floats_) {
        const uint32_t value = DwordOf(FromIeee(kFloatStarts[Below(std::size(kFloatStarts))]));
        const ModelOperand target{ModelOperand::Memory, f.address, 4};
        Add({{f.name + "D = " + std::to_string(value)}, [=](ModelRam& ram) {
                 WriteInteger(ram, target, value);
                 return true;
             }});
    }
    const size_t first = program_.statements.size();
    while (program_.statements.size() < first + count) {
        const size_t kind = Below(100);
        if (kind < 36) Add(Binary());
        else if (kind < 40) Add(FoldedTwin());
        else if (kind < 50) Add(Copy());
        else if (kind < 58) Add(Unary());
        else if (kind < 63) Add(ThroughWreg());
        else if (kind < 85) Add(If());
        else if (!floats_.empty()) Add(FloatStatement());
    }
    return program_;
}

}  // namespace

std::vector<size_t> RandomProgram::All() const {
    std::vector<size_t> all(statements.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

CaseProgram RandomProgram::Program(const std::vector<size_t>& kept) const {
    CaseProgram p = declarations;
    for (size_t i : kept)
        for (const std::string& line : statements[i].lines) p.Line(line);
    return p;
}

std::optional<ModelRam> RandomProgram::Expected(const std::vector<size_t>& kept) const {
    ModelRam ram{};
    for (size_t i : kept)
        if (!statements[i].apply(ram)) return std::nullopt;
    return ram;
}

RandomProgram GenerateRandomProgram(uint32_t seed, int count) { return Generator(seed).Make(seed, count); }
