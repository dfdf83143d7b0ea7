// Inline assembly as users write it: `@` lines after a label or after
// another statement, ASM blocks with comments (after a label or a
// statement, a statement after ENDASM), LIST and NOLIST around inline
// lines, a macro defined and called, conditional assembly (around a
// statement too) and a WHILE loop. Each adds to one byte: in place when it
// lies in the access bank, else in W, moved in and out by movff. No line
// selects a bank. The model adds what the lines as written add.
#include "support/random_generator.h"

namespace random_programs {

namespace {

// The lines that add `k` to the byte, in the form of an `@` line or of a
// block line (`prefix`).
std::vector<std::string> AddLines(const SkipByte& b, uint32_t k, const std::string& prefix) {
    if (b.access)
        return {prefix + "movlw " + std::to_string(k), prefix + "addwf " + b.name + ",F"};
    return {prefix + "movff " + b.name + ",WREG", prefix + "addlw " + std::to_string(k),
            prefix + "movff WREG," + b.name};
}

// W in from the byte, and back out: by movf and movwf in the access bank.
std::string IntoW(const SkipByte& b, const std::string& prefix) {
    return b.access ? prefix + "movf " + b.name + ",W" : prefix + "movff " + b.name + ",WREG";
}
std::string OutOfW(const SkipByte& b, const std::string& prefix) {
    return b.access ? prefix + "movwf " + b.name : prefix + "movff WREG," + b.name;
}

// An assembler condition and whether it holds.
struct AsmCondition {
    const char* text;
    bool holds;
};
const AsmCondition kConditions[] = {{"0", false}, {"1", true}, {"2 > 1", true}, {"3 == 4", false}};

}  // namespace

RandomStatement Generator::InlineAssembly() {
    const std::vector<SkipByte> bytes = InlineBytes();
    const Var& marker = Marker();
    const uint32_t step = 1 + static_cast<uint32_t>(Below(60));
    const std::string bump = marker.name + " = " + marker.name + " + " + std::to_string(step);
    if (bytes.empty()) return {{bump}, [=](ModelRam& ram) {
                                   const ModelOperand m{ModelOperand::Memory, marker.address, 1};
                                   WriteInteger(ram, m, ReadInteger(ram, m) + step);
                                   return true;
                               }};
    const SkipByte b = bytes[Below(bytes.size())];
    const uint32_t k = 1 + static_cast<uint32_t>(Below(50)), k2 = 1 + static_cast<uint32_t>(Below(50));
    const std::string label = NewLabel();
    std::vector<std::string> lines;
    uint32_t added = 0;    // to the byte
    uint32_t bumped = 0;   // to the marker
    auto add = [&](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    switch (Below(7)) {
    case 0: {  // a label and an `@` line on one line
        std::vector<std::string> at = AddLines(b, k, "@ ");
        const size_t form = Below(3);
        at[0] = form == 0 ? label + ": " + at[0] : form == 1 ? label + ":" + at[0] : label + ":@" + at[0].substr(2);
        add(at);
        added = k;
        break;
    }
    case 1: {  // an `@` line after another statement
        std::vector<std::string> at = AddLines(b, k, "@ ");
        at[0] = bump + " : " + at[0];
        add(at);
        added = k;
        bumped = step;
        break;
    }
    case 2: {  // a block with comments, after a label or a statement
        const size_t start = Below(4);
        const std::string starts[] = {"ASM", "ASM ; " + label, label + ": ASM", bump + " : ASM"};
        lines.push_back(starts[start]);
        if (start == 3) bumped += step;
        lines.push_back("; adds " + std::to_string(k) + " and " + std::to_string(k2));
        add({IntoW(b, " "), " addlw " + std::to_string(k) + " ; first", "\taddlw\t" + std::to_string(k2),
             OutOfW(b, "  ") + "\t; back"});
        const size_t end = Below(3);
        lines.push_back(end == 0 ? "ENDASM" : end == 1 ? "ENDASM ; done" : "ENDASM : " + bump);
        if (end == 2) bumped += step;
        added = k + k2;
        break;
    }
    case 3: {  // NOLIST and LIST around inline lines
        const bool block = Chance(50);
        const std::string prefix = block ? " " : "@ ";
        if (block) lines.push_back("ASM");
        lines.push_back(prefix + (Chance(50) ? "NOLIST" : "nolist"));
        add(AddLines(b, k, prefix));
        lines.push_back(prefix + (Chance(50) ? "list" : "LIST r=dec"));
        if (block) lines.push_back("ENDASM");
        added = k;
        break;
    }
    case 4: {  // a macro, defined in a block and called there or in `@` lines
        const bool expand = Chance(50);
        const int calls = 1 + static_cast<int>(Below(3));
        add({"ASM", label + " macro kk", " addlw kk", " endm", expand ? " expand" : " noexpand", IntoW(b, " ")});
        const bool atLines = Chance(50);
        for (int i = 0; i < calls; ++i) lines.push_back((atLines ? "@ " : " ") + label + " " + std::to_string(k));
        if (atLines) lines.insert(lines.end() - calls, "ENDASM");
        add({OutOfW(b, atLines ? "@ " : " ")});
        if (!atLines) lines.push_back("ENDASM");
        added = k * static_cast<uint32_t>(calls);
        break;
    }
    case 5: {  // conditional assembly: in a block, or around a statement
        const AsmCondition& c = kConditions[Below(std::size(kConditions))];
        if (Chance(50)) {
            add({"ASM", IntoW(b, " "), " if " + std::string(c.text), " addlw " + std::to_string(k), " else",
                 " addlw " + std::to_string(k2), " endif", OutOfW(b, " "), "ENDASM"});
            added = c.holds ? k : k2;
        } else {
            // The statement goes where the assembler assembles it; the
            // other part holds inline lines only.
            std::vector<std::string> inlinePart = AddLines(b, k, "@ ");
            std::vector<std::string> first = {bump}, second = inlinePart;
            if (!c.holds) std::swap(first, second);
            add({"@ if " + std::string(c.text)});
            add(first);
            lines.push_back("@ else");
            add(second);
            lines.push_back("@ endif");
            bumped = step;
        }
        break;
    }
    default: {  // a WHILE loop, run 0 to 4 times
        const uint32_t times = static_cast<uint32_t>(Below(5));
        const std::string counter = "LP" + label;
        add({"ASM", " variable " + counter + " = 0", IntoW(b, " "), " while " + counter + " < " + std::to_string(times),
             " addlw " + std::to_string(k), counter + " += 1", " endw", OutOfW(b, " "), "ENDASM"});
        added = k * times;
        break;
    }
    }
    const ModelOperand byte{ModelOperand::Memory, b.address, 1};
    const ModelOperand m{ModelOperand::Memory, marker.address, 1};
    return {lines, [=](ModelRam& ram) {
                if (!Known(ram, byte) || !Known(ram, m)) return false;
                WriteInteger(ram, byte, ReadInteger(ram, byte) + added);
                WriteInteger(ram, m, ReadInteger(ram, m) + bumped);
                return true;
            }};
}

}  // namespace random_programs
