// The pointer opcodes: FSR0 and FSR1 loaded by LOAD#EA, or FSR0 by
// LOAD#ADDR from a WORD given an address (by VARPTR where a variable
// starts there); the typed moves MOVE#RI/CI/IR/II of every width (a wider
// destination zero-filled, a constant now and then at an edge of its
// width), block copies MOVE#II_C08/C16/R16 and block clears
// CLEAR#VAR_C08/C16/R16 with counts at the edges of W and past a byte
// (SIGN#EXTEND is the signed family's). Each statement
// loads its own pointers; a source and a destination never overlap.
#include "support/random_generator.h"

namespace random_programs {

const MoveWidths kMoveWidths[6] = {{"0808", 1, 1}, {"0816", 1, 2}, {"0832", 1, 4},
                                   {"1616", 2, 2}, {"1632", 2, 4}, {"3232", 4, 4}};

bool RangesDisjoint(uint32_t a, uint32_t aCount, uint32_t b, uint32_t bCount) { return a + aCount <= b || b + bCount <= a; }

RandomStatement Generator::PointerMove() {
    const MoveWidths w = kMoveWidths[Below(std::size(kMoveWidths))];
    const uint32_t s = static_cast<uint32_t>(w.source), d = static_cast<uint32_t>(w.destination);
    std::function<void(ModelRam&)> pointed;
    const auto zeroExtended = [d](uint32_t value) {
        std::vector<uint8_t> bytes(d, 0);
        for (uint32_t k = 0; k < 4 && k < d; ++k) bytes[k] = static_cast<uint8_t>(value >> 8 * k);
        return bytes;
    };
    switch (Below(6)) {
    case 0: {  // a variable to FSR0
        const Choice* v = WholeVariable(w.source);
        if (!v) return Copy();
        const uint32_t to = RamRange(w.destination);
        if (!RangesDisjoint(v->model.address, s, to, d)) return PointerMove();
        std::vector<std::string> lines = PointAt(0, to, pointed);
        lines.push_back(std::string("MOVE#RI_") + w.name + " " + v->text);
        const ModelOperand source = v->model;
        return {lines, [=](ModelRam& ram) {
                    pointed(ram);
                    if (!Known(ram, source)) return false;
                    WriteBytes(ram, to, zeroExtended(ReadInteger(ram, source)));
                    return true;
                }};
    }
    case 1: {  // a constant to FSR0, now and then at an edge of its width, signed or unsigned
        const uint32_t all = s == 4 ? 0xFFFFFFFFu : (1u << 8 * s) - 1;
        const int64_t lowest = -(int64_t{1} << (8 * s - 1));
        const int64_t edges[] = {0, all, lowest, -1};
        const int64_t written = Chance(25) ? edges[Below(std::size(edges))] : static_cast<int64_t>(rng_() & all);
        const uint32_t value = static_cast<uint32_t>(written) & all;
        const uint32_t to = RamRange(w.destination);
        std::vector<std::string> lines = PointAt(0, to, pointed);
        lines.push_back(std::string("MOVE#CI_") + w.name + " " + std::to_string(written));
        return {lines, [=](ModelRam& ram) {
                    pointed(ram);
                    WriteBytes(ram, to, zeroExtended(value));
                    return true;
                }};
    }
    case 2: {  // FSR1 to a variable
        const Choice* v = WholeVariable(w.destination);
        if (!v) return Copy();
        const uint32_t from = RamRange(w.source);
        if (!RangesDisjoint(from, s, v->model.address, d)) return PointerMove();
        const ModelOperand destination = v->model;
        return {{"LOAD#EA 1, " + std::to_string(from), std::string("MOVE#IR_") + w.name + " " + v->text},
                [=](ModelRam& ram) {
                    if (!BytesKnown(ram, from, s)) return false;
                    WriteInteger(ram, destination, ReadInteger(ram, {ModelOperand::Memory, from, w.source}));
                    return true;
                }};
    }
    case 3: {  // FSR1 to FSR0
        const uint32_t from = RamRange(w.source), to = RamRange(w.destination);
        if (!RangesDisjoint(from, s, to, d)) return PointerMove();
        std::vector<std::string> lines = PointAt(0, to, pointed);
        lines.insert(lines.begin(), "LOAD#EA 1, " + std::to_string(from));
        lines.push_back(std::string("MOVE#II_") + w.name);
        return {lines, [=](ModelRam& ram) {
                    pointed(ram);
                    if (!BytesKnown(ram, from, s)) return false;
                    WriteBytes(ram, to, zeroExtended(ReadInteger(ram, {ModelOperand::Memory, from, w.source})));
                    return true;
                }};
    }
    default: {  // a block copied or cleared, the count a constant or a WORD
        const bool copy = Chance(50);
        static const char* const kForms[] = {"_C08", "_C16", "_R16"};
        const std::string form = kForms[Below(3)];
        // The edges of each count: 0, 1 and 255 in W; past a byte in PRODH:PRODL.
        static const uint32_t kCounts[] = {0, 1, 2, 3, 7, 16, 33, 100, 254, 255};
        static const uint32_t kWideCounts[] = {256, 257, 300, 511, 512, 700};
        uint32_t count = form != "_C08" && Chance(30) ? kWideCounts[Below(std::size(kWideCounts))]
                                                      : kCounts[Below(std::size(kCounts))];
        if (form == "_C08" && count == 0 && !Chance(20)) count = 1;
        const uint32_t bytes = form == "_C08" && count == 0 ? 256 : count;  // a count of 0 in W: 256 times
        if (bytes + 2 * CaseProgram::kFirstFree > part_->ramEnd / 2) return PointerMove();
        const uint32_t from = RamRange(static_cast<int>(bytes)), to = RamRange(static_cast<int>(bytes));
        if (copy && !RangesDisjoint(from, bytes, to, bytes)) return PointerMove();
        std::vector<std::string> lines;
        const Choice* counter = form == "_R16" ? WholeVariable(2) : nullptr;
        if (form == "_R16" && !counter) return PointerMove();
        if (counter) lines.push_back(counter->text + " = " + std::to_string(count));
        if (copy) lines.push_back("LOAD#EA 1, " + std::to_string(from));
        for (const std::string& line : PointAt(0, to, pointed)) lines.push_back(line);
        lines.push_back(std::string(copy ? "MOVE#II" : "CLEAR#VAR") + form + " " +
                        (counter ? counter->text : std::to_string(count)));
        const ModelOperand n = counter ? counter->model : ModelOperand{ModelOperand::Constant};
        return {lines, [=](ModelRam& ram) {
                    if (counter) WriteInteger(ram, n, count);
                    pointed(ram);
                    // The pointer's holder may lie on the count.
                    if (counter && (!Known(ram, n) || ReadInteger(ram, n) != count)) return false;
                    if (copy && !BytesKnown(ram, from, bytes)) return false;
                    std::vector<uint8_t> block(bytes, 0);
                    if (copy)
                        for (uint32_t k = 0; k < bytes; ++k) block[k] = ram.bytes.at(from + k);
                    WriteBytes(ram, to, block);
                    return true;
                }};
    }
    }
}

}  // namespace random_programs
