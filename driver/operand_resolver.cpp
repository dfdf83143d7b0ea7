#include "driver/operand_resolver.h"

#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/literals.h"
#include "driver/scanner.h"
#include "driver/symbols.h"

#include <cctype>
#include <initializer_list>
#include <string_view>

namespace {

enum class SuffixKind { None, Numeric, Cast };

// What a cast suffix gives as OperandText.
enum class CastText {
    NamePart,     // the name as written, plus `append`
    AsmName,      // the symbol's assembler name, plus `append`
    HighByteName  // the assembler name plus the H letters of the top byte
};

struct CastRule {
    const char* suffix;
    std::initializer_list<uint8_t> rejected;  // operand types that give error 71
    bool onlyFourByte;     // anything but DWORD and FLOAT gives error 71
    uint8_t resultType;
    CastText text;
    const char* append;
};

// An integer constant under any of these casts (other than BYTE2/BYTE3)
// is "Invalid cast".
const CastRule kCastRules[] = {
    {"WORD", {TypeByte, TypeBit}, false, TypeWord, CastText::NamePart, ""},
    {"LOWWORD", {TypeBit, TypeByte}, false, TypeWord, CastText::NamePart, ""},
    {"WORD0", {TypeBit, TypeByte}, false, TypeWord, CastText::NamePart, ""},
    {"HIGHWORD", {TypeBit, TypeByte, TypeWord}, false, TypeWord, CastText::NamePart, "HH"},
    {"WORD1", {TypeBit, TypeByte, TypeWord}, false, TypeWord, CastText::NamePart, "HH"},
    {"BYTE0", {TypeBit}, false, TypeByte, CastText::AsmName, ""},
    {"LOWBYTE", {TypeBit}, false, TypeByte, CastText::AsmName, ""},
    {"HIGHBYTE", {TypeBit, TypeByte}, false, TypeByte, CastText::HighByteName, ""},
    {"BYTE1", {TypeBit, TypeByte}, false, TypeByte, CastText::NamePart, "H"},
    {"BYTE2", {}, true, TypeByte, CastText::NamePart, "HH"},
    {"BYTE3", {}, true, TypeByte, CastText::NamePart, "HHH"},
};

bool IsFourByte(uint8_t type) { return type == TypeDword || type == TypeFloat; }

// The suffix after the first dot: a run of number characters (numeric) or
// of name characters (cast), together with the one character that ends
// the run. Anything else after the dot is ignored.
SuffixKind SplitSuffix(std::string_view work, size_t dot, std::string& suffix) {
    if (dot == std::string::npos || dot + 1 >= work.size()) return SuffixKind::None;
    const char first = work[dot + 1];
    SuffixKind kind;
    bool (*inRun)(char);
    if (IsNumberStart(first)) {
        kind = SuffixKind::Numeric;
        inRun = IsNumberStart;
    } else if (IsNameStart(first)) {
        kind = SuffixKind::Cast;
        inRun = IsNameChar;
    } else {
        return SuffixKind::None;
    }
    size_t end = dot + 1;
    while (end < work.size() && inRun(work[end])) ++end;
    if (end < work.size()) ++end;
    suffix = work.substr(dot + 1, end - dot - 1);
    return kind;
}

}  // namespace

// The whole text is one integer literal of a single notation. The number
// reader stops at the first character that is not a digit, so without this
// check 1E10, 12AB or $12G would silently become 1, 12 and 18.
bool IsWholeIntegerLiteral(const std::string& text) {
    const auto allFrom = [&text](size_t from, bool (*digit)(char)) {
        if (from >= text.size()) return false;
        for (size_t i = from; i < text.size(); ++i)
            if (!digit(text[i])) return false;
        return true;
    };
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    const auto isBinary = [](char c) { return c == '0' || c == '1'; };
    const auto isDecimal = [](char c) { return c >= '0' && c <= '9'; };
    if (text.starts_with("0X")) return allFrom(2, isHex);
    if (text.starts_with("0B")) return allFrom(2, isBinary);
    if (text[0] == '$') return allFrom(1, isHex);
    if (text[0] == '%') return allFrom(1, isBinary);
    return allFrom(text[0] == '+' || text[0] == '-' ? 1 : 0, isDecimal);
}

