// A long sweep (every band, every device) split into tests of its own, so
// that each stays short and ctest runs them side by side: shard s of n
// takes the items whose index leaves s when divided by n.
#pragma once
#include <cstddef>
#include <gtest/gtest.h>

constexpr int kShards = 8;

inline bool InShard(size_t index, int shard, int shards = kShards) {
    return static_cast<int>(index % static_cast<size_t>(shards)) == shard;
}

// The shard numbers as test parameters.
inline auto AllShards(int shards = kShards) { return testing::Range(0, shards); }
