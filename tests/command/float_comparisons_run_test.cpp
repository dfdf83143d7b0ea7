// IF statements with a FLOAT operand run in gpsim: float against float,
// against bytes, words, 32-bit values and bits, and against constants,
// under every relation, on either side. The values: zeros of every form (the
// sign bit set, mantissa bits left behind an exponent of 0), the smallest
// exponent, equal values, neighbours one unit apart, opposite signs,
// exponent 255, and integers that convert exactly, round, or sit at the
// edges of their width. Each case records in one result bit whether its
// jump was taken; the truth is the float model's order of the two values as
// the compiler sees them: an integer variable converted unsigned (rounded
// to 24 bits), an integer constant rounded the same way, a real literal as
// the nearest single to the number written.
// Programs alternate between a placement with variables in the access bank
// and ones in banked RAM (the compare-and-skip code form), with floats
// across bank boundaries, one of them entered with another bank selected;
// banked RAM that the program does not declare must stay untouched. A
// share of the cases runs again with each IF's label right after it.
#include "support/case_program.h"
#include "support/float_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace float_comparisons_run_test {

namespace {

const char* const kRelations[] = {"=", "<>", ">", "<", ">=", "<="};

bool Holds(const std::string& relation, int order) {
    if (relation == "=") return order == 0;
    if (relation == "<>") return order != 0;
    if (relation == ">") return order > 0;
    if (relation == "<") return order < 0;
    if (relation == ">=") return order >= 0;
    return order <= 0;
}

// An operand as the test sees it: a FLOAT variable (F) with its bytes, an
// integer variable (B, W, D) or a bit (T) with its value, or a constant (C)
// as written.
struct Operand {
    char kind;
    Float4 bytes{};
    uint32_t value = 0;
    std::string text;
};

Operand Float(const Float4& bytes) { return {'F', bytes, 0, ""}; }
Operand Float(float value) { return Float(value == 0 ? Float4{} : FromIeee(value)); }
Operand Integer(char kind, uint32_t value) { return {kind, {}, value, ""}; }
Operand Constant(const char* text) { return {'C', {}, 0, text}; }

// The value the comparison sees: 4294967295, written or in a 32-bit
// variable, is 4294967295 rounded to a single, not -1; 16777217 written
// rounds as in a variable, halfway away from zero.
Float4 Seen(const Operand& o) {
    switch (o.kind) {
    case 'F': return o.bytes;
    case 'C':
        if (o.text.find_first_of(".Ee") == std::string::npos) return ModelFromInt(std::strtoll(o.text.c_str(), nullptr, 10), true);
        return FromIeee(std::strtof(o.text.c_str(), nullptr));
    default: return ModelFromInt(o.value, true);
    }
}

std::string Describe(const Operand& o) {
    switch (o.kind) {
    case 'F': return "float " + Hex(o.bytes);
    case 'C': return o.text;
    default: return std::string(1, o.kind) + " " + std::to_string(o.value);
    }
}

struct Case {
    Operand left, right;
};

const Float4 kZero{}, kMinusZero = FromHex("00 80 00 00"), kJunkZero = FromHex("00 12 34 56"),
             kMinusJunkZero = FromHex("00 FF FF FF"), kTiny = FromHex("01 00 00 00"),
             kMinusTiny = FromHex("01 80 00 00"), kTinyAndABit = FromHex("01 00 00 01"),
             kHuge = FromHex("FF 40 00 00"), kMinusHuge = FromHex("FF C0 00 00");

// Every pair of these floats.
std::vector<Case> FloatPairs() {
    const Float4 floats[] = {kZero,
                             kMinusZero,
                             kJunkZero,
                             kMinusJunkZero,
                             kTiny,
                             kMinusTiny,
                             kTinyAndABit,
                             FromIeee(1.0f),
                             FromIeee(-1.0f),
                             FromIeee(std::nextafter(1.0f, 2.0f)),
                             FromIeee(1.5f),
                             FromIeee(-1.5f),
                             FromIeee(1.7e38f),
                             kHuge,
                             kMinusHuge};
    std::vector<Case> cases;
    for (const Float4& l : floats)
        for (const Float4& r : floats) cases.push_back({Float(l), Float(r)});
    return cases;
}

// Each integer kind against floats equal to its values, next to them, of
// the other sign and zeros; both ways round.
std::vector<Case> IntegerPairs() {
    const struct {
        char kind;
        std::vector<uint32_t> values;
        std::vector<Float4> floats;
    } kinds[] = {
        {'B',
         {0, 1, 200, 255},
         {kZero, kMinusZero, kJunkZero, FromIeee(0.5f), FromIeee(1.0f), FromIeee(-1.0f), FromIeee(199.5f),
          FromIeee(200.0f), FromIeee(255.0f), FromIeee(65535.0f)}},
        {'W',
         {0, 255, 65535},
         {kZero, kMinusZero, FromIeee(1.0f), FromIeee(255.0f), FromIeee(65535.0f), FromIeee(65535.5f),
          FromIeee(65536.0f), FromIeee(-1.0f), kHuge}},
        // Unsigned: the extremes, the top bit, and values that round on
        // conversion.
        {'D',
         {0, 200, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0xC0000080, 16777217, 123456789, 3000000000u},
         {kZero, kMinusZero, FromIeee(-1.0f), FromIeee(1.0f), FromIeee(200.0f), FromIeee(16777216.0f),
          FromIeee(16777218.0f), FromIeee(2147483648.0f), FromIeee(-2147483648.0f), FromIeee(123456792.0f),
          FromIeee(3e9f), FromIeee(-3e9f),
          FromIeee(3221225472.0f), FromIeee(3221225728.0f), FromIeee(4294967296.0f),
          FromIeee(std::nextafter(4294967296.0f, 0.0f))}},
        {'T', {0, 1}, {kZero, kMinusZero, kJunkZero, FromIeee(0.5f), FromIeee(1.0f), FromIeee(1.5f), FromIeee(-1.0f)}},
    };
    std::vector<Case> cases;
    for (const auto& k : kinds)
        for (uint32_t v : k.values)
            for (const Float4& f : k.floats) {
                cases.push_back({Integer(k.kind, v), Float(f)});
                cases.push_back({Float(f), Integer(k.kind, v)});
            }
    return cases;
}

// Each constant against floats equal to it, one unit above and below, of
// the other sign, zeros, tiny and huge values; both ways round. Among them
// zero, powers of two and other values of either sign, which the code
// compares by different forms.
std::vector<Case> ConstantPairs() {
    const char* const constants[] = {"0",      "-0.0",    "1.5",    "-1.5", "2.0", "-2",         "0.5",     "1.0E-30",
                                     "-1.0E-30", "1.7E38", "-1.7E38", "100", "-1",  "4294967295", "16777217",
                                     "3000000000", "2147483648", "-2147483648"};
    std::vector<Case> cases;
    for (const char* text : constants) {
        const float k = std::strtof(text, nullptr);
        std::vector<Operand> floats = {Float(kZero),     Float(kMinusZero), Float(kJunkZero), Float(kMinusJunkZero),
                                       Float(kTiny),     Float(kMinusTiny), Float(kHuge),     Float(kMinusHuge),
                                       Float(k),         Float(-k)};
        if (k != 0) {
            floats.push_back(Float(std::nextafter(k, 2 * k)));
            floats.push_back(Float(std::nextafter(k, 0.0f)));
        }
        for (const Operand& f : floats) {
            cases.push_back({f, Constant(text)});
            cases.push_back({Constant(text), f});
        }
    }
    return cases;
}

// Where the variables go, and the results.
struct Layout {
    const char* what;
    std::vector<AddressRange> variables;
    uint32_t results;
    int relativeMode;
    uint32_t entry = 0;  // a byte whose bank every IF starts with (SET_BANK), or 0
};

const Layout kLayouts[] = {
    {"variables in the access bank and across banks 1 and 2", {{0x20, 0x80}, {0x1F2, 0x300}}, 0x80, 0},
    {"variables in bank 0 past the access bank and across banks", {{0x80, 0x100}, {0x1FD, 0x400}}, 0x480, 1},
    {"variables from 0xF0 on, across every bank border up to bank 4, entered in bank 4",
     {{0xF0, 0x480}},
     0x90,
     1,
     0x4C0},
};

// The variables of one program: one per distinct value and kind, placed in
// the layout's ranges in the order first used.
class Pool {
public:
    Pool(CaseProgram& program, const Layout& layout)
        : program_(program), ranges_(layout.variables), declared_(CaseProgram::kRamEnd, false) {
        at_ = ranges_[0].first;
    }