namespace {

void ResolveIntegerLiteral(const std::string& name, char prefix) {
    uint32_t value = 0;
    if (name[0] != '"' && !IsWholeIntegerLiteral(name)) ReportError(1, "Invalid number: " + name);
    else value = ParseNumber(name);
    if (prefix == '-') value = 0u - value;
    if (prefix == '~') value = ~value;
    CurrentOperand.OperandType = TypeIntConst;
    CurrentOperand.OperandText = std::to_string(static_cast<int32_t>(value));
}

uint32_t HighestBit(uint8_t type) {
    switch (type) {
    case TypeByte: return 7;
    case TypeWord: return 15;
    case TypeDword:
    case TypeFloat: return 31;
    default: return UINT32_MAX;  // other kinds take any bit number
    }
}

// A numeric suffix: the bit of a variable, moved to the byte that holds it.
// `written` is the operand as written, for the message; `suffix` all that
// follows the dot, which must be one whole number (X.$ is no bit 0, X.2.3
// no bit 2).
void ApplyBitSuffix(const std::string& written, const std::string& suffix) {
    CurrentOperandRecord& op = CurrentOperand;
    if (op.OperandType == TypeBit || op.OperandType == TypeIntConst || op.OperandType == TypeFloatConst) {
        ReportErrorCode(71);
        return;
    }
    if (!IsWholeIntegerLiteral(suffix)) {
        ReportError(1, "Invalid bit number: " + written);
        return;
    }
    uint32_t n = ParseNumber(suffix);
    if (n > HighestBit(op.OperandType)) {
        ReportError(72, written);
        return;
    }
    if (op.OperandType == TypeWord || IsFourByte(op.OperandType)) {
        op.OperandText.append(n / 8, 'H');
        n %= 8;
    }
    op.OperandType = TypeBit;
    op.OperandAttr = static_cast<int32_t>(n);
}

void ApplyCast(int report, const std::string& name, const std::string& suffix) {
    const uint32_t errors = Driver.ErrorCount;
    LookupVariable(report, name);
    if (Driver.ErrorCount != errors) return;  // an unknown name has no parts
    CurrentOperandRecord& op = CurrentOperand;
    for (const CastRule& rule : kCastRules) {
        if (suffix != rule.suffix) continue;
        bool rejected = rule.onlyFourByte ? !IsFourByte(op.OperandType) : false;
        for (uint8_t type : rule.rejected) rejected = rejected || op.OperandType == type;
        if (rejected) {
            ReportErrorCode(71);
            return;
        }
        if (op.OperandType == TypeIntConst) {
            ReportError(1, "Invalid cast");
            return;
        }
        switch (rule.text) {
        case CastText::NamePart: op.OperandText = name + rule.append; break;
        case CastText::AsmName: op.OperandText += rule.append; break;
        case CastText::HighByteName: op.OperandText += IsFourByte(op.OperandType) ? "HHH" : "H"; break;
        }
        op.OperandType = rule.resultType;
        op.OperandAttr = 0;
        return;
    }
    // Any other suffix would have to be a constant bit number; no symbol
    // has that type, so after its own lookup it is an invalid cast (a
    // suffix the lookup did not find has said so already).
    LookupVariable(report, suffix);
    if (Driver.ErrorCount == errors) ReportErrorCode(71);
}

}  // namespace

void ResolveOperand(int report, const std::string& text) {
    // The text without its prefix, read in place. Nothing the resolver
    // calls reads a token, so `text` (often TokenText) stays as it is.
    std::string_view work = text;
    char prefix = 0;
    if (!work.empty() && (work[0] == '-' || work[0] == '~')) {
        prefix = work[0];
        work.remove_prefix(1);
    }
    const size_t dot = work.find('.');
    CurrentOperandRecord& op = CurrentOperand;

    if (!work.empty() && (IsNumberStart(work[0]) || work[0] == '.') && dot != std::string::npos) {
        op.OperandType = TypeFloatConst;
        op.OperandText = text;
        op.OperandAttr = 0;
        return;
    }

    // The name before the suffix; most operands have neither prefix nor
    // suffix and are their own name, which is then not copied.
    std::string part;
    if (prefix != 0 || dot != std::string::npos) part = work.substr(0, dot);
    const std::string& name = prefix != 0 || dot != std::string::npos ? part : text;
    std::string suffix;
    const SuffixKind kind = SplitSuffix(work, dot, suffix);
    // `X.` names no bit: read as the whole variable it would write the
    // whole byte.
    if (dot != std::string::npos && kind == SuffixKind::None && !name.empty() && IsNameStart(name[0])) {
        if (report == 1) ReportError(1, "Bit number missing after " + name + ". (" + name + ".0 is bit 0)");
        op.OperandType = TypeNone;
        op.OperandText.clear();
        return;
    }

    if (FindLabel(0, name) == 1) {
        // A label is an address in program memory: L.HIGH or L.3 would be
        // read as the label itself.
        if (kind != SuffixKind::None) {
            if (report == 1) ReportError(1, "Label " + name + " has no bits or parts: " + std::string(work));
            op.OperandType = TypeNone;
            op.OperandText.clear();
            return;
        }
        op.OperandType = TypeLabel;
        op.OperandAttr = 0;
        op.OperandText = name;
        return;
    }
    if (kind == SuffixKind::Cast) {
        ApplyCast(report, name, suffix);
        return;
    }
    if (!name.empty() && IsNumberStart(name[0])) {
        ResolveIntegerLiteral(name, prefix);
    } else if (!name.empty() && IsNameStart(name[0])) {
        const uint32_t errors = Driver.ErrorCount;
        LookupVariable(report, name);
        if (Driver.ErrorCount != errors) return;  // an unknown name has no bits
        if (op.OperandType == TypeArray && PeekChar() == '[') {
            op.OperandType = TypeIndexed;
            return;
        }
    } else {
        return;  // nothing that names an operand
    }
    if (kind == SuffixKind::Numeric) ApplyBitSuffix(text, std::string(work.substr(dot + 1)));
}
