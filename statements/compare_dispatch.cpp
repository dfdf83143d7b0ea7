// The choice of a comparison's code: two constants are compared here, a
// FLOAT operand goes to the floating-point comparisons, a constant is
// brought into its variable's range, and the first rule row of the code
// whose case fits writes the lines.
//
// A rule's case is a list of blank-separated tests, all of which must hold:
//   m0, m1        the code form: m1 while RelativeBranchMode is 1 and every
//                 register of the operands lies in the access bank or the
//                 default bank, else m0
//   rel, !rel     RelativeBranchMode is / is not 1, whatever the banks
//   wreg, !wreg   the left operand is / is not WREG
//   x=v, x!=v     a value (compare_script.h: K, lo, hi, b0..b3, a, b) equals /
//                 differs from v; x=v..w: lies from v to w
#include "statements/comparisons.h"

#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/banks.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/symbols.h"
#include "statements/compare_script.h"
#include "statements/float_comparisons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The type letters in the order that decides which operand an equality
// takes first: EWB is compiled as EBW.
constexpr std::string_view kLetterOrder = "BCTWDF";

struct Condition {
    std::string relation;  // E, NE, G, L, GE, LE
    char left = 0;
    char right = 0;

    std::string Code() const { return relation + left + right; }
    // The same relation with the operands exchanged: a < b as b > a.
    Condition Mirrored() const {
        static const std::pair<std::string_view, std::string_view> kMirror[] = {
            {"E", "E"}, {"NE", "NE"}, {"G", "L"}, {"L", "G"}, {"GE", "LE"}, {"LE", "GE"}};
        for (const auto& [from, to] : kMirror)
            if (relation == from) return {std::string(to), right, left};
        return *this;
    }
};

bool ReadCondition(const std::string& code, Condition& c) {
    if (code.size() < 3) return false;
    c.relation = code.substr(0, code.size() - 2);
    c.left = code[code.size() - 2];
    c.right = code.back();
    const bool relationKnown = c.relation == "E" || c.relation == "NE" || c.relation == "G" || c.relation == "L" ||
                               c.relation == "GE" || c.relation == "LE";
    return relationKnown && kLetterOrder.find(c.left) != std::string_view::npos &&
           kLetterOrder.find(c.right) != std::string_view::npos;
}

template <typename V>
bool Holds(const std::string& relation, V a, V b) {
    if (relation == "E") return a == b;
    if (relation == "NE") return a != b;
    if (relation == "G") return a > b;
    if (relation == "L") return a < b;
    if (relation == "GE") return a >= b;
    return a <= b;
}

CompareOperands Exchanged(const CompareOperands& ops) {
    return {ops.right, ops.rightBit, ops.left, ops.leftBit, ops.label};
}

