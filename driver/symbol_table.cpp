#include "driver/symbol_table.h"

#include "platform/text_list.h"

// Built small at program start; the compile resizes it to 30,000 chains.
TSymTable SymbolTable(6151);

// Names are looked up far more often than added: they are lower-cased
// character by character as they are compared, not copied.
static bool SameLowerCase(const std::string& key, const std::string& name) {
    if (key.size() != name.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (key[i] != LowerCaseChar(name[i])) return false;
    return true;
}

int32_t TSymBucket::Find(const std::string& name) const {
    for (const TSymItem& item : items_)
        if (SameLowerCase(item.key, name)) return item.value;
    return -1;
}

TSymTable::TSymTable(uint32_t bucketCount) : buckets_(bucketCount) {}

void TSymTable::Clear() {
    for (uint32_t b : filled_) buckets_[b].Clear();
    filled_.clear();
}

void TSymTable::SetSize(uint32_t n) {
    if (n == buckets_.size()) {
        Clear();
        return;
    }
    buckets_.clear();
    buckets_.resize(n);
    filled_.clear();
}

namespace {

// The ELF hash of the bytes that `byte` gives for each character of `key`.
template <typename Byte>
uint32_t ElfHashOf(const std::string& key, Byte byte) {
    uint32_t h = 0;
    for (char b : key) {
        int32_t c = static_cast<signed char>(byte(b));
        h = h * 16 + static_cast<uint32_t>(c);
        uint32_t g = h & 0xF0000000u;
        if (g != 0) {
            h ^= g >> 24;
            h ^= g;
        }
    }
    return h;
}

}  // namespace

uint32_t ElfHash(const std::string& key) {
    return ElfHashOf(key, [](char c) { return c; });
}

uint32_t TSymTable::Hash(const std::string& key) const { return ElfHash(key) % BucketCount(); }

void TSymTable::Add(const std::string& name, int32_t value) {
    std::string key = LowerCase(name);
    const uint32_t b = Hash(key);
    if (buckets_[b].Empty()) filled_.push_back(b);
    buckets_[b].Append(key, value);
}

int32_t TSymTable::Find(const std::string& name) const {
    return buckets_[ElfHashOf(name, LowerCaseChar) % BucketCount()].Find(name);
}