    // A variable other than the pool's.
    void Declare(const std::string& name, uint32_t address) {
        program_.Declare(name, "BYTE", address);
        declared_[address] = true;
    }

    // Per RAM byte: a variable of the program holds it.
    const std::vector<bool>& Declared() const { return declared_; }

    // The operand's text in the IF statement.
    std::string Text(const Operand& o) {
        if (o.kind == 'C') return o.text;
        const std::string key = std::string(1, o.kind) + (o.kind == 'F' ? Hex(o.bytes) : std::to_string(o.value));
        auto found = names_.find(key);
        if (found != names_.end()) return found->second;
        const std::string name = "V" + std::to_string(names_.size());
        switch (o.kind) {
        case 'F': program_.SetFloat(name, Take(4), o.bytes); break;
        case 'B': program_.Set(name, "BYTE", Take(1), o.value); break;
        case 'W': program_.Set(name, "WORD", Take(2), o.value); break;
        case 'D': program_.Set(name, "DWORD", Take(4), o.value); break;
        default: {
            // The bit as given, every other bit of its byte the opposite.
            const int bit = static_cast<int>(names_.size() % 8);
            const uint32_t mask = 1u << bit;
            program_.Set(name, "BYTE", Take(1), o.value ? mask : ~mask & 0xFF);
            return names_[key] = name + "." + std::to_string(bit);
        }
        }
        return names_[key] = name;
    }

private:
    uint32_t Take(uint32_t bytes) {
        while (at_ + bytes > ranges_[range_].second) {
            ++range_;
            if (range_ == ranges_.size()) throw std::runtime_error("the pool does not fit its ranges");
            at_ = ranges_[range_].first;
        }
        const uint32_t address = at_;
        at_ += bytes;
        for (uint32_t k = address; k < at_; ++k) declared_[k] = true;
        return address;
    }

