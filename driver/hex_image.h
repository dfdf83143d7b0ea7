// Where the bytes of the assembled image lie, read from its Intel HEX file.
#pragma once
#include "platform/text_list.h"

#include <cstdint>
#include <vector>

// The bytes of one data record: its first address and how many.
struct HexSpan {
    uint32_t first = 0;
    uint32_t count = 0;
};

// The data records of the file, each under the upper address of the
// extended linear address record before it; malformed lines are skipped.
std::vector<HexSpan> ReadHexSpans(const LineViews& hex);

// The image's bytes within [first, end).
uint32_t HexBytesWithin(const std::vector<HexSpan>& spans, uint32_t first, uint64_t end);
