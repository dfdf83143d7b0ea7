#include "support/random_generator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace random_programs {

int WidthOf(char type) { return type == 'B' ? 1 : type == 'W' ? 2 : 4; }

const char* TypeName(char type) {
    switch (type) {
    case 'B': return "BYTE";
    case 'W': return "WORD";
    case 'D': return "DWORD";
    default: return "FLOAT";
    }
}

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
const int64_t kConstants[23] = {0,     1,     2,     3,      5,          7,          8,          127,
                              128,   255,   256,   1000,   4096,       32767,      32768,      65535,
                              65536, 70000, 100000, 0x12345678, 2147483647, 2147483648, 4294967295};
const int64_t kNegatives[11] = {-1, -2, -5, -127, -128, -255, -256, -32768, -65535, -65536, -2147483648};

// Float literals the float format holds exactly, so their text gives the
// value here without a rounding question.
const char* const kFloatLiterals[] = {"0.5", "1.5", "-2.25", "100.0", "1024.5", "-0.75", "3.0", "65536.0"};
const float kFloatStarts[] = {0.0f, 1.0f, -1.5f, 2.5f, 100.25f, -300000.0f, 0.001f, 123456.5f, 65535.0f, 7.0f,
                              3000000000.0f, 2147483648.0f};

const char* const kRelations[6] = {"=", "<>", "<", "<=", ">", ">="};
// Integer operators. / and // get no bit operand (kvc refuses a bit divisor
// in some widths) and no zero divisor (folding and the two division
// routines each give their own value there, a documented limit). Shifts get
// no bit operand either (kvc refuses a bit as the value shifted, and a bit
// count in most widths), and << no bit destination (it is written as a
// cleared bit whatever the count).
const char* const kOperators[10] = {"+", "-", "*", "/", "//", "&", "|", "^", "<<", ">>"};



// An address for a variable: in the access bank, in bank 0 above the
// access bank's split, in a higher bank, across a bank border (the split
// included), or at the edges of RAM above a hole, all within the part's
// RAM.
uint32_t Generator::Place(int width) {
    for (;;) {
        const uint32_t a = PlaceOnce(width);
        if (a == 0 || (!accessBank_ && a < part_->accessSplit) || !part_->InRam(a, a + width)) continue;
        bool free = true;
        for (int k = 0; k < width; ++k) free &= !used_[a + k];
        if (!free) continue;
        for (int k = 0; k < width; ++k) used_[a + k] = true;
        return a;
    }
}

