// The symbol table: a chained hash table from a name (compared in lower
// case) to its symbol number. New entries go to the tail of their chain and
// duplicates stay, so a lookup finds the oldest entry of a name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TSymItem {
    std::string key;  // lower-cased by TSymTable::Add
    int32_t value;
};

class TSymBucket {
public:
    void Clear() { items_.clear(); }
    bool Empty() const { return items_.empty(); }
    void Append(const std::string& key, int32_t value) { items_.push_back({key, value}); }
    // The value of the oldest entry whose key equals `name` lower-cased, or -1.
    int32_t Find(const std::string& name) const;

private:
    std::vector<TSymItem> items_;  // oldest first
};

class TSymTable {
public:
    explicit TSymTable(uint32_t bucketCount);

    void Clear();                  // empties every chain; the size stays
    void SetSize(uint32_t n);      // n empty chains; every entry is lost
    uint32_t BucketCount() const { return static_cast<uint32_t>(buckets_.size()); }

    uint32_t Hash(const std::string& key) const;
    void Add(const std::string& name, int32_t value);
    int32_t Find(const std::string& name) const;  // -1 when absent

private:
    std::vector<TSymBucket> buckets_;
    // The chains that hold entries: Clear, run before every pass, empties
    // these instead of walking all 30,000.
    std::vector<uint32_t> filled_;
};

// The ELF hash of a key, bytes taken as signed, before the bucket modulo.
uint32_t ElfHash(const std::string& key);

extern TSymTable SymbolTable;
