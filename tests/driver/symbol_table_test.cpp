// The hashed symbol table: lower-cased keys, ELF hash, oldest entry wins.
#include "driver/symbol_table.h"

#include <gtest/gtest.h>

namespace symbol_table_test {

TEST(SymbolTable, HashExamples) {
    EXPECT_EQ(ElfHash("wreg"), 518327u);
    EXPECT_EQ(TSymTable(30000).Hash("wreg"), 8327u);
    EXPECT_EQ(TSymTable(6151).Hash("wreg"), 1643u);
    EXPECT_EQ(TSymTable(30000).Hash("a"), 97u);
    EXPECT_EQ(ElfHash("abcdefgh"), 144358056u);
    EXPECT_EQ(ElfHash(""), 0u);
    // The byte 0xE9 adds -23, which sets the top bits and folds at once.
    EXPECT_EQ(ElfHash("\xE9"), 0x0FFFFF19u);
}

TEST(SymbolTable, FindsIgnoringCaseAndOldestFirst) {
    TSymTable table(30000);
    table.Add("PORTA", 5);
    EXPECT_EQ(table.Find("porta"), 5);
    EXPECT_EQ(table.Find("PortA"), 5);
    table.Add("x", 1);
    table.Add("X", 2);
    EXPECT_EQ(table.Find("x"), 1);
    EXPECT_EQ(table.Find("never"), -1);
    table.Clear();
    EXPECT_EQ(table.Find("porta"), -1);
    EXPECT_EQ(table.BucketCount(), 30000u);
    table.Add("a", 3);
    table.SetSize(6151);
    EXPECT_EQ(table.BucketCount(), 6151u);
    EXPECT_EQ(table.Find("a"), -1);
}

}  // namespace symbol_table_test
