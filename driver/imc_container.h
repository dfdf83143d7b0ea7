// The scrambled container in which the front end hands over the
// intermediate-code program and its companion file. The compiler reads it,
// imc_pack writes and opens it.
#pragma once
#include <cstdint>
#include <string>

// A four-byte little-endian magic, then the text with byte i combined (XOR)
// with ImcKeyTable[(i + 1) % 64].
constexpr uint32_t kImcMagic = 0x01ACCD75;
extern const uint8_t ImcKeyTable[64];

// Scrambles or unscrambles a container payload in place (XOR is its own
// inverse).
void ScrambleImc(std::string& payload);
// The whole container file for a text.
std::string MakeImcContainer(const std::string& text);
// Turns a container file's bytes into its text. False, with why (to follow
// the file's name), when they are too short for the magic or lack it.
bool OpenImcContainer(std::string& bytes, std::string& why);