    CaseProgram& program_;
    std::vector<AddressRange> ranges_;
    size_t range_ = 0;
    uint32_t at_;
    std::map<std::string, std::string> names_;
    std::vector<bool> declared_;
};

// Cases per program: the program must fit the 32 KB of program memory and
// its variables the layout's ranges.
const size_t kCasesPerProgram = 300;

struct Family {
    const char* name;
    std::vector<Case> (*cases)();
};

const Family kFamilies[] = {
    {"FloatAndFloat", FloatPairs},
    {"FloatAndInteger", IntegerPairs},
    {"FloatAndConstant", ConstantPairs},
};

class FloatComparisonsRun : public testing::TestWithParam<size_t> {};

using RelationCase = std::pair<std::string, Case>;

std::vector<RelationCase> EveryRelation(const std::vector<Case>& cases) {
    std::vector<RelationCase> all;
    for (const Case& c : cases)
        for (const char* relation : kRelations) all.push_back({relation, c});
    return all;
}

// Runs the cases `first`, `first + step`, ... in one program of the
// layout, failing the test for each wrong result and stray write;
// `failures` counts them. With `labelFollows` each IF's label is its next
// line, which sets the result bit: both ways lead there, so every bit must
// be set, in the default bank whichever way the IF went.
void RunCases(KvcWorkspace& ws, const std::vector<RelationCase>& all, size_t first, size_t step, const Layout& layout,
              size_t& failures, bool labelFollows = false) {
    CaseProgram program;
    Pool pool(program, layout);
    std::vector<const RelationCase*> placed;
    std::string code;
    if (layout.entry) pool.Declare("ENTRY", layout.entry);
    const std::string entry = layout.entry ? "SET_BANK ENTRY\n" : "";
    for (size_t i = first; i < all.size(); i += step) {
        const auto& [relation, c] = all[i];
        const size_t n = placed.size();
        const std::string bit = "RES" + std::to_string(n / 8) + "." + std::to_string(n % 8);
        const std::string label = "CASE" + std::to_string(n);
        const std::string jump =
            entry + "IF " + pool.Text(c.left) + " " + relation + " " + pool.Text(c.right) + " THEN " + label + "\n";
        if (labelFollows) code += jump + label + ":\n" + bit + " = 1\n";
        else code += bit + " = 1\n" + jump + bit + " = 0\n" + label + ":\n";
        placed.push_back(&all[i]);
    }
    for (size_t k = 0; k < (placed.size() + 7) / 8; ++k)
        pool.Declare("RES" + std::to_string(k), layout.results + static_cast<uint32_t>(k));
    program.code += code;
    const std::vector<uint8_t> ram = RunCaseProgram(ws, program);
    ASSERT_FALSE(ram.empty()) << layout.what;
    // A write with the wrong bank selected lands in banked RAM that no
    // variable holds, which is 0 from reset on.
    for (uint32_t address = 0x80; address < CaseProgram::kRamEnd; ++address)
        if (!pool.Declared()[address] && ram[address] != 0 && ++failures <= 40)
            ADD_FAILURE() << "stray write to " << std::hex << address << std::dec << " (" << layout.what << ")";
    for (size_t n = 0; n < placed.size(); ++n) {
        const auto& [relation, c] = *placed[n];
        const bool taken = (ram[layout.results + n / 8] >> (n % 8)) & 1;
        const bool holds = labelFollows || Holds(relation, ModelCompare(Seen(c.left), Seen(c.right)));
        if (taken == holds) continue;
        if (++failures <= 40)
            ADD_FAILURE() << "IF " << Describe(c.left) << " " << relation << " " << Describe(c.right) << ": jump "
                          << (taken ? "taken" : "not taken") << " (" << layout.what << ")";
    }
}

}  // namespace

