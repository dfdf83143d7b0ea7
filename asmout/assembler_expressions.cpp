/*
 * Reads numbers, names and whole arithmetic expressions from assembly text and gives their value,
 * or false for text it cannot read. The expression functions at the end run one ExpressionReader
 * over the text, which hands literals to ReadAssemblerNumber and names to the caller's symbol
 * reader. A value travels as a number plus a count of `$`, so the two narrower functions can then
 * demand none or exactly one.
 */
#include "asmout/assembler_expressions.h"

#include <cctype>

namespace {

bool IsSymbolStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '?'; }
bool IsSymbolChar(char c) { return IsSymbolStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

}  // namespace

bool IsAssemblerSymbol(std::string_view text) {
    if (text.empty() || !IsSymbolStart(text[0])) return false;
    for (char c : text)
        if (!IsSymbolChar(c)) return false;
    return true;
}

namespace {

int DigitValue(char c) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // 99 is above every radix in use, so one comparison in DigitsValue refuses both non-digits and
    // digits too large for the radix.
    return 99;
}

// Far above any address; keeps products clear of overflow.
constexpr int64_t kLargest = int64_t{1} << 30;

bool InRange(int64_t v) { return v >= -kLargest && v <= kLargest; }

// All of `digits`, at least one, in `radix`.
bool DigitsValue(std::string_view digits, int radix, int64_t& value) {
    // Leading zeros count towards the 24 digits. After a false return `value` may hold the digits
    // read so far.
    if (digits.empty() || digits.size() > 24) return false;
    value = 0;
    for (char c : digits) {
        const int d = DigitValue(c);
        if (d >= radix) return false;
        value = value * radix + d;
        // Checked after each digit, so the next step multiplies at most 2^30 by 16, far inside
        // int64_t.
        if (value > kLargest) return false;
    }
    return true;
}

int RadixOfLetter(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'h': return 16;
    case 'd': return 10;
    case 'b': return 2;
    case 'o':
    case 'q': return 8;
    default: return 0;
    }
}

// 'c' and a'c': one plain character between the quotes.
bool CharacterValue(std::string_view text, int64_t& value) {
    // Only the `a` prefix is dropped, so d'8' fails here and goes on to the radix forms.
    if (text.size() == 4 && (text[0] == 'a' || text[0] == 'A')) text.remove_prefix(1);
    if (text.size() != 3 || text[0] != '\'' || text[2] != '\'' || text[1] == '\\' || text[1] == '\'') return false;
    value = static_cast<unsigned char>(text[1]);
    return true;
}

// The characters a number may be made of, from `pos`: a quoted form whole,
// or a run of letters and digits (after a leading `.`).
size_t NumberEnd(std::string_view text, size_t pos) {
    // In h'340'+1 the end falls right before the `+`. Without a closing quote the rest of the text
    // is taken, and ReadAssemblerNumber refuses it.
    if (pos + 1 < text.size() && text[pos + 1] == '\'' && std::isalpha(static_cast<unsigned char>(text[pos]))) {
        const size_t close = text.find('\'', pos + 2);
        return close == std::string_view::npos ? text.size() : close + 1;
    }
    if (text[pos] == '\'') return std::min(text.size(), pos + 3);
    size_t end = pos + (text[pos] == '.' ? 1 : 0);
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    return end;
}

// A recursive descent reader: Sum calls Product, Product calls Unary, Unary calls Primary, and
// brackets lead back to Sum. pos_ only moves forward, so a false return ends the whole reading. It
// keeps a view: the text must outlive it.
class ExpressionReader {
public:
    ExpressionReader(std::string_view text, SymbolValueReader symbols) : text_(text), symbols_(symbols) {}

    // Sum stops at the first character it has no use for, so AtEnd is what refuses `3 << 2` or `3
    // 4`.
    bool ReadWhole(AssemblerValue& value) { return Sum(value) && AtEnd(); }

private:
    std::string_view text_;
    SymbolValueReader symbols_;
    size_t pos_ = 0;

    // Leaves pos_ on the character it returns; Primary relies on that when it indexes text_. The
    // '\0' at the end matches no operator, which stops the loops.
    char Peek() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    bool AtEnd() { return Peek() == '\0'; }

    bool Sum(AssemblerValue& value) {
        if (!Product(value)) return false;
        for (char op = Peek(); op == '+' || op == '-'; op = Peek()) {
            ++pos_;
            AssemblerValue right;
            if (!Product(right)) return false;
            const int64_t sign = op == '+' ? 1 : -1;
            // Terms join from the left: 10 - 4 - 3 is 3. The `$` counts can cancel: `$ + 6 - $`
            // goes from {0, 1} over {6, 1} to {6, 0}.
            value.number += sign * right.number;
            value.dollars += sign * right.dollars;
            if (!InRange(value.number)) return false;
        }
        return true;
    }

