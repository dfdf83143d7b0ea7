#include "statements/compare_script.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "statements/condition_compiler.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using ByteOp = void (*)(const std::string&, int32_t);
using FileOp = void (*)(const std::string&);

const std::pair<std::string_view, ByteOp> kByteOps[] = {
    {"movf", AsmMovf},     {"subwf", AsmSubwf},   {"subwfb", AsmSubwfb}, {"xorwf", AsmXorwf},
    {"iorwf", AsmIorwf},   {"incf", AsmIncf},     {"decf", AsmDecf},     {"incfsz", AsmIncfsz},
    {"decfsz", AsmDecfsz}, {"infsnz", AsmInfsnz},
};
const std::pair<std::string_view, FileOp> kFileOps[] = {
    {"tstfsz", AsmTstfsz}, {"cpfseq", AsmCpfseq}, {"cpfsgt", AsmCpfsgt}, {"cpfslt", AsmCpfslt}, {"movwf", AsmMovwf},
};
const std::pair<std::string_view, FileOp> kLiteralOps[] = {
    {"movlw", AsmMovlw}, {"sublw", AsmSublw}, {"xorlw", AsmXorlw}, {"addlw", AsmAddlw}, {"andlw", AsmAndlw},
};
const std::pair<std::string_view, FileOp> kBranchOps[] = {
    {"[BRA#]", AsmBra}, {"[BZ#]", AsmBz}, {"[BNZ#]", AsmBnz}, {"[BNC#]", AsmBnc},
};

[[noreturn]] void Unreadable(const std::string& what) { throw std::logic_error("compare script: " + what); }

int64_t Number(std::string_view token) {
    const size_t digits = token.starts_with('-') ? 1 : 0;
    if (token.size() == digits || token.find_first_not_of("0123456789", digits) != std::string_view::npos)
        Unreadable("value " + std::string(token));
    int64_t value = 0;
    const char* const end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc() || stop != end) Unreadable("value " + std::string(token));
    return value;
}

template <typename Op, size_t N>
Op Find(const std::pair<std::string_view, Op> (&table)[N], std::string_view word) {
    for (const auto& [name, op] : table)
        if (name == word) return op;
    return nullptr;
}

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Splits at `separator` outside parentheses.
std::vector<std::string> SplitTopLevel(std::string_view text, char separator) {
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : separator;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == separator && depth == 0) {
            parts.push_back(Trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

// One repetition of a {i..j: ...} body for byte n.
std::string BodyForByte(const std::string& body, int n) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '@') out += body[i];
        else if (i > 0 && (body[i - 1] == 'b' || body[i - 1] == 'n')) out += std::to_string(n);
        else out += std::string(n, 'H');
    }
    return out;
}

std::string ExpandRepeats(const std::string& script) {
    const size_t open = script.find('{');
    if (open == std::string::npos) return script;
    const size_t close = script.find('}', open);
    const size_t dots = script.find("..", open);
    const size_t colon = script.find(':', open);
    if (close == std::string::npos || dots > colon || colon > close) Unreadable(script);
    const int from = std::stoi(script.substr(open + 1, dots - open - 1));
    const int to = std::stoi(script.substr(dots + 2, colon - dots - 2));
    const std::string body = Trimmed(std::string_view(script).substr(colon + 1, close - colon - 1));
    std::string expanded;
    for (int n = from;; n += from <= to ? 1 : -1) {
        expanded += (expanded.empty() ? "" : " ; ") + BodyForByte(body, n);
        if (n == to) break;
    }
    return ExpandRepeats(script.substr(0, open) + expanded + script.substr(close + 1));
}

// One item of a script, read: a call (ZSKIP(...), MoveBitToW(...)) or an
// instruction word and its operands.
struct ScriptItem {
    std::string text;               // as written
    bool call = false;
    std::string word;               // the call's name or the instruction word
    std::string inside;             // a call's text between its parentheses
    std::vector<std::string> args;  // the operands, at the commas outside parentheses
};