// A constant's value in the compiler's 4-byte float format.
float FloatOfConstant(const std::string& text) {
    FloatLiteralBytes(text);
    const std::array<int32_t, 4>& b = Literal.FloatConstBytes;
    const uint32_t bits = (static_cast<uint32_t>(b[1] & 0x80) << 24) | (static_cast<uint32_t>(b[0] & 0xFF) << 23) |
                          (static_cast<uint32_t>(b[1] & 0x7F) << 16) | (static_cast<uint32_t>(b[2] & 0xFF) << 8) |
                          static_cast<uint32_t>(b[3] & 0xFF);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

enum class Decision { Compile, Always, Never };

Decision Decided(bool holds) { return holds ? Decision::Always : Decision::Never; }

double MaxOf(char letter) {
    switch (letter) {
    case 'B': return 255;
    case 'W': return 65535;
    case 'T': return 1;
    default: return 4294967295.0;
    }
}

// Decides a comparison of a variable with a constant that holds for every
// value of the variable, or for none, and otherwise brings the constant to
// a whole number within the variable's range. The constant is its exact
// value (the condition compiler reads an integer as written: 4294967295 and
// -1 are two constants), and every variable is unsigned, so x >= 0 always
// holds and x > -1 too. Cut to the variable's width instead, b = 300 would
// test b = 44; cut toward zero, b >= 1.5 would hold for 1.
Decision FitConstant(const Condition& c, CompareOperands& ops, int64_t& K) {
    const bool onLeft = c.left == 'C';
    std::string& text = onLeft ? ops.left : ops.right;
    const double v = std::strtod(text.c_str(), nullptr);
    const double max = MaxOf(onLeft ? c.right : c.left);
    // The relation as the variable sees it: K > x is x < K.
    const std::string relation = onLeft ? c.Mirrored().relation : c.relation;
    const bool whole = v == std::floor(v);
    if (relation == "E" || relation == "NE") {
        if (!whole || v < 0 || v > max) return Decided(relation == "NE");
    } else if (Holds(relation, 0.0, v) == Holds(relation, max, v)) {
        // An ordering holds for all values from 0 to max when it holds for both.
        return Decided(Holds(relation, 0.0, v));
    }
    // x > 1.5 is x > 1, x <= 1.5 is x <= 1; x >= 1.5 and x < 1.5 take 2.
    K = static_cast<int64_t>(whole                                 ? v
                             : relation == "G" || relation == "LE" ? std::floor(v)
                                                                   : std::ceil(v));
    text = std::to_string(K);
    return Decision::Compile;
}

bool InDefaultBank(const std::string& name, char letter) {
    const int bytes = letter == 'W' ? 2 : letter == 'D' ? 4 : letter == 'C' ? 0 : 1;
    for (int k = 0; k < bytes; ++k) {
        const uint32_t address = AddressOf(ByteName(name, k));
        if (!IsAccessAddress(address) && BankOfAddress(address) != DefaultBank()) return false;
    }
    return true;
}

// The compare-and-skip form (m1) jumps to the label, or to its local label,
// straight after an instruction on an operand, with that operand's bank
// selected: it serves only operands in the access bank or the default
// bank, and starts from the default bank. The other form leaves every jump
// with the default bank.
bool SkipFormServes(const Condition& c, const CompareOperands& ops) {
    return Driver.RelativeBranchMode == 1 && InDefaultBank(ops.left, c.left) && InDefaultBank(ops.right, c.right);
}

bool JumpsWithOperandBank(const char* script) {
    return std::strstr(script, "GOTO T") != nullptr || std::strstr(script, "[BRA#]") != nullptr;
}

// One test of a rule's case, read once from its text.
struct CaseTest {
    enum class Kind : uint8_t { Form, Relative, Wreg, Value } kind = Kind::Value;
    bool wanted = true;  // m1, rel, wreg; for a value: the value lies in the range
    std::string value, low, high;
};

// A rule of one condition code, its case read.
struct IndexedRule {
    const CompareRule* rule;
    std::vector<CaseTest> tests;
};

// The rows of each condition code, in table order: a comparison picks its
// rows by its code directly, without reading the other codes' rows.
using RuleIndex = std::unordered_map<std::string, std::vector<IndexedRule>>;

CaseTest ReadCaseTest(const std::string& test) {
    CaseTest t;
    for (const auto& [kind, yes, no] : {std::tuple{CaseTest::Kind::Form, "m1", "m0"},
                                        {CaseTest::Kind::Relative, "rel", "!rel"},
                                        {CaseTest::Kind::Wreg, "wreg", "!wreg"}})
        if (test == yes || test == no) {
            t.kind = kind;
            t.wanted = test == yes;
            return t;
        }
    const size_t eq = test.find('=');
    const bool negated = eq > 0 && test[eq - 1] == '!';
    t.wanted = !negated;
    t.value = test.substr(0, negated ? eq - 1 : eq);
    const std::string range = test.substr(eq + 1);
    const size_t dots = range.find("..");
    t.low = range.substr(0, dots);
    t.high = dots == std::string::npos ? t.low : range.substr(dots + 2);
    return t;
}

// The blank-separated tests of a case, read without a stream: every
// compile that compares indexes the tables once.
std::vector<CaseTest> ReadCaseTests(std::string_view when) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    std::vector<CaseTest> tests;
    for (size_t at = when.find_first_not_of(kBlanks); at != std::string_view::npos;) {
        const size_t end = std::min(when.find_first_of(kBlanks, at), when.size());
        tests.push_back(ReadCaseTest(std::string(when.substr(at, end - at))));
        at = when.find_first_not_of(kBlanks, end);
    }
    return tests;
}

