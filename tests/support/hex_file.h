// The bytes of an Intel HEX file, as the chip's programmer would write them.
#pragma once
#include <cstdint>
#include <map>
#include <string>

// Every data byte of the file by address (extended linear addresses
// applied); an unreadable file gives none.
std::map<uint32_t, uint8_t> HexBytes(const std::string& path);
