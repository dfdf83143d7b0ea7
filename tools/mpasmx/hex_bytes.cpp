#include "tools/mpasmx/hex_bytes.h"

namespace {

enum RecordType { Data = 0, EndOfFile = 1, ExtendedSegment = 2, ExtendedLinear = 4 };

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The record's bytes after the colon; false when they are not hex pairs
// or the count or checksum do not fit.
bool DecodeRecord(const std::string& line, std::vector<uint8_t>& record) {
    record.clear();
    if (line.empty() || line[0] != ':' || line.size() % 2 == 0) return false;
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
        int high = HexDigit(line[i]), low = HexDigit(line[i + 1]);
        if (high < 0 || low < 0) return false;
        record.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    if (record.size() < 5 || record.size() != record[0] + 5u) return false;
    uint8_t sum = 0;
    for (uint8_t b : record) sum = static_cast<uint8_t>(sum + b);
    return sum == 0;
}

}  // namespace

bool CountHexBytes(const TextList& hex, uint32_t codeEnd, HexBytes& bytes) {
    bytes = HexBytes();
    uint32_t base = 0;
    std::vector<uint8_t> r;
    for (const std::string& raw : hex) {
        std::string line = Trim(raw);
        if (line.empty()) continue;
        if (!DecodeRecord(line, r)) return false;
        const uint32_t count = r[0];
        const uint32_t offset = (r[1] << 8) | r[2];
        switch (r[3]) {
        case Data:
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t address = base + offset + i;
                if (address >= kEepromBase) ++bytes.eeprom;
                else if (address < codeEnd) ++bytes.flash;
            }
            break;
        case EndOfFile: return true;
        case ExtendedSegment: base = ((r[4] << 8) | r[5]) << 4; break;
        case ExtendedLinear: base = ((r[4] << 8) | r[5]) << 16; break;
        default: break;
        }
    }
    return true;
}
