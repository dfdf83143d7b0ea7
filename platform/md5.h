// MD5 digests, through libmd.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
public:
    Md5();
    void Update(const void* data, size_t size);
    Md5Digest Final();

private:
    alignas(8) unsigned char context_[128];
};