// A candidate address, 0 for none.
uint32_t Generator::PlaceOnce(int width) {
    const uint32_t split = part_->accessSplit, end = part_->ramEnd;
    const uint32_t banks = (end + 0xFF) / 0x100;
    const auto within = [&](uint32_t first, uint32_t last) {  // a start in [first, last - width]
        return first + width > last ? 0 : first + static_cast<uint32_t>(Below(last - first - width + 1));
    };
    switch (Below(5)) {
    case 4: {
        // The first or last bytes of a run of RAM above a hole.
        if (part_->ramRuns.size() < 2) return 0;
        const auto [runFirst, runEnd] = part_->ramRuns[1 + Below(part_->ramRuns.size() - 1)];
        return Chance(50) ? within(runFirst, std::min(runFirst + 0x20, runEnd))
                          : within(std::max(runFirst, runEnd - 0x20), runEnd);
    }
    case 0: return within(CaseProgram::kFirstFree, split);
    case 1: return within(split, std::min<uint32_t>(0x100, end));
    case 2: {
        if (banks < 2) return 0;
        const uint32_t bank = 1 + static_cast<uint32_t>(Below(banks - 1));
        return within(0x100 * bank, std::min(0x100 * (bank + 1), end));
    }
    default: {
        if (width == 1) return 0;
        const uint32_t k = static_cast<uint32_t>(Below(banks));
        const uint32_t border = k == 0 ? split : 0x100 * k;
        return border - 1 - static_cast<uint32_t>(Below(width - 1));
    }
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

// V<index>, or at times a name of 61 to 63 characters, so that every type
// meets the longest names and their byte names (a FLOAT's at most 62, so
// that the DWORD over it, its name with a D after it, has at most 63).
std::string Generator::VariableName(int index, char type) {
    const std::string stem = "V" + std::to_string(index);
    if (!Chance(20)) return stem;
    const size_t longest = type == 'F' ? 62 : 63;
    const size_t length = longest - Below(type == 'F' ? 2 : 3);
    return stem + "_" + std::string(length - stem.size() - 1, 'N');
}

// Some variables of each type, two marker bytes for the IFs, a DWORD over
// each FLOAT's bytes, and a few variables declared over others' bytes at
// other addresses, so that a destination can overlap an operand anywhere.
void Generator::Layout() {
    // With nothing in the access bank the compiler keeps relative branch
    // mode 1; bank 0 above it is no hindrance.
    accessBank_ = !Chance(30);
    static const char kTypes[] = "BBBWWWDDDFF";
    const int count = 8 + static_cast<int>(Below(5));
    std::vector<Var> primary;
    for (int i = 0; i < count; ++i) {
        const char type = kTypes[Below(std::size(kTypes) - 1)];
        primary.push_back({VariableName(i, type), type, Place(WidthOf(type))});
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
    const uint32_t low = accessBank_ ? CaseProgram::kFirstFree : part_->accessSplit;
    for (int i = 0; i < 3; ++i) {
        const Var& over = primary[Below(primary.size())];
        const char type = "BWD"[Below(3)];
        const int width = WidthOf(type);
        const int shift = static_cast<int>(Below(WidthOf(over.type) + width - 1)) - (width - 1);
        const int64_t a = static_cast<int64_t>(over.address) + shift;
        if (a < low || !part_->InRam(static_cast<uint32_t>(a), static_cast<uint32_t>(a + width))) continue;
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
             }},
            "first values");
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

// The bytes of the integer variables that share no byte with a FLOAT.
std::vector<SkipByte> Generator::InlineBytes() const {
    std::vector<SkipByte> bytes;
    for (const Choice& c : memory_) {
        if (!c.whole) continue;
        const bool overFloat = std::any_of(floats_.begin(), floats_.end(), [&](const Var& f) {
            return c.model.address < f.address + 4 && f.address < c.model.address + c.model.width;
        });
        if (overFloat) continue;
        for (int k = 0; k < c.model.width; ++k)
            bytes.push_back({c.text + std::string(k, 'H'), c.model.address + k, false,
                             c.model.address + k < part_->accessSplit});
    }
    return bytes;
}

const Choice* Generator::WholeVariable(int width) {
    std::vector<const Choice*> pool;
    for (const Choice& c : memory_)
        if (c.whole && c.model.width == width) pool.push_back(&c);
    return pool.empty() ? nullptr : pool[Below(pool.size())];
}

Choice Generator::ByteOperand() {
    std::vector<const Choice*> whole;
    for (const Choice& c : memory_)
        if (c.whole) whole.push_back(&c);
    const Choice& c = *whole[Below(whole.size())];
    const int k = static_cast<int>(Below(c.model.width));
    return {c.text + std::string(k, 'H'), {ModelOperand::Memory, c.model.address + k, 1}};
}

uint32_t Generator::RamRange(int bytes) {
    const uint32_t end = part_->ramEnd - bytes;
    for (;;) {
        uint32_t a = CaseProgram::kFirstFree + static_cast<uint32_t>(Below(end - CaseProgram::kFirstFree + 1));
        if (Chance(60)) {
            const Choice& c = memory_[Below(memory_.size())];
            if (c.model.kind == ModelOperand::Memory && c.model.address <= end) a = c.model.address;
        }
        if (part_->InRam(a, a + bytes)) return a;
    }
}

std::vector<std::string> Generator::PointAt(int fsr, uint32_t address, std::function<void(ModelRam&)>& effect) {
    effect = [](ModelRam&) {};
    const Choice* holder = fsr == 0 && Chance(50) ? WholeVariable(2) : nullptr;
    if (!holder) return {"LOAD#EA " + std::to_string(fsr) + ", " + std::to_string(address)};
    std::string value = std::to_string(address);
    for (const Choice& c : memory_)
        if (c.whole && c.model.address == address && Chance(70)) value = "VARPTR(" + c.text + ")";
    const ModelOperand p = holder->model;
    effect = [p, address](ModelRam& ram) { WriteInteger(ram, p, address); };
    return {holder->text + " = " + value, "LOAD#ADDR FSR0L, " + holder->text};
}

bool Generator::CoversMarker(const ModelOperand& o) const {
    for (const Var& m : markers_)
        if (o.First() <= m.address && m.address < o.End()) return true;
    return false;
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

// Some programs set configuration bits that leave a simulated run alone, in
// a CONFIG block with several settings to a line, after commas and after
// colons; the test reads them back from the .hex.
void Generator::ConfigBlock() {
    static const char* const kSettings[] = {"PWRT", "LVP", "CP0", "CP1", "CPB", "CPD", "BOREN", "FCMEN", "IESO"};
    if (!Chance(35)) return;
    std::vector<std::string> chosen;
    for (const char* name : kSettings) {
        const char* option = Chance(50) ? "ON" : "OFF";
        const std::optional<ConfigBits> bits = part_->Config(name, option);
        if (!bits || !Chance(60)) continue;
        chosen.push_back(std::string(name) + " = " + option);
        program_.config.push_back(*bits);
    }
    if (chosen.empty()) return;
    std::string block = "CONFIG\n";
    for (size_t i = 0; i < chosen.size();) {
        std::string line = "CONFIG " + chosen[i++];
        while (i < chosen.size() && Chance(60)) line += (Chance(50) ? ", " : " : CONFIG ") + chosen[i++];
        block += line + "\n";
    }
    program_.declarations.config = block + "ENDCONFIG\n";
}

// The families and their shares of the statements drawn, in percent.
struct Family {
    const char* name;
    int share;
    RandomStatement (Generator::*make)();
    bool needsFloats = false;
};
const Family kFamilies[] = {
    {"binary", 36, &Generator::Binary},
    {"folded twin", 4, &Generator::FoldedTwin},
    {"copy", 10, &Generator::Copy},
    {"unary", 8, &Generator::Unary},
    {"wreg", 5, &Generator::ThroughWreg},
    {"if", 22, &Generator::If},
    {"if, label next", 4, &Generator::IfLabelFollows},
    {"float", 15, &Generator::FloatStatement, true},
    {"signed", 8, &Generator::SignedArithmetic},
    {"signed compare", 6, &Generator::SignedComparison},
    {"sign extend", 2, &Generator::SignExtension},
    {"call", 5, &Generator::Call},
    {"literal operation", 6, &Generator::LiteralOperation},
    {"literal if", 6, &Generator::LiteralIf},
    {"skip", 8, &Generator::ProgramSkip},
    {"float unrounded", 4, &Generator::UnroundedFloat, true},
    {"jumps", 4, &Generator::Jumps},
    {"address of label", 2, &Generator::AddressOfLabel},
    {"pointer moves", 6, &Generator::PointerMove},
    {"pointer bits", 4, &Generator::PointerBit},
    {"toggle", 3, &Generator::Toggle},
    {"strings", 5, &Generator::StringStatement},
    {"signed conversions", 4, &Generator::SignedConversion, true},
    {"bit operands", 4, &Generator::BitOperand},
    {"inline banks", 5, &Generator::InlineBank},
    {"counted loop", 3, &Generator::CountedLoop},
    {"inline assembly", 6, &Generator::InlineAssembly},
    {"inline reading", 5, &Generator::InlineReading},
    {"program memory", 6, &Generator::ProgramMemory},
    {"program memory, no CODE_MODEL", 3, &Generator::ProgramMemoryUnswitched},
    {"integer constant into float", 3, &Generator::IntegerConstantIntoFloat, true},
};

// Keeps a statement when the model covers it from the state reached.
void Generator::Add(RandomStatement s, const char* family) {
    ModelRam trial = ram_;
    if (!s.apply(trial)) return;
    for (uint32_t at : program_.handlerBytes) trial.open[at] = true;
    ram_ = trial;
    WriteLineForms(s.lines);
    s.family = family;
    program_.statements.push_back(std::move(s));
}

RandomProgram Generator::Make(uint32_t seed, int count, bool largeAtStart) {
    program_.seed = seed;
    largeAtStart_ = largeAtStart;
    part_ = &ReadPartMemory(RandomPartOf(seed));
    program_.declarations.device = part_->name;
    program_.declarations.ramEnd = part_->ramEnd;
    program_.declarations.companion = part_->Companion();
    program_.declarations.simulatedAs = part_->simulatedAs;
    program_.declarations.relative = Chance(50);
    ConfigBlock();
    Layout();
    PlaceProgramData();
    FirstValues();
    for (const Var& f : floats_) {
        const uint32_t value = DwordOf(FromIeee(kFloatStarts[Below(std::size(kFloatStarts))]));
        const ModelOperand target{ModelOperand::Memory, f.address, 4};
        Add({{f.name + "D = " + std::to_string(value)},
             [=](ModelRam& ram) {
                 WriteInteger(ram, target, value);
                 return true;
             }},
            "first values");
    }
    // Some programs run with Timer 0 interrupting them throughout.
    if (Chance(30)) Add(InterruptHandler(), "interrupt handler");
    int total = 0;
    for (const Family& f : kFamilies) total += f.share;
    const size_t first = program_.statements.size();
    while (program_.statements.size() < first + count) {
        int pick = static_cast<int>(Below(total));
        const Family* f = kFamilies;
        for (; pick >= f->share; ++f) pick -= f->share;
        if (f->needsFloats && floats_.empty()) continue;
        Add((this->*f->make)(), f->name);
    }
    return program_;
}

}  // namespace random_programs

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
    for (size_t i : kept) {
        if (!statements[i].apply(ram)) return std::nullopt;
        for (uint32_t at : handlerBytes) ram.open[at] = true;
    }
    return ram;
}

std::string RandomPartOf(uint32_t seed) {
    const std::vector<std::string>& parts = RandomParts();
    return parts[seed / 2 % parts.size()];
}

RandomProgram GenerateRandomProgram(uint32_t seed, int count, bool largeAtStart) {
    return random_programs::Generator(seed).Make(seed, count, largeAtStart);
}