ScriptItem ReadItem(const std::string& text) {
    ScriptItem item;
    item.text = text;
    const size_t open = text.find('(');
    if (open != std::string::npos && text.back() == ')') {
        item.call = true;
        item.word = text.substr(0, open);
        item.inside = text.substr(open + 1, text.size() - open - 2);
        item.args = SplitTopLevel(item.inside, ',');
        return item;
    }
    const size_t blank = text.find(' ');
    item.word = text.substr(0, blank);
    if (blank != std::string::npos) item.args = SplitTopLevel(text.substr(blank + 1), ',');
    return item;
}

// A script's items, its repeats expanded, read once per script: the tables
// are constant, and a program compiles the same few rows again and again.
struct ScriptItems {
    std::vector<ScriptItem> items;
    bool hasLocalLabel = false;
};

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const ScriptItems& ItemsOf(std::string_view script) {
    static std::unordered_map<std::string, ScriptItems, TextHash, std::equal_to<>> read;
    auto found = read.find(script);
    if (found != read.end()) return found->second;
    ScriptItems s;
    for (const std::string& text : SplitTopLevel(ExpandRepeats(std::string(script)), ';')) {
        s.items.push_back(ReadItem(text));
        s.hasLocalLabel = s.hasLocalLabel || text == "S:";
    }
    return read.emplace(script, std::move(s)).first->second;
}

class ScriptRunner {
public:
    ScriptRunner(const CompareOperands& operands, const ScriptValues& values) : ops_(operands), values_(values) {}

    void Run(std::string_view script) {
        const ScriptItems& read = ItemsOf(script);
        const std::vector<ScriptItem>& items = read.items;
        // The local label is taken on entry, whichever item uses it first.
        if (read.hasLocalLabel) local_ = NewCompareLabel(values_.labelForm == LocalLabel::Short);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].text == "S:") PlaceLocalLabel(i + 1 < items.size() ? items[i + 1].text : "");
            else RunItem(items[i]);
        }
    }

