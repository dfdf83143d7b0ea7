#include "driver/literals.h"

#include "driver/errors.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

LiteralResults Literal;

namespace {

// A digit run read into 64 bits; `overflow` once it passes 32 bits.
struct DigitRun {
    uint64_t value = 0;
    bool overflow = false;

    void Add(unsigned base, unsigned digit) {
        value = value * base + digit;
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value &= 0xFFFFFFFFull;
        }
    }
};

void ReportOutOfRange(const std::string& text) { ReportError(1, "Number out of range: " + text); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Leading blanks skipped; the first non-hexadecimal character ends it.
DigitRun ReadHex(const std::string& text) {
    DigitRun run;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) run.Add(16, HexDigit(text[i]));
    return run;
}

// Blanks count as 0 digits, so the blanks that replace a `%` or `0B` are
// leading zeros. False for any character other than 0, 1 and blank.
bool ReadBinary(const std::string& text, DigitRun& run) {
    for (char c : text) {
        if (c != '0' && c != '1' && c != ' ') return false;
        run.Add(2, c == '1');
    }
    return true;
}

// Leading blanks and one sign; the first non-digit ends the number. A
// negative value must fit in 32 signed bits, a positive one in 32 bits.
uint32_t ParseDecimal(const std::string& text, const std::string& shown) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    DigitRun run;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) run.Add(10, text[i] - '0');
    if (run.overflow || (negative && run.value > 0x80000000ull)) {
        ReportOutOfRange(shown);
        return 0;
    }
    uint32_t value = static_cast<uint32_t>(run.value);
    return negative ? 0u - value : value;
}

uint32_t CheckedHex(const std::string& text, const std::string& shown) {
    DigitRun run = ReadHex(text);
    if (!run.overflow) return static_cast<uint32_t>(run.value);
    ReportOutOfRange(shown);
    return 0;
}

uint32_t CheckedBinary(const std::string& text, const std::string& shown) {
    DigitRun run;
    if (!ReadBinary(text, run)) {
        ReportError(1, "Invalid number");
        return 0;
    }
    if (!run.overflow) return static_cast<uint32_t>(run.value);
    ReportOutOfRange(shown);
    return 0;
}

}  // namespace

uint32_t ParseHex(const std::string& text) { return CheckedHex(text, text); }

uint32_t ParseBinary(const std::string& text) { return CheckedBinary(text, text); }

