// The symbol table: a chained hash table from a name (compared in lower
// case) to its symbol number. A name added again keeps its first entry: a
// lookup finds the oldest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TSymTable {
public:
    explicit TSymTable(uint32_t bucketCount);

    void Clear();                  // empties every chain; the size stays
    void SetSize(uint32_t n);      // n empty chains; every entry is lost
    uint32_t BucketCount() const { return bucketCount_; }

    uint32_t Hash(const std::string& key) const;
    void Add(const std::string& name, int32_t value);
    int32_t Find(const std::string& name) const;  // -1 when absent

private:
    struct Item {
        std::string key;  // lower-cased by Add
        int32_t value;
        uint32_t next;    // the next older entry of the chain: its index + 1, 0 for none
    };
    // A chain is a number per bucket, not a list of its own: 30,000 empty
    // chains take 120 KB instead of 720 KB of fresh pages at every start.
    std::vector<uint32_t> heads_;  // the newest entry of each chain: its index + 1, 0 for none
    uint32_t bucketCount_;         // heads_.size(), read by every lookup
    std::vector<Item> items_;      // every entry, oldest first
    // The chains that hold entries: Clear, run before every pass, empties
    // these instead of walking all 30,000.
    std::vector<uint32_t> filled_;
};

// The ELF hash of a key, bytes taken as signed, before the bucket modulo.
uint32_t ElfHash(const std::string& key);

extern TSymTable SymbolTable;
