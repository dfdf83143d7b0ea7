#include "tools/mpasmx/hex_bytes.h"

#include "platform/text_list.h"

#include <algorithm>
#include <array>

namespace {

enum RecordType { Data = 0, EndOfFile = 1, ExtendedSegment = 2, ExtendedLinear = 4 };

// The value of each character as a hex digit, -1 for the others: every
// character of the file goes through it.
using DigitTable = std::array<int8_t, 256>;

constexpr DigitTable MakeDigitTable() {
    DigitTable table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<size_t>(c)] = static_cast<int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                                            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                                   : -1);
    return table;
}

constexpr DigitTable kHexDigits = MakeDigitTable();

int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

// Byte `index` of a record, counted after its colon; -1 when its two
// characters are not hex digits.
int ByteAt(std::string_view line, size_t index) {
    const int high = HexDigit(line[1 + 2 * index]), low = HexDigit(line[2 + 2 * index]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The record's byte count, address offset and type, read where it stands.
struct Record {
    uint32_t count = 0, offset = 0, type = 0;
};

// False when the line is not hex pairs after a colon, or the count or the
// checksum do not fit.
bool ReadRecord(std::string_view line, Record& record) {
    if (line.empty() || line[0] != ':' || line.size() % 2 == 0) return false;
    const size_t size = (line.size() - 1) / 2;
    if (size < 5) return false;
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        const int byte = ByteAt(line, i);
        if (byte < 0) return false;
        sum = static_cast<uint8_t>(sum + byte);
    }
    record.count = static_cast<uint32_t>(ByteAt(line, 0));
    record.offset = static_cast<uint32_t>(ByteAt(line, 1) << 8 | ByteAt(line, 2));
    record.type = static_cast<uint32_t>(ByteAt(line, 3));
    return sum == 0 && size == record.count + 5u;
}

// The 16-bit value of an extended-address record.
uint32_t AddressWord(std::string_view line) { return static_cast<uint32_t>(ByteAt(line, 4) << 8 | ByteAt(line, 5)); }

// How many of the addresses [first, last) lie in [from, to).
uint64_t Overlap(uint64_t first, uint64_t last, uint64_t from, uint64_t to) {
    const uint64_t low = std::max(first, from), high = std::min(last, to);
    return high > low ? high - low : 0;
}

}  // namespace

bool CountHexBytes(std::string_view hex, uint32_t codeEnd, HexBytes& bytes) {
    bytes = HexBytes();
    uint32_t base = 0;
    Record r;
    // Line by line where the lines stand: no list of them is made.
    for (size_t pos = 0, end; pos < hex.size(); pos = end + 1) {
        end = std::min(hex.find('\n', pos), hex.size());
        const std::string_view line = TrimView(hex.substr(pos, end - pos));
        if (line.empty()) continue;
        if (!ReadRecord(line, r)) return false;
        switch (r.type) {
        case Data: {
            // The record's addresses [first, last), split at the end of the
            // code area and at the EEPROM.
            const uint64_t first = uint64_t{base} + r.offset, last = first + r.count;
            bytes.flash += static_cast<uint32_t>(Overlap(first, last, 0, std::min(codeEnd, kEepromBase)));
            bytes.eeprom += static_cast<uint32_t>(Overlap(first, last, kEepromBase, uint64_t{1} << 32));
            break;
        }
        case EndOfFile: return true;
        case ExtendedSegment:
        case ExtendedLinear:
            if (r.count != 2) return false;
            base = AddressWord(line) << (r.type == ExtendedSegment ? 4 : 16);
            break;
        default: break;
        }
    }
    return true;
}
