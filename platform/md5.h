// MD5 digests, through libmd.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
public:
    Md5();
    void Update(const void* data, size_t size);
    Md5Digest Final();

private:
    alignas(8) unsigned char context_[128];
};

// The MD5 digest of a file (its name found as NativePath finds it); 16 zero
// bytes when it cannot be opened.
Md5Digest DigestFile(const std::string& path);
