/*
 * Collects data records into a map by address, carrying the upper address half from each type 4
 * record to the records after it.
 */
#include "support/hex_file.h"

#include "support/test_support.h"

std::map<uint32_t, uint8_t> HexBytes(const std::string& path) {
    std::map<uint32_t, uint8_t> bytes;
    uint32_t upper = 0;
    for (const std::string& line : ReadLines(path)) {
        if (line.size() < 11 || line[0] != ':') continue;
        auto byteAt = [&](size_t i) { return static_cast<uint8_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16)); };
        const uint8_t count = byteAt(0), type = byteAt(3);
        const uint32_t offset = static_cast<uint32_t>(byteAt(1)) << 8 | byteAt(2);
        // Data bytes 00 30 make this 0x300000, so offset 0x0001 then means 0x300001.
        if (type == 4) upper = (static_cast<uint32_t>(byteAt(4)) << 8 | byteAt(5)) << 16;
        if (type != 0) continue;
        for (uint8_t k = 0; k < count; ++k) bytes[upper + offset + k] = byteAt(4 + k);
    }
    return bytes;
}
