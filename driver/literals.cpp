#include "driver/literals.h"

#include "driver/errors.h"

LiteralResults Literal;

uint32_t ParseHex(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else break;
        value = value * 16 + digit;
    }
    return value;
}

uint32_t ParseBinary(const std::string& text) {
    uint32_t value = 0;
    for (char c : text) {
        if (c == '1') value = value * 2 + 1;
        else if (c == '0' || c == ' ') value = value * 2;
        else {
            ReportError(1, "Invalid number");
            return 0;
        }
    }
    return value;
}

static uint32_t ParseDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? 0u - value : value;
}

uint32_t ParseNumber(const std::string& text) {
    std::string work = text;
    uint32_t value;
    if (work.compare(0, 2, "0X") == 0) value = ParseHex(work.replace(0, 2, "  "));
    else if (work.compare(0, 2, "0B") == 0) value = ParseBinary(work.replace(0, 2, "  "));
    else if (work.compare(0, 1, "$") == 0) value = ParseHex(work.replace(0, 1, " "));
    else if (work.compare(0, 1, "%") == 0) value = ParseBinary(work.replace(0, 1, " "));
    else value = ParseDecimal(work);
    Literal.ExprValueText = std::to_string(static_cast<int32_t>(value));
    Literal.NumberLowText = std::to_string(value & 255);
    return value;
}
