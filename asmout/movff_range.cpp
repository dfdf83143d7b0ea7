#include "asmout/movff_range.h"

#include "driver/symbols.h"

namespace {
const uint32_t kMovffLimit = 4095;
}

bool OutsideMovffRange(uint32_t a, uint32_t b) { return a > kMovffLimit || b > kMovffLimit; }

bool OutsideMovffRangeByName(const std::string& a, const std::string& b) {
    // Both lookups run before the test, so each missing name is reported.
    uint32_t addressA = AddressOf(a);
    uint32_t addressB = AddressOf(b);
    return OutsideMovffRange(addressA, addressB);
}
