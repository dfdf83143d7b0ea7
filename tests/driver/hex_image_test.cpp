// Reading where the image's bytes lie from its Intel HEX records.
#include "driver/hex_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hex_image_test {

namespace {

// Feeds text records to ReadHexSpans through SpansOf and compares the address and length of the
// spans that come back. HexBytesWithin is tested separately on spans written by hand, so its
// totals do not depend on the record reader.
struct SpanCase {
    std::vector<std::string> records;
    std::vector<HexSpan> spans;
};

std::vector<HexSpan> SpansOf(const std::vector<std::string>& records) {
    LineViews lines(records.begin(), records.end());
    return ReadHexSpans(lines);
}

}  // namespace

TEST(HexImage, ReadsDataRecordsUnderTheirUpperAddress) {
    // An extended address moves the records after it: 0x0030 puts offset 0 at 0x300000, and a
    // later 0x0000 brings offset 8 back to 0x0008. The lower-case row ends in 00, which is not its
    // checksum, yet its span is still expected.
    const SpanCase cases[] = {
        {{":0400000001020304F2"}, {{0x0000, 4}}},
        {{":0A0010000102030405060708090AA1"}, {{0x0010, 10}}},
        {{":0a00ab000102030405060708090a00"}, {{0x00AB, 10}}},  // lower-case digits
        {{"  :0100200000DF  "}, {{0x0020, 1}}},                   // blanks around the record
        {{":020000040030CA", ":01000000FF00"}, {{0x300000, 1}}},  // extended linear address
        {{":020000040030CA", ":020000040000FA", ":01000800FF00"}, {{0x0008, 1}}},
        {{":00000001FF"}, {}},                                    // end of file
        {{":0000000000"}, {}},                                    // no bytes
        {{":0G00000001020304F2"}, {}},                            // count not hex: read as none
        {{":04000", "0400000001020304F2", ""}, {}},               // cut short, no colon, empty
        {{":04F0000001020304F2", ":02FFF000AABB00"}, {{0xF000, 4}, {0xFFF0, 2}}},
    };
    for (const SpanCase& c : cases) {
        const std::vector<HexSpan> spans = SpansOf(c.records);
        // A wrong count must stop the test here, because the loop indexes both lists.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.records.front();
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].first, c.spans[i].first) << c.records.front();
            EXPECT_EQ(spans[i].count, c.spans[i].count) << c.records.front();
        }
    }
}

TEST(HexImage, CountsTheBytesWithinARange) {
    const std::vector<HexSpan> spans = {{0x0000, 16}, {0xF00000, 8}, {0xF00010, 4}};
    EXPECT_EQ(HexBytesWithin(spans, 0xF00000, 0xF00400), 12u);
    // Spans are clipped at both sides and the range end is exclusive: 4 bytes from 0xF00004, then
    // 0xF00010 and 0xF00011, make 6.
    EXPECT_EQ(HexBytesWithin(spans, 0xF00004, 0xF00012), 6u);
    EXPECT_EQ(HexBytesWithin(spans, 0x0008, 0x0010), 8u);
    EXPECT_EQ(HexBytesWithin(spans, 0x0100, 0x0200), 0u);
}

}  // namespace hex_image_test
