#include "support/delay_reference.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// lowMHz, cycles per count, statement offset range, count-0 cycles, the
// last count that may take the count-0 time, cycles per high-byte step.
// Bands 17, 18 and 26 are the compiler's own bodies: one microsecond per
// count at the lower bound, within two cycles.
const std::vector<UsBandFigures> kBands = {
    {0, 0.9, -9.1, -1, 14, 29, 0},     {4, 1, 0, 2, 19, 20, 0},
    {5, 4.0 / 3, -5, 1.0 / 3, 19, 16, 0}, {6, 2, -8, -7, 20, 15, 0},
    {7, 2, 0, 1, 20, 11, 0},           {8, 2, 0, 2, 19, 10, 0},
    {9, 2, 6, 7, 19, 7, 0},            {10, 2.5, -0.5, 0, 17, 8, 0},
    {11, 3, -6, -6, 21, 10, 0},        {12, 3, 0, 0, 21, 8, 0},
    {13, 3, 7, 7, 46, 14, 0},          {14, 4, -35, -34, 15, 12, 1},
    {15, 4, -29, -28, 21, 12, 7},      {16, 4, 0, 0, 15, 4, 0},
    {17, 4.25, -2, 2, 10, 3, 0},       {18, 4.5, -2.5, 2, 17, 5, 0},
    {19, 5, 0, 0, 12, 3, 0},           {20, 5, 0, 0, 12, 3, 0},
    {21, 5.5, -34, -28.5, 18, 10, 0},  {22, 5.75, 1.25, 3.5, 12, 2, 0},
    {23, 6, -27, -27, 12, 7, 0},       {24, 6, 0, 0, 15, 3, 1},
    {25, 6.25, 0.75, 2.5, 12, 2, 0},   {26, 6.5, -2, 2, 12, 2, 0},
    {27, 6.75, -0.75, 1.5, 12, 2, 0},  {28, 7, -1, 2, 13, 2, 0},
    {29, 7.25, -1.25, 2.5, 14, 2, 0},  {30, 7.5, -1.5, 2, 14, 2, 0},
    {31, 8.25, -3.25, 0.5, 14, 2, 0},  {32, 8, 0, 0, 13, 2, 0},
    {33, 8.25, -1.25, 0.5, 14, 2, 0},  {34, 8.5, -4.5, 0, 14, 2, 0},
    {35, 8.75, -2.75, 1.5, 16, 2, 0},  {36, 9, -2, 2, 17, 2, 0},
    {37, 9.25, -1.25, 2.5, 18, 2, 0},  {38, 9.5, -1.5, 3, 19, 2, 0},
    {39, 9.75, -2.75, 2.5, 19, 2, 0},  {40, 10, -1, -1, 16, 2, 0},
    {41, 10.25, -2.25, 2.5, 20, 2, 0}, {42, 10.5, -1.5, 3, 21, 2, 0},
    {43, 10.75, -2.75, 2.5, 21, 2, 0}, {44, 11, -2, 4, 23, 2, 0},
    {45, 11.25, -2.25, 3.5, 23, 2, 0}, {46, 11.5, -2.5, 3, 23, 2, 0},
    {47, 12, -3, -3, 18, 2, 0},        {49, 12.25, -2.25, 4.5, 26, 2, 0},
    {50, 12.5, -2.5, 4, 26, 2, 0},     {51, 12.75, -2.75, 3.5, 26, 2, 0},
    {52, 13, -2, 4, 27, 2, 0},         {53, 13.25, -2.25, 4.5, 28, 2, 0},
    {54, 13.5, -2.5, 5, 29, 2, 0},     {55, 13.75, -2.75, 4.5, 29, 2, 0},
    {56, 14, 0, 0, 25, 2, 0},          {57, 14.25, -2.25, 4.5, 30, 2, 0},
    {58, 14.5, -2.5, 5, 31, 2, 0},     {59, 14.75, -2.75, 5.5, 32, 2, 0},
    {60, 15, 4, 4, 31, 2, 0},          {61, 15.25, -3.25, 4.5, 32, 2, 0},
    {62, 15.5, -2.5, 5, 33, 2, 0},     {63, 15.75, -2.75, 5.5, 34, 2, 0},
    {64, 16, 0, 0, 13, 1, 0},
};