uint32_t ParseNumber(const std::string& text) {
    uint32_t value;
    // A prefix is read as blanks, in a copy; a decimal number, the commonest
    // kind, is read as it is.
    if (text.starts_with("0X")) value = CheckedHex(std::string(text).replace(0, 2, "  "), text);
    else if (text.starts_with("0B")) value = CheckedBinary(std::string(text).replace(0, 2, "  "), text);
    else if (text.starts_with('$')) value = CheckedHex(std::string(text).replace(0, 1, " "), text);
    else if (text.starts_with('%')) value = CheckedBinary(std::string(text).replace(0, 1, " "), text);
    else value = ParseDecimal(text, text);
    Literal.ExprValueText = std::to_string(static_cast<int32_t>(value));
    Literal.NumberLowText = std::to_string(value & 255);
    return value;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The literal's grammar: [sign] digits [. digits] [E [sign] digits], with at
// least one digit before the exponent; blanks around it are allowed. On
// success `body` is the unsigned part and `negative` its sign.
bool SplitFloatLiteral(const std::string& text, std::string& body, bool& negative) {
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos) return false;
    std::string t = text.substr(begin, end - begin + 1);
    size_t i = 0;
    negative = false;
    if (t[i] == '-' || t[i] == '+') negative = t[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    body = t.substr(start);
    return true;
}

bool HasNonZeroDigit(const std::string& body) {
    for (char c : body) {
        if (c == 'E' || c == 'e') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

void StoreFloatBytes(const std::array<int32_t, 4>& bytes) {
    Literal.FloatConstBytes = bytes;
    for (int k = 0; k < 4; ++k) Literal.FloatConstText[k] = std::to_string(bytes[k]);
}

int32_t TruncateToInt32(float v) {
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// An integer text, converted as the run-time conversion of an integer
// variable converts it: to its 24 leading bits, halfway cases away from
// zero, so that XF = 16777217 stores what XF = VD does with VD = 16777217
// (16777218.0, where rounding halfway to even would give 16777216.0).
// False for a text that is no integer of at most 19 digits.
bool IntegerToSingle(const std::string& body, float& v) {
    if (body.empty() || body.size() > 19 || body.find_first_not_of("0123456789") != std::string::npos) return false;
    uint64_t m = std::stoull(body);
    int shift = 0;
    while ((m >> shift) >= (uint64_t{1} << 24)) ++shift;
    if (shift > 0) m = ((m >> (shift - 1)) + 1) >> 1;  // the bit below the 24 decides, away from zero
    v = std::ldexp(static_cast<float>(m), shift);
    return true;
}

}  // namespace

namespace {

// The literal rounded to single precision, its sign apart; false, with
// the error reported, for a malformed literal or one the format cannot
// hold. `zero` for a literal whose digits are all 0.
bool ReadSingle(const std::string& text, float& v, bool& negative, bool& zero) {
    std::string body;
    if (!SplitFloatLiteral(text, body, negative)) {
        ReportError(1, "Invalid floating point number: " + text);
        return false;
    }
    // from_chars rounds the decimal text straight to single precision.
    v = 0;
    if (!IntegerToSingle(body, v)) std::from_chars(body.data(), body.data() + body.size(), v);
    zero = !HasNonZeroDigit(body);
    if (!zero && !(std::isnormal(v) && v <= std::numeric_limits<float>::max())) {
        // Too large, or too small to keep the implied leading 1: the format
        // has no encoding for it, and a rounded zero would be a wrong value.
        ReportError(1, "Floating point number out of range: " + text);
        return false;
    }
    return true;
}

}  // namespace

int32_t FloatLiteralBytes(const std::string& text) {
    StoreFloatBytes({0, 0, 0, 0});
    float v;
    bool negative, zero;
    if (!ReadSingle(text, v, negative, zero) || zero) return 0;
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    StoreFloatBytes({static_cast<int32_t>((bits >> 23) & 255),
                     static_cast<int32_t>((negative ? 128 : 0) | ((bits >> 16) & 127)),
                     static_cast<int32_t>((bits >> 8) & 255), static_cast<int32_t>(bits & 255)});
    return TruncateToInt32(negative ? -v : v);
}

bool CheckRealLiteral(const std::string& text) {
    float v;
    bool negative, zero;
    return ReadSingle(text, v, negative, zero);
}

bool ExponentSignFollows(const std::string& read, char next, char afterNext) {
    if ((next != '-' && next != '+') || !IsDigit(afterNext)) return false;
    // The literal may carry its own sign (-7.5E+5 read as one operand).
    const size_t start = !read.empty() && (read[0] == '-' || read[0] == '+') ? 1 : 0;
    if (read.size() < start + 3 || (read.back() != 'E' && read.back() != 'e')) return false;
    const std::string mantissa = read.substr(start, read.size() - 1 - start);
    bool point = false, digit = false;
    for (char c : mantissa) {
        if (c == '.' && !point) point = true;
        else if (IsDigit(c)) digit = true;
        else return false;
    }
    return point && digit;
}

bool IsRealLiteralText(const std::string& text) { return text.find('.') != std::string::npos; }

bool RealLiteralAsInteger(const std::string& text, uint32_t& value) {
    value = 0;
    std::string body;
    bool negative;
    if (!SplitFloatLiteral(text, body, negative)) {
        ReportError(1, "Invalid floating point number: " + text);
        return false;
    }
    // The literal stands for the FLOAT nearest to it (16777217.0 is
    // 16777216.0), as it does into a FLOAT; the exact value only decides
    // whether it is in range at all.
    double magnitude = 0;
    const std::errc error = std::from_chars(body.data(), body.data() + body.size(), magnitude).ec;
    float single = 0;
    std::from_chars(body.data(), body.data() + body.size(), single);
    const double truncated = std::trunc(negative ? -magnitude : magnitude);
    const double whole = std::trunc(negative ? -double{single} : double{single});
    const auto outside = [](double v) { return v < -2147483648.0 || v > 4294967295.0; };
    if (error != std::errc{} || outside(truncated) || outside(whole)) {
        ReportOutOfRange(text);
        return false;
    }
    value = whole < 0 ? static_cast<uint32_t>(static_cast<int32_t>(whole)) : static_cast<uint32_t>(whole);
    return true;
}