private:
    std::string Register(const std::string& token) const {
        const bool highLetters = token.size() >= 1 && token.find_first_not_of('H', 1) == std::string::npos;
        if (highLetters && token[0] == 'L') return ByteName(ops_.left, static_cast<int>(token.size() - 1));
        if (highLetters && token[0] == 'R') return ByteName(ops_.right, static_cast<int>(token.size() - 1));
        if (token.empty()) Unreadable("missing register");
        return token;
    }

    uint8_t Bit(const std::string& token) const { return static_cast<uint8_t>(Value(token)); }

    std::string Label(const std::string& token) const {
        if (token == "T") return ops_.label;
        if (token == "S" && !local_.empty()) return local_;
        Unreadable("label " + token);
    }

    int64_t Value(const std::string& token) const { return CompareValue(token, ops_, values_); }

    uint8_t Sense(const std::string& token) const {
        if (token == "eq") return values_.equalSense;
        return static_cast<uint8_t>(Value(token));
    }

    // ZSKIP(I): the bank of I's register is selected before the skip, so
    // that no movlb stands between the skip and I. (Jumping over I instead
    // would bring the two paths to the next instruction with different
    // banks.)
    void ZeroSkip(const std::string& instruction) {
        const size_t blank = instruction.find(' ');
        if (blank == std::string::npos) Unreadable("ZSKIP(" + instruction + ")");
        SelectBankFor(Register(SplitTopLevel(instruction.substr(blank + 1), ',')[0]));
        AsmBtfsc("STATUS", 2);
        RunItem(ReadItem(instruction));
    }

    // A jump to the local label leaves with the bank selected at that
    // moment: the default bank after a bit jump, the bank of the last
    // operand after a fixed branch.
    void Jumped(const std::string& label) {
        if (label == local_) arrivals_.push_back(Asm.CurrentBank);
    }

    // The code after the local label must not depend on the path that
    // reached it: when a jump arrives with another bank than the code that
    // falls in, the join leaves the bank unknown, and the default bank is
    // selected after the label (unless the script does so itself with
    // RESET, its next item). Paths that all arrive with an unknown bank
    // agree: the next banked access selects its bank.
    void PlaceLocalLabel(const std::string& next) {
        EmitLine(Label("S"));
        const bool everyPathUnknown =
            Asm.CurrentBank == kUnknownBank &&
            std::all_of(arrivals_.begin(), arrivals_.end(), [](uint32_t bank) { return bank == kUnknownBank; });
        for (uint32_t bank : arrivals_) JoinBanks(bank);
        if (Asm.CurrentBank == kUnknownBank && !everyPathUnknown && next != "RESET") ForceResetBank();
    }

    void RunItem(const ScriptItem& item) {
        const std::string& text = item.text;
        if (text == "ALWAYS") return ResetBankAndGoto(ops_.label);
        if (text == "NOTHING") return;
        if (text == "RESET") return ForceResetBank();
        if (text == "RESETBANK") return ResetBank();
        if (text == "clrf WREG") return AsmClrw();
        if (text == "bsf STATUS,0") return AsmSetc();

        const std::string& word = item.word;
        const std::vector<std::string>& args = item.args;
        if (item.call) {
            if (word == "ZSKIP") return ZeroSkip(item.inside);
            if (word == "UNSIGNED") return CondJump(item.inside, ops_);
            if (word == "MoveBitToW" && args.size() == 2) return MoveBitToW(Register(args[0]), Bit(args[1]));
            if (word == "MoveBitTo32" && args.size() == 3)
                return MoveBitTo32(Register(args[0]), Bit(args[1]), Register(args[2]));
            Unreadable(text);
        }

        if (ByteOp op = Find(kByteOps, word); op && args.size() == 2)
            return op(Register(args[0]), static_cast<int32_t>(Value(args[1])));
        if (FileOp op = Find(kFileOps, word); op && args.size() == 1) return op(Register(args[0]));
        if (FileOp op = Find(kLiteralOps, word); op && args.size() == 1) return op(std::to_string(Value(args[0])));
        if (FileOp op = Find(kBranchOps, word); op && args.size() == 1) {
            op(Label(args[0]));
            return Jumped(Label(args[0]));
        }
        if (word == "btfsc" && args.size() == 2) return AsmBtfscBanked(Register(args[0]), Bit(args[1]));
        if (word == "btfss" && args.size() == 2) return AsmBtfssBanked(Register(args[0]), Bit(args[1]));
        if (word == "GOTO" && args.size() == 1) {
            GotoLabel(Label(args[0]));
            return Jumped(Label(args[0]));
        }
        if (word == "BJUMP" && args.size() == 4) {
            BitJump(Sense(args[0]), Register(args[1]), Bit(args[2]), Label(args[3]));
            return Jumped(Label(args[3]));
        }
        Unreadable(text);
    }

    const CompareOperands& ops_;
    const ScriptValues& values_;
    std::string local_;
    std::vector<uint32_t> arrivals_;  // the banks of the jumps to the local label so far
};

}  // namespace

// The token is read through views: the rows' tests ask for values on every
// comparison a program makes.
int64_t CompareValue(std::string_view token, const CompareOperands& operands, const ScriptValues& values) {
    if (token == "2^a") return int64_t{1} << (operands.leftBit & 7);
    const size_t sign = token.find_last_of("+-");
    if (sign != std::string_view::npos && sign > 0) {
        const int64_t offset = Number(token.substr(sign + 1));
        return CompareValue(token.substr(0, sign), operands, values) + (token[sign] == '+' ? offset : -offset);
    }
    const int64_t k = values.K;
    if (token == "K" || token == "k") return k;
    if (token == "lo") return k & 0xFF;
    if (token == "hi") return (k >> 8) & 0xFF;
    if (token.size() == 2 && (token[0] == 'b' || token[0] == 'n') && token[1] >= '0' && token[1] <= '3')
        return ((token[0] == 'n' ? k + 1 : k) >> (8 * (token[1] - '0'))) & 0xFF;
    if (token == "a") return operands.leftBit;
    if (token == "b") return operands.rightBit;
    return Number(token);
}

void RunCompareScript(std::string_view script, const CompareOperands& operands, const ScriptValues& values) {
    ScriptRunner(operands, values).Run(script);
}
