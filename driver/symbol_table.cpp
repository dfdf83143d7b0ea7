#include "driver/symbol_table.h"

#include "platform/text_list.h"

// Built small at program start; the compile resizes it to 30,000 chains.
TSymTable SymbolTable(6151);

int32_t TSymBucket::Find(const std::string& key) const {
    for (const TSymItem& item : items_)
        if (item.key == key) return item.value;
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

uint32_t ElfHash(const std::string& key) {
    uint32_t h = 0;
    for (char b : key) {
        int32_t c = static_cast<signed char>(b);
        h = h * 16 + static_cast<uint32_t>(c);
        uint32_t g = h & 0xF0000000u;
        if (g != 0) {
            h ^= g >> 24;
            h ^= g;
        }
    }
    return h;
}

uint32_t TSymTable::Hash(const std::string& key) const { return ElfHash(key) % BucketCount(); }

void TSymTable::Add(const std::string& name, int32_t value) {
    std::string key = LowerCase(name);
    const uint32_t b = Hash(key);
    if (buckets_[b].Empty()) filled_.push_back(b);
    buckets_[b].Append(key, value);
}

int32_t TSymTable::Find(const std::string& name) const {
    std::string key = LowerCase(name);
    return buckets_[Hash(key)].Find(key);
}
