#include "driver/hex_image.h"

#include <algorithm>
#include <charconv>

namespace {

const size_t kShortestRecord = 11;  // ':', count, address, type, checksum

// A field of a record; 0 when it is cut short or no number.
uint32_t HexField(std::string_view record, size_t at, size_t digits) {
    uint32_t value = 0;
    if (at + digits > record.size()) return 0;
    const auto [end, error] = std::from_chars(record.data() + at, record.data() + at + digits, value, 16);
    return error == std::errc() && end == record.data() + at + digits ? value : 0;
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
