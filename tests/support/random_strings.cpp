// The RAM string opcodes: a string is its bytes up to a terminating 0, the
// source at FSR1 (a second one at the address a WORD holds), the
// destination at FSR0. ASSIGN#SS copies; ASSIGNCHAR#CS/RS makes a string
// of one character; CONCAT#SS and CONCATCHAR# join strings and characters
// (a constant or a byte variable) in the order their letters name; every
// result is terminated. COMPARE#SS with EQUAL#STR or NOTEQUAL#STR jumps on
// equal strings. A source longer than 24 bytes, one that reads an unknown
// byte, and a result that would overlap what the statement reads or pass
// the end of RAM are left out.
#include "support/random_generator.h"

namespace random_programs {

namespace {

// One piece of a result: the string at FSR1 (S), the string a WORD points
// at (V), a constant character (C) or a byte variable's (R).
struct StringForm {
    const char* opcode;
    const char* pieces;
};
const StringForm kStringForms[] = {
    {"ASSIGN#SS", "S"},       {"ASSIGNCHAR#CS", "C"},   {"ASSIGNCHAR#RS", "R"},   {"CONCAT#SS", "SV"},
    {"CONCATCHAR#SC", "SC"}, {"CONCATCHAR#CS", "CS"}, {"CONCATCHAR#SR", "SR"}, {"CONCATCHAR#RS", "RS"},
    {"CONCATCHAR#CR", "CR"}, {"CONCATCHAR#RC", "RC"}, {"CONCATCHAR#RR", "RR"},
};

}  // namespace

RandomStatement Generator::StringStatement() {
    const uint32_t end = part_->ramEnd;
    auto source = [&] { return !strings_.empty() && Chance(70) ? strings_[Below(strings_.size())] : RamRange(1); };
    const uint32_t first = source(), second = source();
    const uint32_t to = RamRange(1);
    std::function<void(ModelRam&)> pointed;
    if (Chance(25)) {  // a comparison
        const Var& marker = Marker();
        const bool onEqual = Chance(50);
        const std::string label = NewLabel();
        const uint32_t step = 1 + static_cast<uint32_t>(Below(50));
        std::vector<std::string> lines = {"LOAD#EA 1, " + std::to_string(first)};
        for (const std::string& line : PointAt(0, second, pointed)) lines.push_back(line);
        lines.insert(lines.end(), {"COMPARE#SS", std::string(onEqual ? "EQUAL#STR " : "NOTEQUAL#STR ") + label,
                                   marker.name + " = " + marker.name + " + " + std::to_string(step), label + ":"});
        const ModelOperand m{ModelOperand::Memory, marker.address, 1};
        return {lines, [=](ModelRam& ram) {
                    pointed(ram);
                    const auto a = ModelRamString(ram, first, end), b = ModelRamString(ram, second, end);
                    if (!a || !b) return false;
                    if ((*a == *b) != onEqual) WriteInteger(ram, m, ReadInteger(ram, m) + step);
                    return true;
                }};
    }
    const StringForm form = kStringForms[Below(std::size(kStringForms))];
    const std::string pieces = form.pieces;
    std::vector<std::string> lines, operands;
    std::vector<ModelOperand> characters;  // of C and R, in order
    const Choice* holder = nullptr;
    for (char piece : pieces) {
        if (piece == 'S') lines.push_back("LOAD#EA 1, " + std::to_string(first));
        if (piece == 'V') {
            holder = WholeVariable(2);
            if (!holder) return Copy();
            lines.push_back(holder->text + " = " + std::to_string(second));
            operands.push_back(holder->text);
        }
        if (piece == 'C') {
            ModelOperand k{ModelOperand::Constant};
            k.number = 1 + static_cast<int64_t>(Below(255));
            characters.push_back(k);
            operands.push_back(std::to_string(k.number));
        }
        if (piece == 'R') {
            const Choice r = ByteOperand();
            characters.push_back(r.model);
            operands.push_back(r.text);
        }
    }
    for (const std::string& line : PointAt(0, to, pointed)) lines.push_back(line);
    std::string opcode = form.opcode;
    for (size_t k = 0; k < operands.size(); ++k) opcode += (k ? ", " : " ") + operands[k];
    lines.push_back(opcode);
    strings_.push_back(to);
    const ModelOperand v = holder ? holder->model : ModelOperand{ModelOperand::Constant};
    return {lines, [=](ModelRam& ram) {
                if (holder) WriteInteger(ram, v, second);
                pointed(ram);
                if (holder && ReadInteger(ram, v) != second) return false;
                std::vector<uint8_t> result;
                std::vector<std::pair<uint32_t, size_t>> read;  // the source strings' bytes, terminators included
                size_t character = 0;
                for (char piece : pieces) {
                    if (piece == 'S' || piece == 'V') {
                        const uint32_t at = piece == 'S' ? first : second;
                        const auto text = ModelRamString(ram, at, end);
                        if (!text) return false;
                        result.insert(result.end(), text->begin(), text->end());
                        read.push_back({at, text->size() + 1});
                        continue;
                    }
                    const ModelOperand& c = characters[character++];
                    if (!Known(ram, c)) return false;
                    result.push_back(static_cast<uint8_t>(ReadInteger(ram, c)));
                }
                result.push_back(0);
                if (to + result.size() > end) return false;
                // The code reads a source, the holder or a character after
                // writing the bytes before it.
                if (holder) read.push_back({v.address, 2});
                for (const ModelOperand& c : characters)
                    if (c.kind != ModelOperand::Constant) read.push_back({c.First(), 1});
                for (const auto& [at, size] : read)
                    if (!(to + result.size() <= at || at + size <= to)) return false;
                WriteBytes(ram, to, result);
                return true;
            }};
}

}  // namespace random_programs
