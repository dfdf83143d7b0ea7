#include "driver/symbol_table.h"

#include "platform/text_list.h"

// Built small at program start; the compile resizes it to 30,000 chains.
TSymTable SymbolTable(6151);

namespace {

// The ELF hash of the bytes that `byte` gives for each character of `key`.
template <typename Byte>
uint32_t ElfHashOf(const std::string& key, Byte byte) {
    uint32_t h = 0;
    for (char b : key) {
        int32_t c = static_cast<signed char>(byte(b));
        h = h * 16 + static_cast<uint32_t>(c);
        // The top four bits are set exactly when h reaches 0x10000000: one
        // compare for the common case of a short name.
        if (h >= 0x10000000u) {
            const uint32_t g = h & 0xF0000000u;
            h ^= g >> 24;
            h ^= g;
        }
    }
    return h;
}

// Names are looked up far more often than added: they are lower-cased
// character by character as they are hashed and compared, not copied.
bool SameLowerCase(const std::string& key, const std::string& name) {
    if (key.size() != name.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (key[i] != LowerCaseChar(name[i])) return false;
    return true;
}

}  // namespace

TSymTable::TSymTable(uint32_t bucketCount) : heads_(bucketCount, 0), bucketCount_(bucketCount) {}

void TSymTable::Clear() {
    for (uint32_t b : filled_) heads_[b] = 0;
    filled_.clear();
    items_.clear();
}

void TSymTable::SetSize(uint32_t n) {
    if (n != heads_.size()) {
        heads_.assign(n, 0);
        bucketCount_ = n;
        filled_.clear();
    }
    Clear();
}

uint32_t ElfHash(const std::string& key) {
    return ElfHashOf(key, [](char c) { return c; });
}

uint32_t TSymTable::Hash(const std::string& key) const { return ElfHash(key) % BucketCount(); }

// A lookup finds the oldest entry of a name, so a later one could never be
// found: it is not linked, and a chain holds each name once.
void TSymTable::Add(const std::string& name, int32_t value) {
    if (Find(name) >= 0) return;
    std::string key = LowerCase(name);
    const uint32_t b = Hash(key);
    if (heads_[b] == 0) filled_.push_back(b);
    items_.push_back({std::move(key), value, heads_[b]});
    heads_[b] = static_cast<uint32_t>(items_.size());
}

// A chain holds each name once (Add): its first match is the entry.
int32_t TSymTable::Find(const std::string& name) const {
    for (uint32_t at = heads_[ElfHashOf(name, LowerCaseChar) % BucketCount()]; at != 0;) {
        const Item& item = items_[at - 1];
        if (SameLowerCase(item.key, name)) return item.value;
        at = item.next;
    }
    return -1;
}