RuleIndex IndexRules(std::initializer_list<std::span<const CompareRule>> tables) {
    RuleIndex index;
    for (std::span<const CompareRule> rules : tables)
        for (const CompareRule& rule : rules) {
            const IndexedRule indexed{&rule, ReadCaseTests(rule.when)};
            std::string_view codes(rule.codes);
            for (size_t slash = 0; slash != std::string_view::npos; codes.remove_prefix(slash + 1)) {
                slash = codes.find('/');
                index[std::string(codes.substr(0, slash))].push_back(indexed);
            }
        }
    return index;
}

const std::vector<IndexedRule>& RulesOf(const RuleIndex& index, const std::string& code) {
    static const std::vector<IndexedRule> kNone;
    const auto found = index.find(code);
    return found == index.end() ? kNone : found->second;
}

const std::vector<IndexedRule>& UnsignedRulesOf(const std::string& code) {
    static const RuleIndex kIndex = IndexRules({EqualityRules(), GreaterOrEqualRules(), GreaterRules()});
    return RulesOf(kIndex, code);
}

const std::vector<IndexedRule>& SignedRulesOf(const std::string& code) {
    static const RuleIndex kIndex = IndexRules({SignedRules()});
    return RulesOf(kIndex, code);
}

bool CaseHolds(const IndexedRule& rule, const Condition& c, const CompareOperands& ops, const ScriptValues& values) {
    for (const CaseTest& test : rule.tests) {
        switch (test.kind) {
        case CaseTest::Kind::Form:
            if (SkipFormServes(c, ops) != test.wanted) return false;
            continue;
        case CaseTest::Kind::Relative:
            if ((Driver.RelativeBranchMode == 1) != test.wanted) return false;
            continue;
        case CaseTest::Kind::Wreg:
            if (IsWregName(ops.left) != test.wanted) return false;
            continue;
        case CaseTest::Kind::Value: break;
        }
        const int64_t x = CompareValue(test.value, ops, values);
        const int64_t low = CompareValue(test.low, ops, values);
        const int64_t high = CompareValue(test.high, ops, values);
        if ((x >= low && x <= high) != test.wanted) return false;
    }
    return true;
}

void CompileRules(const Condition& c, const CompareOperands& ops, int64_t K);

// The first row of the code whose case holds; false when the code has none.
bool CompileByRow(const Condition& c, const CompareOperands& ops, int64_t K) {
    const std::string code = c.Code();
    const ScriptValues values{K, static_cast<uint8_t>(c.relation == "NE" ? 0 : 1)};
    for (const IndexedRule& indexed : UnsignedRulesOf(code)) {
        if (!CaseHolds(indexed, c, ops, values)) continue;
        const CompareRule& rule = *indexed.rule;
        if (rule.script[0] == '=') {
            Condition other;
            ReadCondition(rule.script + 1, other);
            CompileRules(other, Exchanged(ops), K);
        } else {
            if (JumpsWithOperandBank(rule.script)) ResetBank();
            RunCompareScript(rule.script, ops, {values.K, values.equalSense, rule.labelForm});
        }
        return true;
    }
    return false;
}