    bool Product(AssemblerValue& value) {
        if (!Unary(value)) return false;
        for (char op = Peek(); op == '*' || op == '/'; op = Peek()) {
            ++pos_;
            AssemblerValue right;
            if (!Unary(right)) return false;
            if (op == '*') {
                // `$` times a number is no address of an instruction here.
                if (value.dollars != 0 && right.dollars != 0) return false;
                // Both parts are computed from the old value before it is replaced. `($ + 6) * 1`
                // gives {6, 1}; `$ * 2` gives a count of 2, which the next line refuses.
                value = {value.number * right.number, value.dollars * right.number + right.dollars * value.number};
                if (value.dollars != 0 && value.dollars != 1) return false;
            } else {
                if (value.dollars != 0 || right.dollars != 0 || right.number == 0) return false;
                value.number /= right.number;
            }
            if (!InRange(value.number)) return false;
        }
        return true;
    }

    bool Unary(AssemblerValue& value) {
        const char c = Peek();
        if (c == '-' || c == '+') {
            ++pos_;
            if (!Unary(value)) return false;
            if (c == '-') value = {-value.number, -value.dollars};
            return true;
        }
        return Primary(value);
    }

    // low, high and upper: the byte of the operand right after them.
    static int BytePartShift(const std::string& word) {
        std::string lower;
        for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "low") return 0;
        if (lower == "high") return 8;
        return lower == "upper" ? 16 : -1;
    }

    bool Primary(AssemblerValue& value) {
        const char c = Peek();
        value = {};
        if (c == '(') {
            ++pos_;
            if (!Sum(value) || Peek() != ')') return false;
            ++pos_;
            return true;
        }
        if (c == '$') {
            ++pos_;
            value.dollars = 1;
            return true;
        }
        const bool quoted = pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'';
        if (IsSymbolStart(c) && !quoted) {
            size_t end = pos_;
            while (end < text_.size() && IsSymbolChar(text_[end])) ++end;
            const std::string name(text_.substr(pos_, end - pos_));
            pos_ = end;
            if (const int shift = BytePartShift(name); shift >= 0) {
                // Calling Primary, not Sum, makes the operator bind tightest: `high 0x340 + 1` is
                // 3 + 1 = 4.
                if (!Primary(value) || value.dollars != 0) return false;
                value.number = (value.number >> shift) & 0xFF;
                return true;
            }
            return symbols_ && symbols_(name, value.number);
        }
        if (c == '\0') return false;
        // A stray `)` or `*` gives an empty run here, which ReadAssemblerNumber refuses.
        const size_t end = NumberEnd(text_, pos_);
        const std::string_view number = text_.substr(pos_, end - pos_);
        pos_ = end;
        return ReadAssemblerNumber(number, value.number);
    }
};

}  // namespace

bool ReadAssemblerNumber(std::string_view text, int64_t& value) {
    if (text.empty()) return false;
    if (CharacterValue(text, value)) return true;
    // A radix letter before the digits in quotes: h'340'.
    if (text.size() >= 3 && text[1] == '\'' && text.back() == '\'') {
        const int radix = RadixOfLetter(text[0]);
        return radix != 0 && DigitsValue(text.substr(2, text.size() - 3), radix, value);
    }
    if (text[0] == '.') return DigitsValue(text.substr(1), 10, value);
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    // Tested before the radix letter at the end, so 0x10b is hexadecimal 267, not a binary number.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return DigitsValue(text.substr(2), 16, value);
    // A radix letter after the digits: 340h, 1010b, 12o; plain digits are
    // decimal.
    if (DigitsValue(text, 10, value)) return true;
    // 340h gets here because `h` is no decimal digit: 3*256 + 4*16 + 0 = 832.
    const int radix = RadixOfLetter(text.back());
    return radix != 0 && DigitsValue(text.substr(0, text.size() - 1), radix, value);
}

bool EvaluateAssemblerExpression(std::string_view text, AssemblerValue& value, SymbolValueReader symbols) {
    return ExpressionReader(text, symbols).ReadWhole(value);
}

// `value` is written only on success. The `$` count is judged after the whole expression, so `$ +
// 6 - $` passes as 6.
bool AssemblerAddress(std::string_view text, int64_t& value, SymbolValueReader symbols) {
    AssemblerValue read;
    if (!EvaluateAssemblerExpression(text, read, symbols) || read.dollars != 0) return false;
    value = read.number;
    return true;
}

// The null symbol reader makes a name fail the whole text. `$ + 6` gives 6; a plain 6 is refused
// because it holds no `$`.
bool ReadDollarOffset(const std::string& text, int64_t& offset) {
    AssemblerValue read;
    if (!EvaluateAssemblerExpression(text, read, nullptr) || read.dollars != 1) return false;
    offset = read.number;
    return true;
}
