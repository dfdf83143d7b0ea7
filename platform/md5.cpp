/*
 * Runs libmd's digest over a context kept in the object's own storage: construction starts it,
 * Update feeds it and Final ends it.
 */
#include "platform/md5.h"

#include "platform/paths.h"

#include <fstream>
#include <md5.h>

static_assert(sizeof(MD5_CTX) <= 128, "MD5 context does not fit");

static MD5_CTX* Context(unsigned char* storage) { return reinterpret_cast<MD5_CTX*>(storage); }

Md5::Md5() { MD5Init(Context(context_)); }

void Md5::Update(const void* data, size_t size) {
    MD5Update(Context(context_), static_cast<const uint8_t*>(data), size);
}

Md5Digest Md5::Final() {
    Md5Digest digest;
    MD5Final(digest.data(), Context(context_));
    return digest;
}

Md5Digest DigestFile(const std::string& path) {
    Md5Digest digest{};
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return digest;
    Md5 md5;
    // A short last block fails the stream, so gcount keeps the loop going: 5000 bytes go in as
    // 4096, then 904.
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) md5.Update(block, static_cast<size_t>(in.gcount()));
    return md5.Final();
}