// W itself as an operand (a byte, or the register of a bit): most forms
// load W before they read their operands, so they read a copy of W in
// QM_SV4, which no comparison uses otherwise. Only the forms written for W
// compare it by literal instructions.
void CopyWOperands(const Condition& c, CompareOperands& ops, int64_t K) {
    const std::string code = c.Code();
    if (code == "EBC" || code == "ECB" || code == "NEBC" || code == "NECB" || (code == "LEBC" && K == 0)) return;
    auto isW = [](char letter, const std::string& text) {
        return (letter == 'B' || letter == 'T') && IsWregName(text);
    };
    const bool left = isW(c.left, ops.left), right = isW(c.right, ops.right);
    if (!left && !right) return;
    AsmMovwf("QM_SV4");
    if (left) ops.left = "QM_SV4";
    if (right) ops.right = "QM_SV4";
}

void CompileRules(const Condition& c, const CompareOperands& ops, int64_t K) {
    if (CompileByRow(c, ops, K)) return;
    if (CompileByRow(c.Mirrored(), Exchanged(ops), K)) return;
    ReportError(1, "Unknown Comparison");
}

// The signed rows jump to the label through bit jumps, which select the
// default bank, or by a goto after a compare-and-skip on an operand in the
// default or access bank (m1): such a row starts from the default bank, so
// that its goto leaves with it.
bool CompileBySignedRow(const Condition& c, const CompareOperands& ops, int64_t K) {
    const std::string code = c.Code();
    for (const IndexedRule& indexed : SignedRulesOf(code)) {
        if (!CaseHolds(indexed, c, ops, {K})) continue;
        const CompareRule& rule = *indexed.rule;
        if (std::strstr(rule.script, "GOTO T") != nullptr) ResetBank();
        RunCompareScript(rule.script, ops, {K, 1, rule.labelForm});
        return true;
    }
    return false;
}

// The form the floating-point generators take: E and NE with the later
// letter on the right, no L or LE.
void CompileWithFloat(Condition c, CompareOperands ops) {
    const bool exchange = c.relation == "L" || c.relation == "LE" ||
                          ((c.relation == "E" || c.relation == "NE") &&
                           kLetterOrder.find(c.left) > kLetterOrder.find(c.right));
    if (exchange) {
        c = c.Mirrored();
        ops = Exchanged(ops);
    }
    CompileFloatComparison(c.Code(), ops);
}

}  // namespace

void CondJump(const std::string& code, const CompareOperands& operands) {
    Condition c;
    if (!ReadCondition(code, c)) {
        ReportError(1, "Unknown Comparison");
        return;
    }
    if (c.left == 'F' || c.right == 'F') return CompileWithFloat(c, operands);

    CompareOperands ops = operands;
    int64_t K = 0;
    Decision decision = Decision::Compile;
    if (c.left == 'C' && c.right == 'C')
        decision = Decided(Holds(c.relation, FloatOfConstant(ops.left), FloatOfConstant(ops.right)));
    else if (c.left == 'C' || c.right == 'C') {
        // The comparison reads the constant's exact value: a floating-point
        // literal's whole text, not its leading number.
        const std::string& constant = c.left == 'C' ? ops.left : ops.right;
        if (IsRealLiteralText(constant) && !CheckRealLiteral(constant)) return;
        decision = FitConstant(c, ops, K);
    }
    switch (decision) {
    case Decision::Always: ResetBankAndGoto(ops.label); return;
    case Decision::Never: return;
    case Decision::Compile:
        CopyWOperands(c, ops, K);
        CompileRules(c, ops, K);
        return;
    }
}

void SignedCondJump(const std::string& code, const CompareOperands& operands, int64_t K) {
    Condition c;
    const bool known = ReadCondition(code, c);
    if (!known || (!CompileBySignedRow(c, operands, K) && !CompileBySignedRow(c.Mirrored(), Exchanged(operands), K)))
        throw std::logic_error("no signed comparison rule for " + code);
}
