/*
 * Parses INI text and reads its values back as strings or integers. Loading fills two stores: a
 * map under lower-cased section and key names, which the lookups search, and a list of the key
 * lines in file order with their names as written. The integer conversions share one parser that
 * takes the width in bits.
 */
#include "platform/ini_file.h"

#include "platform/text_list.h"


bool IniFile::Load(const std::string& path) {
    sections_.clear();
    TextList lines;
    if (!LoadTextList(path, lines)) return false;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    LoadText(text);
    return true;
}

void IniFile::LoadText(const std::string& text) {
    sections_.clear();
    entries_.clear();
    TextList lines;
    SetTextFromBuffer(lines, text.data(), text.size());
    std::string section, sectionAsWritten;
    bool inSection = false;
    for (const std::string& raw : lines) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            sectionAsWritten = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            section = LowerCase(sectionAsWritten);
            // Creates the section even if no key follows, so HasSection finds it; a repeated
            // header goes on filling the same section.
            sections_[section];
            inSection = true;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The list also takes repeated keys and keys that stand before the first header, neither
        // of which adds a value to the map.
        entries_.push_back({sectionAsWritten, Trim(line.substr(0, eq))});
        if (!inSection) continue;
        std::string key = LowerCase(entries_.back().key);
        std::string value = Trim(line.substr(eq + 1));
        // Quotes come off after trimming, so blanks inside them survive.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        auto& keys = sections_[section];
        if (!keys.count(key)) keys[key] = value;  // the first occurrence counts
    }
}

bool IniFile::HasSection(const std::string& section) const {
    return sections_.count(LowerCase(section)) != 0;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    auto s = sections_.find(LowerCase(section));
    if (s == sections_.end()) return defaultValue;
    auto k = s->second.find(LowerCase(key));
    return k == s->second.end() ? defaultValue : k->second;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key,
                         int defaultValue) const {
    int value;
    return TryStrToInt(ReadString(section, key, ""), value) ? value : defaultValue;
}

namespace {

// Blanks around, one sign, then decimal digits or hexadecimal after `$` or
// 0x, for an integer of `bits` bits. Hexadecimal may fill all the bits (as
// $FFFFFFFF = -1 in 32 bits); decimal may not.
bool ParseInteger(const std::string& textIn, int bits, int64_t& value) {
    using Wide = __int128;
    std::string text = Trim(textIn);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return false;
    // Decimal may reach max + 1 so that -2147483648 can be read in 32 bits. The 128-bit type
    // leaves room for the step past the limit, even for 64-bit values.
    const Wide max = (Wide{1} << (bits - 1)) - 1;
    const Wide limit = base == 16 ? (Wide{1} << bits) - 1 : max + 1;
    Wide v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        v = v * base + digit;
        if (v > limit) return false;
    }
    if (base == 16 && v > max) v -= Wide{1} << bits;
    if (negative) v = -v;
    // Catches what the digit limit let through: 2147483648 without a minus sign, or -$80000000,
    // whose digits already mean -2147483648 and turn positive when negated.
    if (v > max || v < -max - 1) return false;
    value = static_cast<int64_t>(v);
    return true;
}

}  // namespace

bool TryStrToInt(const std::string& text, int& value) {
    int64_t v;
    // On failure the caller's value is left untouched.
    if (!ParseInteger(text, 32, v)) return false;
    value = static_cast<int>(v);
    return true;
}

bool TryStrToInt64(const std::string& text, int64_t& value) { return ParseInteger(text, 64, value); }
