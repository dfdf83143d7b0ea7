// Program-memory data and what reads it. Each program places tables and
// zero-terminated strings (some of equal text) in a CONST block, which
// puts them before the code, and by ORG lines after the code, far above
// it: across 256-byte pages and 4 KB boundaries, and at the very end of
// program memory. A statement names its code model (CODE_MODEL SMALL or
// LARGE), or, while none before it has, reads under the settings' model
// with the switches of later statements after it; it often spoils
// TBLPTRU, points the table pointer at a datum (CODELOAD#EA;
// CODELOAD#ADDR of a WORD given the address by CODEPTR or a DWORD by
// ADDROF#LABEL_R32; ADDROF#LABEL_R24) and reads it: CODEMOVE#IR
// of every width into variables, CODEMOVE#II of every width and count form
// into RAM at FSR0, the string opcodes that copy a program-memory string
// (with RAM strings, characters and a second program string, by label or
// by an address held in a variable), or that compare one, the jump on the
// result recorded in a marker. Where an ORG placed the datum the holder of
// its address is known to the model; else the holder is left open.
#include "support/random_generator.h"
#include "support/string_cases.h"

namespace random_programs {

namespace {

// A string datum's text: its bytes up to the terminator.
std::vector<uint8_t> TextOf(const ProgramDatum& d) {
    return {d.bytes.begin(), std::find(d.bytes.begin(), d.bytes.end(), 0)};
}

std::vector<uint8_t> Slice(const ProgramDatum& d, size_t from, size_t count, size_t width) {
    std::vector<uint8_t> bytes(d.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                               d.bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
    bytes.resize(width, 0);
    return bytes;
}

uint32_t LittleEndian(const std::vector<uint8_t>& bytes) {
    uint32_t value = 0;
    for (size_t k = bytes.size(); k-- > 0;) value = value << 8 | bytes[k];
    return value;
}

}  // namespace

// Boundaries far above any program's code: the upper half of a part of 32
// KB or more, the top 1.5 KB of a smaller one. Each datum placed there
// straddles a boundary of its own (a 4 KB one when it can) or ends program
// memory: the part's, or the stand-in's that simulates it, where that is
// smaller; on a part whose configuration words follow program memory one
// always ends it.
void Generator::PlaceProgramData() {
    const uint32_t rom = std::min(part_->romSize, part_->simulatedRomSize);
    const uint32_t lowest = rom <= 0x2000 ? rom - 0x600 : rom / 2 + 0x1000;
    std::vector<uint32_t> boundaries;
    for (uint32_t b = lowest; b < rom; b += 0x100) boundaries.push_back(b);
    bool endTaken = false;
    std::string constBlock, placed;
    const int count = 4 + static_cast<int>(Below(5));
    for (int i = 0; i < count; ++i) {
        ProgramDatum d;
        d.label = "T" + std::to_string(i);
        d.isString = i < 2 || Chance(60);
        if (d.isString && i > 0 && Chance(30)) {
            d.bytes = TextOf(AnyString());  // equal texts at two places
        } else if (d.isString) {
            for (size_t k = Below(5); k > 0; --k) d.bytes.push_back(Chance(50) ? 'A' : 'B');
        } else {
            for (size_t k = 4 + Below(21); k > 0; --k) d.bytes.push_back(static_cast<uint8_t>(rng_()));
        }
        if (d.isString) d.bytes.push_back(0);
        if (d.bytes.size() % 2) d.bytes.push_back(0);  // no label depends on the assembler's padding
        const uint32_t size = static_cast<uint32_t>(d.bytes.size());
        if (boundaries.empty() || Chance(40)) {
            constBlock += d.label + ":\n" + DataLine(d.bytes);
        } else {
            // Where the configuration words follow program memory, a table
            // always ends just below them.
            if (!endTaken && (Chance(15) || part_->configInFlash)) {
                endTaken = true;
                d.address = rom - size;
            } else {
                std::vector<uint32_t> pool;
                for (uint32_t b : boundaries)
                    if (b % 0x1000 == 0) pool.push_back(b);
                if (pool.empty() || Chance(50)) pool = boundaries;
                const uint32_t b = pool[Below(pool.size())];
                std::erase_if(boundaries, [b](uint32_t other) { return other + 0x100 >= b && other <= b + 0x100; });
                d.address = b - 2 * static_cast<uint32_t>(Below(size / 2 + 1));
            }
            placed += "ORG " + std::to_string(*d.address) + "\n" + d.label + ":\n" + DataLine(d.bytes);
        }
        programData_.push_back(d);
    }
    program_.declarations.data = (constBlock.empty() ? "" : "CONST\n" + constBlock + "ENDCONST\n") + placed;
}

const ProgramDatum& Generator::AnyString() {
    for (;;) {
        const ProgramDatum& d = programData_[Below(programData_.size())];
        if (d.isString) return d;
    }
}

// Lines that give a WORD (small model) or a DWORD the datum's address, and
// the variable; what they do to RAM goes to `effect`. None when no such
// variable is free of the markers.
std::vector<std::string> Generator::HoldAddress(const ProgramDatum& d, bool large,
                                                std::function<void(ModelRam&)>& effect, ModelOperand& holder) {
    const Choice* h = WholeVariable(large || Chance(50) ? 4 : 2);
    if (!h || CoversMarker(h->model)) return {};
    holder = h->model;
    const std::optional<uint32_t> address = d.address;
    effect = [holder, address](ModelRam& ram) {
        if (address) WriteInteger(ram, holder, *address);
        else
            for (uint32_t at = holder.First(); at < holder.End(); ++at) ram.open.at(at) = true;
    };
    return {(holder.width == 4 ? "ADDROF#LABEL_R32 " : "CODEPTR ") + d.label + ", " + h->text};
}

// Lines that point the table pointer at the datum, often after TBLPTRU is
// spoilt; what they do to RAM goes to `effect`.
std::vector<std::string> Generator::PointTableAt(const ProgramDatum& d, bool large,
                                                 std::function<void(ModelRam&)>& effect) {
    effect = [](ModelRam&) {};
    std::vector<std::string> lines;
    if (Chance(50)) lines.push_back("TBLPTRU = " + std::to_string(1 + Below(63)));
    const size_t way = Below(10);
    if (way < 2) {
        lines.push_back("ADDROF#LABEL_R24 " + d.label);
        return lines;
    }
    if (way < 5) {
        ModelOperand holder;
        const std::vector<std::string> hold = HoldAddress(d, large, effect, holder);
        if (!hold.empty()) {
            lines.insert(lines.end(), hold.begin(), hold.end());
            lines.push_back("CODELOAD#ADDR " + hold.back().substr(hold.back().rfind(' ') + 1));
            return lines;
        }
    }
    lines.push_back("CODELOAD#EA " + d.label);
    return lines;
}

// One to three reads into variables, each going on where the one before
// left the table pointer.
RandomStatement Generator::TableRead(const std::vector<std::string>& head, bool large) {
    const ProgramDatum& d = programData_[Below(programData_.size())];
    std::function<void(ModelRam&)> effect;
    std::vector<std::string> lines = head;
    for (const std::string& line : PointTableAt(d, large, effect)) lines.push_back(line);
    std::vector<std::pair<ModelOperand, uint32_t>> writes;
    size_t offset = 0;
    for (size_t reads = 1 + Below(3); reads > 0; --reads) {
        const MoveWidths w = kMoveWidths[Below(std::size(kMoveWidths))];
        const size_t source = static_cast<size_t>(w.source), width = static_cast<size_t>(w.destination);
        if (offset + source > d.bytes.size()) break;
        const Choice* whole = WholeVariable(w.destination);
        if (width > 1 && !whole) break;
        const Choice destination = width == 1 ? ByteOperand() : *whole;
        lines.push_back(std::string("CODEMOVE#IR_") + w.name + " " + destination.text);
        writes.push_back({destination.model, LittleEndian(Slice(d, offset, source, width))});
        offset += source;
    }
    if (writes.empty()) return Copy();
    return {lines, [=](ModelRam& ram) {
                effect(ram);
                for (const auto& [destination, value] : writes) WriteInteger(ram, destination, value);
                return true;
            }};
}

// A copy into RAM at FSR0: a fixed width, or a count as a constant (of 8 or
// 16 bits) or in a WORD.
RandomStatement Generator::BlockRead(const std::vector<std::string>& head, bool large) {
    const ProgramDatum& d = programData_[Below(programData_.size())];
    std::string opcode;
    size_t count = 1 + Below(d.bytes.size()), written = count;
    const Choice* counter = nullptr;
    switch (Below(4)) {
    case 0: {
        const MoveWidths w = kMoveWidths[Below(std::size(kMoveWidths))];
        count = static_cast<size_t>(w.source);
        written = static_cast<size_t>(w.destination);
        opcode = std::string("CODEMOVE#II_") + w.name;
        break;
    }
    case 1: opcode = "CODEMOVE#II_C08 " + std::to_string(count); break;
    case 2: opcode = "CODEMOVE#II_C16 " + std::to_string(count); break;
    default:
        counter = WholeVariable(2);
        if (!counter) return Copy();
        opcode = "CODEMOVE#II_R16 " + counter->text;
    }
    if (count > d.bytes.size()) return Copy();
    const uint32_t to = RamRange(static_cast<int>(written));
    std::function<void(ModelRam&)> pointed, effect;
    std::vector<std::string> lines = head;
    if (counter) lines.push_back(counter->text + " = " + std::to_string(count));
    for (const std::string& line : PointAt(0, to, pointed)) lines.push_back(line);
    for (const std::string& line : PointTableAt(d, large, effect)) lines.push_back(line);
    lines.push_back(opcode);
    const ModelOperand n = counter ? counter->model : ModelOperand{ModelOperand::Constant};
    const std::vector<uint8_t> bytes = Slice(d, 0, count, written);
    return {lines, [=](ModelRam& ram) {
                if (counter) WriteInteger(ram, n, static_cast<uint32_t>(count));
                pointed(ram);
                effect(ram);
                // A holder may lie on the count.
                if (counter && (!Known(ram, n) || ReadInteger(ram, n) != count)) return false;
                WriteBytes(ram, to, bytes);
                return true;
            }};
}

namespace {

// The parts of a string opcode's result in order: P the program string at
// the table pointer, Q a second one (by label, or by the address a
// variable holds), S the RAM string at FSR1, R a byte variable, K a
// constant character; and whether the opcode terminates the result.
struct ProgramStringForm {
    const char* opcode;
    const char* parts;
    bool terminated;
    bool byAddress;  // Q's address in a variable
};
const ProgramStringForm kProgramStringForms[] = {
    {"ASSIGN#CS", "P", true, false},          {"CONCAT#CS", "PS", true, false},
    {"CONCAT#SC", "SP", true, false},         {"CONCAT#CSCS_EA", "PQ", true, false},
    {"CONCAT#CSCS_ADDR", "PQ", true, true},   {"CONCAT#SCSC_EA", "PQ", false, false},
    {"CONCAT#SCSC_ADDR", "PQ", false, true},  {"CONCATCHAR#CSR", "PR", true, false},
    {"CONCATCHAR#RCS", "RP", true, false},    {"CONCATCHAR#CCS", "KP", false, false},
    {"CONCATCHAR#CSC", "PK", false, false},
};

}  // namespace

RandomStatement Generator::ProgramStringWrite(const std::vector<std::string>& head, bool large) {
    const ProgramStringForm form = kProgramStringForms[Below(std::size(kProgramStringForms))];
    const std::string parts = form.parts;
    const ProgramDatum& p = AnyString();
    const ProgramDatum& q = AnyString();
    const uint32_t source = !strings_.empty() && Chance(70) ? strings_[Below(strings_.size())] : RamRange(1);
    const uint32_t to = RamRange(1);
    std::function<void(ModelRam&)> pointed, effect, held = [](ModelRam&) {};
    std::vector<std::string> lines = head, operands;
    if (parts.find('S') != std::string::npos) lines.push_back("LOAD#EA 1, " + std::to_string(source));
    for (const std::string& line : PointAt(0, to, pointed)) lines.push_back(line);
    for (const std::string& line : PointTableAt(p, large, effect)) lines.push_back(line);
    ModelOperand holder{ModelOperand::Constant}, character{ModelOperand::Constant};
    if (parts.find('Q') != std::string::npos) {
        if (!form.byAddress) {
            operands.push_back(q.label);
        } else {
            const std::vector<std::string> hold = HoldAddress(q, large, held, holder);
            if (hold.empty()) return Copy();
            lines.insert(lines.end(), hold.begin(), hold.end());
            operands.push_back(hold.back().substr(hold.back().rfind(' ') + 1));
        }
    }
    if (parts.find('R') != std::string::npos) {
        const Choice r = ByteOperand();
        character = r.model;
        operands.push_back(r.text);
    }
    if (parts.find('K') != std::string::npos) {
        character.number = 1 + static_cast<int64_t>(Below(255));
        operands.push_back(std::to_string(character.number));
    }
    std::string opcode = form.opcode;
    for (size_t k = 0; k < operands.size(); ++k) opcode += (k ? ", " : " ") + operands[k];
    lines.push_back(opcode);
    if (form.terminated) strings_.push_back(to);
    const uint32_t end = part_->ramEnd;
    const std::vector<uint8_t> pText = TextOf(p), qText = TextOf(q);
    return {lines, [=](ModelRam& ram) {
                pointed(ram);
                effect(ram);
                held(ram);
                std::vector<uint8_t> result;
                // What the code reads after it has begun to write.
                std::vector<std::pair<uint32_t, size_t>> read;
                for (char part : parts) {
                    if (part == 'P' || part == 'Q') {
                        const std::vector<uint8_t>& text = part == 'P' ? pText : qText;
                        result.insert(result.end(), text.begin(), text.end());
                    } else if (part == 'S') {
                        const auto text = ModelRamString(ram, source, end);
                        if (!text) return false;
                        result.insert(result.end(), text->begin(), text->end());
                        read.push_back({source, text->size() + 1});
                    } else {
                        if (!Known(ram, character)) return false;
                        result.push_back(static_cast<uint8_t>(ReadInteger(ram, character)));
                        if (part == 'R') read.push_back({character.address, 1});
                    }
                }
                if (form.byAddress) read.push_back({holder.address, static_cast<size_t>(holder.width)});
                if (form.terminated) result.push_back(0);
                if (to + result.size() > end) return false;
                for (const auto& [at, size] : read)
                    if (!RangesDisjoint(to, static_cast<uint32_t>(result.size()), at, static_cast<uint32_t>(size))) return false;
                WriteBytes(ram, to, result);
                return true;
            }};
}

// A comparison of a program string with a RAM string, a second program
// string or one character, then a jump on the result that the marker
// records.
RandomStatement Generator::ProgramStringCompare(const std::vector<std::string>& head, bool large) {
    const ProgramDatum& p = AnyString();
    const ProgramDatum& q = AnyString();
    const uint32_t ramString = !strings_.empty() && Chance(70) ? strings_[Below(strings_.size())] : RamRange(1);
    std::function<void(ModelRam&)> pointed = [](ModelRam&) {}, effect, held = [](ModelRam&) {};
    std::vector<std::string> lines = head;
    const size_t form = Below(5);
    if (form == 0)
        for (const std::string& line : PointAt(0, ramString, pointed)) lines.push_back(line);
    for (const std::string& line : PointTableAt(p, large, effect)) lines.push_back(line);
    ModelOperand character{ModelOperand::Constant}, holder;
    switch (form) {
    case 0: lines.push_back("COMPARE#SSC"); break;
    case 1: lines.push_back("COMPARE#CSCS_EA " + q.label); break;
    case 2: {
        const std::vector<std::string> hold = HoldAddress(q, large, held, holder);
        if (hold.empty()) return Copy();
        lines.insert(lines.end(), hold.begin(), hold.end());
        lines.push_back("COMPARE#CSCS_ADDR " + hold.back().substr(hold.back().rfind(' ') + 1));
        break;
    }
    case 3: {
        static const int64_t kCharacters[] = {'A', 'B', 0, 'C'};
        character.number = kCharacters[Below(std::size(kCharacters))];
        lines.push_back("COMPARECHAR#SCC " + std::to_string(character.number));
        break;
    }
    default: {
        const Choice r = ByteOperand();
        character = r.model;
        lines.push_back("COMPARECHAR#SCR " + r.text);
    }
    }
    const Var& marker = Marker();
    const bool onEqual = Chance(50);
    const std::string label = NewLabel();
    const uint32_t step = 1 + static_cast<uint32_t>(Below(50));
    lines.insert(lines.end(), {std::string(onEqual ? "EQUAL#STR " : "NOTEQUAL#STR ") + label,
                               marker.name + " = " + marker.name + " + " + std::to_string(step), label + ":"});
    const ModelOperand m{ModelOperand::Memory, marker.address, 1};
    const uint32_t end = part_->ramEnd;
    const std::vector<uint8_t> pText = TextOf(p), qText = TextOf(q);
    return {lines, [=](ModelRam& ram) {
                pointed(ram);
                effect(ram);
                held(ram);
                bool equal;
                if (form == 0) {
                    const auto text = ModelRamString(ram, ramString, end);
                    if (!text) return false;
                    equal = *text == pText;
                } else if (form <= 2) {
                    equal = pText == qText;
                } else {
                    // Only the first character counts, the terminator of an empty string included.
                    if (!Known(ram, character)) return false;
                    equal = (pText.empty() ? 0 : pText[0]) == static_cast<uint8_t>(ReadInteger(ram, character));
                }
                if (!Known(ram, m)) return false;
                if (equal != onEqual) WriteInteger(ram, m, ReadInteger(ram, m) + step);
                return true;
            }};
}

RandomStatement Generator::ProgramMemory() {
    const bool large = Chance(50);
    modelSwitched_ = true;
    return ProgramMemoryIn({large ? "CODE_MODEL LARGE" : "CODE_MODEL SMALL"}, large);
}

// A read under the code model the settings give, with no CODE_MODEL line of
// its own, while no statement before it has one: the switches of the
// statements after it must leave its code alone. Once a statement has
// switched the model, none is drawn.
RandomStatement Generator::ProgramMemoryUnswitched() {
    if (modelSwitched_) return {{}, [](ModelRam&) { return false; }};
    return ProgramMemoryIn({}, largeAtStart_);
}

RandomStatement Generator::ProgramMemoryIn(std::vector<std::string> head, bool large) {
    if (Chance(10)) head.push_back("CODE#PTR");
    switch (Below(4)) {
    case 0: return TableRead(head, large);
    case 1: return BlockRead(head, large);
    case 2: return ProgramStringWrite(head, large);
    default: return ProgramStringCompare(head, large);
    }
}

}  // namespace random_programs