constexpr double kEpsilon = 1e-9;

}  // namespace

const std::vector<UsBandFigures>& AllUsBandFigures() { return kBands; }

const UsBandFigures& UsFiguresAt(uint32_t clockHz) {
    const UsBandFigures* found = &kBands.front();
    for (const UsBandFigures& band : kBands)
        if (band.lowMHz * 1000000ull <= clockHz) found = &band;
    return *found;
}

uint32_t BandLowHz(const UsBandFigures& band) { return band.lowMHz == 0 ? 1 : band.lowMHz * 1000000; }

uint32_t BandHighHz(const UsBandFigures& band) {
    for (size_t i = 0; i + 1 < kBands.size(); ++i)
        if (&kBands[i] == &band) return kBands[i + 1].lowMHz * 1000000 - 1;
    return 256000000;
}

bool UsCyclesAsPromised(const UsBandFigures& band, uint32_t n, bool entry16, uint64_t cycles) {
    // The cost of the routine itself, and the statement it stands for: the
    // 16-bit entry skips the clrf of QMDLYUS, and its loads take 2 cycles more.
    const uint32_t loads = entry16 ? 5 : 3;
    if (cycles < loads) return false;
    const double body = static_cast<double>(cycles - loads) + (entry16 ? 1 : 0);
    if (n == 0) return std::abs(body - band.count0) < kEpsilon;
    // Small counts return at the first test; the tails test bits of what
    // is left, so their pads may make a few cycles of difference.
    if (n <= band.lastCount0) return body + 4 >= band.count0 && body <= band.count0 + 4;
    const double offset = body + 3 - n * band.rate;
    if (n <= 255) return offset >= band.offsetMin - kEpsilon && offset <= band.offsetMax + kEpsilon;
    // A count just above a multiple of 256 meets the high-byte step after
    // a short first round: up to 12 cycles more in the bands that count
    // two a pass.
    const double extra = 12 + (n >> 8) * band.perHighStep;
    return offset >= band.offsetMin - 2 - kEpsilon && offset <= band.offsetMax + extra + kEpsilon;
}

namespace {

// The cycles of a millisecond pass that hands `count` to QMDLYUS16, by the
// band's figures, the statement offset taken at the middle of its range.
// QMDLYUS16 costs what a DELAYUS statement's QMDLYUS costs (its movlw and
// call, 3 cycles, taken off) less the clrf; the pass adds 14 cycles of its
// own.
double ExpectedMsPassCycles(const UsBandFigures& band, uint32_t count) {
    const double offset = (band.offsetMin + band.offsetMax) / 2;
    const double statement = count * band.rate + (count / 256) * band.perHighStep + offset;
    const double atQmdlyus = std::max(statement - 3, static_cast<double>(band.count0));
    return atQmdlyus - 1 + 14;
}

}  // namespace

uint32_t ExpectedMsInnerCount(uint32_t clockHz) {
    const UsBandFigures& band = UsFiguresAt(clockHz);
    const double millisecond = clockHz / 4e3;
    uint32_t best = 7;
    double bestError = std::abs(ExpectedMsPassCycles(band, best) - millisecond);
    for (uint32_t count = 8; count <= 65535; ++count) {
        const double pass = ExpectedMsPassCycles(band, count);
        if (pass - millisecond > bestError) break;  // only longer passes follow
        if (std::abs(pass - millisecond) < bestError) {
            best = count;
            bestError = std::abs(pass - millisecond);
        }
    }
    return best;
}

uint64_t InlineDelayCycles(uint32_t clockHz, uint32_t us) {
    if (us == 0) return 0;
    const auto cycles = static_cast<uint64_t>(std::floor(clockHz / 4e6 * us + 0.5));
    return cycles == 0 ? 1 : cycles;
}

uint32_t InlineLimit(uint32_t clockHz) {
    const double limit = std::floor(768.0 / (clockHz / 4e6));
    return limit > 255 ? 255 : static_cast<uint32_t>(limit);
}
