// IF statements run in gpsim: every pair of operand kinds (byte, word,
// 32-bit value, bit, constant) under every relation, over value pairs that
// are equal, differ only in the top or only in the low byte, are 0 or the
// width's maximum, and mix widths, and constants beyond every width, of
// either sign. Each case records in one result bit whether its jump was
// taken, and the truth is worked out here: the unsigned comparison of the
// numbers the operands stand for. Both code forms run, with the operands in
// the access bank, in banks of their own and across bank boundaries (a
// word at 0x7F/0x80, a 32-bit value at 0xFE-0x101), and the code after
// every IF writes a result bit in the default bank, so that an IF that
// leaves another bank selected writes it elsewhere: banked RAM that the
// program does not declare must stay untouched. The same cases run again
// with each IF's label right after it, where both ways meet.
#include "support/case_program.h"
#include "support/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace comparisons_run_test {

namespace {

const char* const kRelations[] = {"=", "<>", ">", "<", ">=", "<="};

// B, W, D and T are variables; C a constant.
struct Operand {
    char kind = 'B';
    uint64_t value = 0;        // a variable's value
    std::string text;          // a constant as written
    bool leftVariable = true;  // which of the kind's two variables holds it
    std::string name = "";     // a register instead of those variables
};

struct Case {
    std::string relation;
    Operand left, right;
};

uint64_t MaxOf(char kind);

// The number a constant's text stands for beside an operand of `other`:
// decimal, or hexadecimal after $; a complement (~) is taken in the width
// of a BYTE or WORD beside it, as a user means `IF XB = ~250` (5), else in
// 32 bits.
double ConstantValue(const std::string& text, char other) {
    if (text[0] == '~') {
        const uint64_t width = other == 'B' || other == 'W' ? MaxOf(other) : 0xFFFFFFFF;
        return static_cast<double>(~static_cast<uint64_t>(ConstantValue(text.substr(1), other)) & width);
    }
    if (text[0] == '$') return static_cast<double>(std::strtoull(text.c_str() + 1, nullptr, 16));
    return std::strtod(text.c_str(), nullptr);
}

// The number an operand stands for: a variable's value, unsigned; a
// constant's exact value.
double Seen(const Operand& o, const Operand& other) {
    return o.kind == 'C' ? ConstantValue(o.text, other.kind) : static_cast<double>(o.value);
}

template <typename V>
bool Holds(const std::string& relation, V a, V b) {
    if (relation == "=") return a == b;
    if (relation == "<>") return a != b;
    if (relation == ">") return a > b;
    if (relation == "<") return a < b;
    if (relation == ">=") return a >= b;
    return a <= b;
}

bool Expected(const Case& c) {
    const Operand &l = c.left, &r = c.right;
    // Two constants are compared as single-precision values.
    if (l.kind == 'C' && r.kind == 'C')
        return Holds(c.relation, std::strtof(l.text.c_str(), nullptr), std::strtof(r.text.c_str(), nullptr));
    return Holds(c.relation, Seen(l, r), Seen(r, l));
}

uint64_t MaxOf(char kind) {
    switch (kind) {
    case 'B': return 0xFF;
    case 'W': return 0xFFFF;
    case 'D': return 0xFFFFFFFF;
    default: return 1;
    }
}

int BytesOf(char kind) { return kind == 'W' ? 2 : kind == 'D' ? 4 : 1; }

// Values of each width: 0, the maximum, and values across byte boundaries
// and of either sign bit.
std::vector<uint64_t> ValuesOf(char kind) {
    switch (kind) {
    case 'B': return {0, 1, 0x80, 0xFF};
    case 'W': return {0, 0xFF, 0x100, 0x8000, 0xFFFF};
    case 'D': return {0, 0xFFFF, 0x10000, 0x80000000, 0xFFFFFFFF};
    default: return {0, 1};
    }
}

// Value pairs for a left and a right kind: every pair of their values, and
// pairs that are equal, differ only in the low byte, or only in the top
// byte of the wider side.
std::vector<std::pair<uint64_t, uint64_t>> ValuePairs(char left, char right) {
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (uint64_t lv : ValuesOf(left))
        for (uint64_t rv : ValuesOf(right)) pairs.push_back({lv, rv});
    const int wider = std::max(BytesOf(left), BytesOf(right));
    const uint64_t p = 0x12345678 & MaxOf(BytesOf(left) < BytesOf(right) ? left : right);
    const uint64_t top = uint64_t{1} << (8 * wider - 4);  // a bit of the top byte only
    for (const auto& [lv, rv] : std::initializer_list<std::pair<uint64_t, uint64_t>>{
             {p, p}, {p, p ^ 1}, {p ^ 1, p}, {p, p ^ top}, {p ^ top, p}})
        if (lv <= MaxOf(left) && rv <= MaxOf(right)) pairs.push_back({lv, rv});
    return pairs;
}

// Constants that reach every case of the constant rows, and constants
// beyond the variable's range: from 2^31 on (whose 32-bit pattern would
// read as negative), negative and fractional.
std::vector<std::string> ConstantsFor(char kind) {
    std::vector<std::string> texts;
    switch (kind) {
    case 'B':
        texts = {"0", "1", "2", "100", "127", "128", "254", "255", "256", "300", "-1", "1.5", "254.5", "0.5", "-0.5"};
        break;
    case 'W':
        texts = {"0",     "1",     "2",     "100",   "253",   "254",   "255",   "256",   "257",   "4608",
                 "4609",  "4863",  "4660",  "65280", "65298", "65279", "65534", "65535", "65536", "70000",
                 "-1",    "2.5",   "255.5"};
        break;
    case 'D': {
        texts = {"0", "1", "2", "100", "254", "255", "256", "257", "-1", "-5", "2.5", "0.0", "$FFFFFFFF"};
        for (uint32_t k : {0xFF00u, 0x12FFu, 0x1234u, 0xFFFEu, 0xFFFFu, 0x10000u, 0x10001u, 0x12FFFFu, 0x1234FFu,
                           0x123456u, 0xFFFFFEu, 0xFFFFFFu, 0x1000000u, 0x12FFFFFFu, 0x1234FFFFu, 0x123456FFu,
                           0x12345678u, 0xFE0000FFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu})
            texts.push_back(std::to_string(k));
        break;
    }
    default: texts = {"0", "1", "2", "-1", "0.5"};
    }
    for (const char* more : {"2147483648", "3000000000", "4294967295", "-2147483648", "-65536", "~250", "~0", "~$FF00",
                             "~$FFFFFFFF"})
        if (std::find(texts.begin(), texts.end(), more) == texts.end()) texts.push_back(more);
    return texts;
}

// Variable values next to a constant: the constant, its neighbours and the
// constant with its top byte changed; 0 and the maximum for a constant
// beyond the range.
std::vector<uint64_t> ValuesAround(const std::string& text, char kind) {
    const uint64_t max = MaxOf(kind);
    const double v = std::floor(ConstantValue(text, kind));
    std::vector<uint64_t> values;
    if (v < 0 || v > static_cast<double>(max)) {
        values = {0, max};
    } else {
        const uint64_t k = static_cast<uint64_t>(v);
        const uint64_t topBit = uint64_t{1} << (8 * BytesOf(kind) - 1);
        for (uint64_t candidate : {k - 1, k, k + 1, k ^ topBit})
            if (candidate <= max) values.push_back(candidate);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Variables set before a group of cases.
struct Assignment {
    char kind;
    bool left;
    uint64_t value;
    std::string name = "";  // a register instead of the kind's variable
};

struct Group {
    std::vector<Assignment> assignments;
    std::vector<Case> cases;
};

// Where the operands and the result bits lie, and the code form that
// placement gives: a variable in the access bank clears the relative mode.
struct Layout {
    const char* what;
    uint32_t left[4];   // byte, word, 32-bit, bit holder
    uint32_t right[4];
    uint32_t results;
    int relativeMode;
    // A byte whose bank every IF starts with (SET_BANK), or 0: the default
    // bank.
    uint32_t entry = 0;
};

// Results in the default bank (bank 0 outside the access bank) let the
// code after a comparison leave the default bank selected, so that a jump
// that arrives with another bank shows; so does an IF entered with another
// bank selected, when the last byte it reads lies in the default bank.
const Layout kLayouts[] = {
    {"left in the access bank, right across banks", {0x20, 0x21, 0x23, 0x27}, {0x180, 0x1FF, 0x2FE, 0x250}, 0x80, 0},
    {"left across banks, right in the access bank", {0x1A0, 0x2FF, 0x1FE, 0x260}, {0x20, 0x21, 0x23, 0x27}, 0x80, 0},
    {"both in bank 2, results in the access bank", {0x210, 0x211, 0x213, 0x217}, {0x220, 0x221, 0x223, 0x227}, 0x40, 0},
    {"all in bank 0", {0x80, 0x81, 0x83, 0x87}, {0x90, 0x91, 0x93, 0x97}, 0xA0, 1},
    {"left in bank 1, right across banks", {0x1A0, 0x1FF, 0x2FE, 0x1B0}, {0x280, 0x2A0, 0x3FE, 0x290}, 0x80, 1},
    {"left across banks, right in bank 1, results in bank 4",
     {0x2A0, 0x2FF, 0x3FE, 0x2B0},
     {0x180, 0x181, 0x183, 0x187},
     0x480,
     1},
    {"a word at 0x7F/0x80 and a 32-bit value at 0xFE-0x101 on the left, entered in bank 1",
     {0x20, 0x7F, 0xFE, 0x102},
     {0x1A0, 0x1FF, 0x84, 0x88},
     0x90,
     0,
     0x1C0},
    {"a word at 0x7F/0x80 and a 32-bit value at 0xFE-0x101 on the right, entered in bank 2",
     {0x1A0, 0x1FF, 0x84, 0x88},
     {0x20, 0x7F, 0xFE, 0x102},
     0x90,
     0,
     0x2C0},
    {"left in bank 0 and across banks 0/1 and 1/2, right across banks 2/3, entered in bank 1",
     {0x84, 0x1FF, 0xFE, 0x85},
     {0x102, 0x86, 0x2FE, 0x103},
     0x90,
     1,
     0x1C0},
    {"left across banks 2/3, right in bank 0 and across banks 0/1 and 1/2, entered in bank 3",
     {0x102, 0x86, 0x2FE, 0x103},
     {0x84, 0x1FF, 0xFE, 0x85},
     0x90,
     1,
     0x3C0},
};

// The bit numbers of the bit operands, varied from group to group so that
// two bits share a number now and then.
const uint8_t kLeftBits[] = {0, 5, 7};
const uint8_t kRightBits[] = {5, 2};

std::string VariableName(char kind, bool left) { return std::string("V") + kind + (left ? "L" : "R"); }
int KindIndex(char kind) { return kind == 'B' ? 0 : kind == 'W' ? 1 : kind == 'D' ? 2 : 3; }

std::string OperandText(const Operand& o, size_t group) {
    const bool left = o.leftVariable;
    if (o.kind == 'C') return o.text;
    if (!o.name.empty()) return o.name;
    if (o.kind != 'T') return VariableName(o.kind, left);
    const uint8_t bit = left ? kLeftBits[group % 3] : kRightBits[group % 2];
    return VariableName('T', left) + "." + std::to_string(bit);
}

// A bit operand's holder: the bit as given, every other bit the opposite.
uint64_t BitHolder(uint64_t value, bool left, size_t group) {
    const uint8_t mask = static_cast<uint8_t>(1u << (left ? kLeftBits[group % 3] : kRightBits[group % 2]));
    return value ? mask : static_cast<uint8_t>(~mask);
}

struct Program {
    std::string text;
    std::vector<std::string> described;  // per case
    std::vector<bool> expected;
    size_t resultBytes = 0;
    std::vector<bool> declared;  // per RAM byte: a variable of the program holds it
};

void Declare(Program& p, std::string& adf, const std::string& name, const char* type, uint32_t address) {
    adf += name + ", " + std::to_string(address) + ", " + type + "\n";
    const int bytes = std::string(type) == "WORD" ? 2 : std::string(type) == "DWORD" ? 4 : 1;
    for (int k = 0; k < bytes; ++k) p.declared[address + k] = true;
}

// The groups `first`, `first + step`, ... of a family, so that every
// program, and so every layout, sees constants and values of all kinds.
// With `labelFollows` each IF's label is its next line, which sets the
// result bit: both ways lead there, so every bit must be set, in the
// default bank whichever way the IF went.
Program BuildProgram(const std::vector<Group>& groups, size_t first, size_t step, const Layout& layout,
                     bool labelFollows = false) {
    Program p;
    p.declared.assign(CaseProgram::kRamEnd, false);
    // The program starts by clearing every variable. (The code then runs
    // past the interrupt vector at 0x18 with no jump there, which the bank
    // checker would take for a vector, since the program has no handler.)
    std::string adf = "ADF\n", code = "START:\n";
    for (char kind : {'B', 'W', 'D', 'T'})
        for (bool left : {true, false}) {
            const char* type = kind == 'W' ? "WORD" : kind == 'D' ? "DWORD" : "BYTE";
            Declare(p, adf, VariableName(kind, left), type, (left ? layout.left : layout.right)[KindIndex(kind)]);
            code += VariableName(kind, left) + " = 0\n";
        }
    const std::string entry = layout.entry ? "SET_BANK ENTRY\n" : "";
    if (layout.entry) Declare(p, adf, "ENTRY", "BYTE", layout.entry);
    size_t caseIndex = 0;
    for (size_t g = first; g < groups.size(); g += step) {
        const Group& group = groups[g];
        std::string values;
        for (const Assignment& a : group.assignments) {
            const uint64_t value = a.kind == 'T' ? BitHolder(a.value, a.left, g) : a.value;
            const std::string name = a.name.empty() ? VariableName(a.kind, a.left) : a.name;
            code += name + " = " + std::to_string(value) + "\n";
            values += " " + name + "=" + std::to_string(a.value);
        }
        for (const Case& c : group.cases) {
            const std::string bit = "RES" + std::to_string(caseIndex / 8) + "." + std::to_string(caseIndex % 8);
            const std::string label = "CASE" + std::to_string(caseIndex);
            const std::string condition =
                OperandText(c.left, g) + " " + c.relation + " " + OperandText(c.right, g);
            const std::string jump = entry + "IF " + condition + " THEN " + label + "\n";
            if (labelFollows) code += jump + label + ":\n" + bit + " = 1\n";
            else code += bit + " = 1\n" + jump + bit + " = 0\n" + label + ":\n";
            p.described.push_back("IF " + condition + " with" + values);
            p.expected.push_back(labelFollows || Expected(c));
            ++caseIndex;
        }
    }
    p.resultBytes = (caseIndex + 7) / 8;
    for (size_t k = 0; k < p.resultBytes; ++k)
        Declare(p, adf, "RES" + std::to_string(k), "BYTE", layout.results + static_cast<uint32_t>(k));
    p.text = "DEVICE 18F4520\n" + adf + "EADF\n" + code + "DONE:\nRETURN\n";
    return p;
}

// Every relation between two operands, the left one (or a constant) first.
void AddRelations(Group& group, const Operand& left, const Operand& right) {
    for (const char* relation : kRelations) group.cases.push_back({relation, left, right});
}

std::vector<Group> VariablePairs(char leftKind) {
    std::vector<Group> groups;
    for (char rightKind : {'B', 'W', 'D', 'T'})
        for (const auto& [lv, rv] : ValuePairs(leftKind, rightKind)) {
            Group g;
            g.assignments = {{leftKind, true, lv}, {rightKind, false, rv}};
            AddRelations(g, {leftKind, lv, "", true}, {rightKind, rv, "", false});
            groups.push_back(g);
        }
    return groups;
}

std::vector<Group> ConstantPairs(char kind) {
    std::vector<Group> groups;
    for (const std::string& text : ConstantsFor(kind))
        for (uint64_t v : ValuesAround(text, kind)) {
            Group g;
            g.assignments = {{kind, true, v}};
            const Operand variable{kind, v, ""}, constant{'C', 0, text};
            AddRelations(g, variable, constant);
            AddRelations(g, constant, variable);
            groups.push_back(g);
        }
    return groups;
}

// W itself, and a bit of W, against constants and variables: one case per
// group, since a comparison may change W.
std::vector<Group> WregPairs() {
    std::vector<Group> groups;
    auto add = [&groups](const std::string& relation, uint64_t w, const Operand& left, const Operand& right) {
        Group g;
        for (const Operand& o : {left, right})
            if (o.kind != 'C' && o.name.empty()) g.assignments.push_back({o.kind, o.leftVariable, o.value});
        g.assignments.push_back({'B', true, w, "WREG"});  // last: the others pass through W
        g.cases.push_back({relation, left, right});
        groups.push_back(g);
    };
    for (const char* relation : kRelations)
        for (uint64_t w : {0, 1, 5, 254, 255}) {
            const Operand wreg{'B', w, "", true, "WREG"};
            for (const char* text : {"0", "1", "5", "255"}) {
                add(relation, w, wreg, {'C', 0, text});
                add(relation, w, {'C', 0, text}, wreg);
            }
            for (uint64_t v : {0, 5, 255}) {
                add(relation, w, wreg, {'B', v, "", false});
                add(relation, w, {'W', v * 0x101, "", false}, wreg);
            }
            // Bit 2 of W against a bit and a byte.
            const Operand bit{'T', (w >> 2) & 1, "", true, "WREG.2"};
            add(relation, w, bit, {'T', w & 1, "", false});
            add(relation, w, {'B', w & 3, "", false}, bit);
        }
    return groups;
}

std::vector<Group> ConstantConstantPairs() {
    const std::pair<const char*, const char*> pairs[] = {{"1.5", "1.50"}, {"0.1", "0.10000001"}, {"2", "1.5"},
                                                         {"-1", "0"},     {"300", "300"},         {"0", "0.0"},
                                                         {"-2.5", "-2.25"}};
    std::vector<Group> groups(1);
    for (const auto& [a, b] : pairs) AddRelations(groups[0], {'C', 0, a}, {'C', 0, b});
    return groups;
}

struct Family {
    const char* name;
    std::vector<Group> (*groups)();
    bool skipForms;  // some of its codes have a compare-and-skip form
};

const Family kFamilies[] = {
    {"ByteLeft", [] { return VariablePairs('B'); }, true},
    {"WordLeft", [] { return VariablePairs('W'); }, true},
    {"DwordLeft", [] { return VariablePairs('D'); }, true},
    {"BitLeft", [] { return VariablePairs('T'); }, false},
    {"ByteConstant", [] { return ConstantPairs('B'); }, true},
    {"WordConstant", [] { return ConstantPairs('W'); }, true},
    {"DwordConstant", [] { return ConstantPairs('D'); }, true},
    {"BitConstant", [] { return ConstantPairs('T'); }, false},
    {"Wreg", WregPairs, true},
    {"TwoConstants", ConstantConstantPairs, false},
};

// Cases per program: the program must fit the 32 KB of program memory.
const size_t kCasesPerProgram = 300;

// A compare-and-skip instruction on a variable (W has such forms in both).
bool HasSkipForms(const std::vector<std::string>& source) {
    for (const std::string& line : source)
        for (const char* skip : {"cpfseq", "cpfsgt", "cpfslt", "tstfsz", "decfsz", "incfsz", "infsnz"})
            if (line.find(skip) != std::string::npos && line.find("WREG") == std::string::npos) return true;
    return false;
}

struct RunParam {
    size_t family;
    int relativeMode;
};

void PrintTo(const RunParam& p, std::ostream* os) { *os << kFamilies[p.family].name << ", mode " << p.relativeMode; }

std::string ParamName(const testing::TestParamInfo<RunParam>& info) {
    return std::string(kFamilies[info.param.family].name) + "Mode" + std::to_string(info.param.relativeMode);
}

class ComparisonsRun : public testing::TestWithParam<RunParam> {};

// Compiles and runs one program (with `settings` in kvc.ini), failing the
// test for each result bit that differs from the expected one and each
// stray write; `failures` counts them. True when the code had a
// compare-and-skip form.
bool RunProgram(const Program& p, const Layout& layout, size_t& failures, const std::string& settings = "") {
    KvcWorkspace ws(settings);
    CompiledProgram compiled = CompileProgramIn(ws, "compare.imc", {p.text});
    EXPECT_TRUE(compiled.Succeeded()) << layout.what << "\n"
                                      << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
    if (!compiled.Succeeded()) return false;
    // The placement gives the code form under test.
    const bool compareAndSkip = HasSkipForms(ReadLines(compiled.base + ".asm"));
    if (layout.relativeMode == 0) {
        EXPECT_FALSE(compareAndSkip) << layout.what;
    }

    const SimulationRun run = Simulation(compiled.base).RunToDumping("DONE", {"QM_SV0", CaseProgram::kRamEnd});
    EXPECT_TRUE(run.reachedStop) << layout.what << ": stopped at pc " << run.pc;
    if (!run.reachedStop) return compareAndSkip;
    const std::vector<uint8_t>& ram = run.bytes.at("QM_SV0");
    // A write with the wrong bank selected lands in banked RAM that no
    // variable holds, which is 0 from reset on.
    for (uint32_t address = 0x80; address < CaseProgram::kRamEnd; ++address)
        if (!p.declared[address] && ram[address] != 0 && ++failures <= 40)
            ADD_FAILURE() << "stray write to " << std::hex << address << std::dec << " (" << layout.what << ")";
    for (size_t i = 0; i < p.expected.size(); ++i) {
        const bool taken = (ram[layout.results + i / 8] >> (i % 8)) & 1;
        if (taken == p.expected[i]) continue;
        if (++failures <= 40)
            ADD_FAILURE() << p.described[i] << ": jump " << (taken ? "taken" : "not taken") << " (" << layout.what
                          << ", mode " << layout.relativeMode << ")";
    }
    return compareAndSkip;
}

}  // namespace

TEST_P(ComparisonsRun, JumpExactlyWhenTheRelationHolds) {
    const Family& family = kFamilies[GetParam().family];
    const std::vector<Group> groups = family.groups();
    std::vector<const Layout*> layouts;
    for (const Layout& l : kLayouts)
        if (l.relativeMode == GetParam().relativeMode) layouts.push_back(&l);

    size_t cases = 0, failures = 0;
    for (const Group& g : groups) cases += g.cases.size();
    // Every layout runs a share of every family.
    const size_t programs = std::max((cases + kCasesPerProgram - 1) / kCasesPerProgram, layouts.size());
    bool sawSkipForms = false;
    for (size_t program = 0; program < programs; ++program) {
        const Layout& layout = *layouts[program % layouts.size()];
        sawSkipForms |= RunProgram(BuildProgram(groups, program, programs, layout), layout, failures);
    }
    EXPECT_EQ(failures, 0u);
    EXPECT_EQ(sawSkipForms, family.skipForms && GetParam().relativeMode == 1);
}

class LabelRightAfterTheIf : public testing::TestWithParam<size_t> {};

// An IF whose label is its next line: the jump over nothing may take the
// shortest form, a skip over the instruction before the label, which
// selects the default bank for the code falling in. A share of every
// family in each layout, bit jumps on banked registers directly in every
// other layout and through W (qm_tgoto) in the rest.
TEST_P(LabelRightAfterTheIf, EveryPathFindsTheDefaultBankThere) {
    std::vector<Group> groups;
    for (const Family& family : kFamilies) {
        const std::vector<Group> more = family.groups();
        groups.insert(groups.end(), more.begin(), more.end());
    }
    const size_t n = GetParam();
    size_t failures = 0;
    RunProgram(BuildProgram(groups, n, std::size(kLayouts), kLayouts[n], true), kLayouts[n], failures,
               n % 2 ? "[OPTIONS]\nqm_tgoto=1\n" : "");
    EXPECT_EQ(failures, 0u);
}

INSTANTIATE_TEST_SUITE_P(EachLayout, LabelRightAfterTheIf, testing::Range<size_t>(0, std::size(kLayouts)));

INSTANTIATE_TEST_SUITE_P(AllKinds, ComparisonsRun,
                         testing::ValuesIn([] {
                             std::vector<RunParam> params;
                             for (size_t f = 0; f < std::size(kFamilies); ++f)
                                 for (int mode : {0, 1}) params.push_back({f, mode});
                             return params;
                         }()),
                         ParamName);

}  // namespace comparisons_run_test
