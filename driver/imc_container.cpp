/*
 * Packs text behind a magic number and unpacks it again with one XOR routine for both directions;
 * a refused input keeps its bytes, since opening changes the string only after the magic matches.
 */
#include "driver/imc_container.h"

const uint8_t ImcKeyTable[64] = {
    0x3c, 0x9e, 0x17, 0xa4, 0xd2, 0x6b, 0x58, 0xf0, 0xe1, 0x43, 0x7a, 0x9c, 0x05,
    0xbd, 0x2e, 0x88, 0x61, 0xf4, 0xa7, 0xd3, 0x0c, 0x5b, 0x9e, 0x24, 0x76, 0xe1,
    0xa8, 0xd4, 0x3f, 0x0b, 0x6c, 0x92, 0x75, 0xd8, 0xe3, 0xa1, 0x49, 0x0f, 0xbc,
    0x62, 0x57, 0xe9, 0xd4, 0xa2, 0x13, 0x3c, 0x8f, 0x6e, 0xb7, 0x05, 0x1d, 0xa9,
    0xc4, 0x6e, 0x2f, 0x88, 0x39, 0xa7, 0xd5, 0xc0, 0xe4, 0xb1, 0x72, 0x6f,
};

void ScrambleImc(std::string& payload) {
    // The key index runs one ahead: byte 0 takes entry 1, byte 63 wraps to entry 0.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(payload[i] ^ ImcKeyTable[(i + 1) % 64]);
}

std::string MakeImcContainer(const std::string& text) {
    std::string payload = text;
    ScrambleImc(payload);
    std::string file;
    for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>((kImcMagic >> shift) & 0xFF);
    return file + payload;
}

bool OpenImcContainer(std::string& bytes, std::string& why) {
    if (bytes.size() < 4) {
        why = "is too short for an intermediate-code container";
        return false;
    }
    uint32_t magic = 0;
    // Reads from the last byte down, so 75 CD AC 01 gives 0x01ACCD75; the cast prevents sign
    // extension.
    for (int k = 3; k >= 0; --k) magic = (magic << 8) | static_cast<uint8_t>(bytes[k]);
    if (magic != kImcMagic) {
        why = "is not an intermediate-code container (wrong magic)";
        return false;
    }
    // Must precede unscrambling, because key positions count from the payload's first byte, not
    // the file's.
    bytes.erase(0, 4);
    ScrambleImc(bytes);
    return true;
}
