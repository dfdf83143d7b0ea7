#include "driver/hex_image.h"

#include "platform/text_list.h"

#include <algorithm>

namespace {

const size_t kShortestRecord = 11;  // ':', count, address, type, checksum

// A field of a record; 0 when it is cut short or no number. Every record
// of the image is read this way, up to three times a compile.
uint32_t HexField(std::string_view record, size_t at, size_t digits) {
    if (at + digits > record.size()) return 0;
    uint32_t value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        const int digit = HexDigitValue(record[i]);
        if (digit < 0) return 0;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

}  // namespace

std::vector<HexSpan> ReadHexSpans(const LineViews& hex) {
    std::vector<HexSpan> spans;
    uint32_t upper = 0;
    for (std::string_view record : hex) {
        record = TrimView(record);
        if (record.size() < kShortestRecord || record[0] != ':') continue;
        const uint32_t count = HexField(record, 1, 2), offset = HexField(record, 3, 4), type = HexField(record, 7, 2);
        if (type == 4) upper = HexField(record, 9, 4) << 16;
        if (type == 0 && count > 0) spans.push_back({upper + offset, count});
    }
    return spans;
}

uint32_t HexBytesWithin(const std::vector<HexSpan>& spans, uint32_t first, uint64_t end) {
    uint32_t bytes = 0;
    for (const HexSpan& span : spans) {
        const uint64_t from = std::max<uint64_t>(span.first, first);
        const uint64_t to = std::min<uint64_t>(uint64_t{span.first} + span.count, end);
        if (to > from) bytes += static_cast<uint32_t>(to - from);
    }
    return bytes;
}