TEST_P(FloatComparisonsRun, JumpExactlyWhenTheRelationHolds) {
    const std::vector<RelationCase> all = EveryRelation(kFamilies[GetParam()].cases());
    const size_t programs = (all.size() + kCasesPerProgram - 1) / kCasesPerProgram;
    KvcWorkspace ws;
    size_t failures = 0;
    for (size_t p = 0; p < programs; ++p) RunCases(ws, all, p, programs, kLayouts[p % std::size(kLayouts)], failures);
    EXPECT_EQ(failures, 0u);
}

// An IF whose label is its next line, a share of every family in each
// layout.
TEST(FloatComparisonsRun, ALabelRightAfterItsIf) {
    std::vector<RelationCase> all;
    for (const Family& family : kFamilies) {
        const std::vector<RelationCase> more = EveryRelation(family.cases());
        all.insert(all.end(), more.begin(), more.end());
    }
    const size_t step = (all.size() + kCasesPerProgram - 1) / kCasesPerProgram;
    KvcWorkspace ws;
    size_t failures = 0;
    for (size_t n = 0; n < std::size(kLayouts); ++n) RunCases(ws, all, n, step, kLayouts[n], failures, true);
    EXPECT_EQ(failures, 0u);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FloatComparisonsRun, testing::Range<size_t>(0, std::size(kFamilies)),
                         [](const testing::TestParamInfo<size_t>& info) { return kFamilies[info.param].name; });

// A sum that cancels, Z = -X then Z = Z + X, leaves a zero with the sign
// bit set when X is positive; it equals the zero constant and a variable
// holding 0.0, and orders like any zero.
TEST(FloatComparisonsRun, ACancelledDifferenceIsZero) {
    const struct {
        const char* condition;
        bool holds;
    } conditions[] = {{"Z = 0", true},  {"Z <> 0", false}, {"Z = Y", true},  {"Y = Z", true},   {"Z <> Y", false},
                      {"Z >= Y", true}, {"Z <= Y", true},  {"Z > Y", false}, {"Z < Y", false}, {"Z >= 0", true},
                      {"Z > 0", false}, {"0 >= Z", true},  {"Z < X", true},  {"Z > -1", true}};
    CaseProgram program;
    program.Declare("X", "FLOAT", 0x20);
    program.Declare("Y", "FLOAT", 0x24);
    program.Declare("Z", "FLOAT", 0x1FE);
    program.Declare("RES0", "BYTE", 0x80);
    program.Declare("RES1", "BYTE", 0x81);
    program.Line("X = 1.5");
    program.Line("Y = 0.0");
    program.Line("Z = -X");
    program.Line("Z = Z + X");
    for (size_t n = 0; n < std::size(conditions); ++n) {
        const std::string bit = "RES" + std::to_string(n / 8) + "." + std::to_string(n % 8);
        program.Line(bit + " = 1");
        program.Line(std::string("IF ") + conditions[n].condition + " THEN CASE" + std::to_string(n));
        program.Line(bit + " = 0");
        program.Line("CASE" + std::to_string(n) + ":");
    }
    KvcWorkspace ws;
    const std::vector<uint8_t> ram = RunCaseProgram(ws, program);
    ASSERT_FALSE(ram.empty());
    EXPECT_EQ(Hex({ram[0x1FE], ram[0x1FF], ram[0x200], ram[0x201]}), "00 80 00 00") << "Z = -X + X";
    for (size_t n = 0; n < std::size(conditions); ++n)
        EXPECT_EQ(((ram[0x80 + n / 8] >> (n % 8)) & 1) != 0, conditions[n].holds) << "IF " << conditions[n].condition;
}

}  // namespace float_comparisons_run_test
