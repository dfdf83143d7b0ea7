// Inline assembly as users write it: `@` lines after a label or after
// another statement, ASM blocks with comments (after a label or a
// statement, a statement after ENDASM), LIST and NOLIST around inline
// lines, a macro defined and called, conditional assembly (around a
// statement too), a WHILE loop, a macro holding a WHILE loop and an
// IF ... ELSE, defined after a skip, and jumps relative to `$` forward
// over instructions and back into a counted loop. Each adds to one byte (the last to
// two): in place (kvc selects the bank of a banked byte, also inside a
// macro's body, a branch of conditional assembly or a WHILE loop, where
// the select may run once, many times or never), else in W, moved in and
// out by movff. No line selects a bank itself. The model adds what the
// lines as written add.
#include "support/random_generator.h"

namespace random_programs {

namespace {

// The lines that add `k` to the byte, in the form of an `@` line or of a
// block line (`prefix`): in place when `direct`.
std::vector<std::string> AddLines(const SkipByte& b, uint32_t k, const std::string& prefix, bool direct) {
    if (direct)
        return {prefix + "movlw " + std::to_string(k), prefix + "addwf " + b.name + ",F"};
    return {prefix + "movff " + b.name + ",WREG", prefix + "addlw " + std::to_string(k),
            prefix + "movff WREG," + b.name};
}

// W in from the byte, and back out: by movf and movwf when `direct`.
std::string IntoW(const SkipByte& b, const std::string& prefix, bool direct) {
    return direct ? prefix + "movf " + b.name + ",W" : prefix + "movff " + b.name + ",WREG";
}
std::string OutOfW(const SkipByte& b, const std::string& prefix, bool direct) {
    return direct ? prefix + "movwf " + b.name : prefix + "movff WREG," + b.name;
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
    const bool direct = b.access || Chance(50);
    const uint32_t k = 1 + static_cast<uint32_t>(Below(50)), k2 = 1 + static_cast<uint32_t>(Below(50));
    const std::string label = NewLabel();
    std::vector<std::string> lines;
    uint32_t added = 0;    // to the byte
    SkipByte b2 = b;       // a second byte, and what is added to it
    uint32_t added2 = 0;
    bool zeroSecond = false;  // the second byte is left at 0 instead
    uint32_t bumped = 0;   // to the marker
    auto add = [&](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    switch (Below(9)) {
    case 0: {  // a label and an `@` line on one line
        std::vector<std::string> at = AddLines(b, k, "@ ", direct);
        const size_t form = Below(3);
        at[0] = form == 0 ? label + ": " + at[0] : form == 1 ? label + ":" + at[0] : label + ":@" + at[0].substr(2);
        add(at);
        added = k;
        break;
    }
    case 1: {  // an `@` line after another statement
        std::vector<std::string> at = AddLines(b, k, "@ ", direct);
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
        add({IntoW(b, " ", direct), " addlw " + std::to_string(k) + " ; first", "\taddlw\t" + std::to_string(k2),
             OutOfW(b, "  ", direct) + "\t; back"});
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
        add(AddLines(b, k, prefix, direct));
        lines.push_back(prefix + (Chance(50) ? "list" : "LIST r=dec"));
        if (block) lines.push_back("ENDASM");
        added = k;
        break;
    }
    case 4: {  // a macro, defined in a block and called there or in `@` lines
        const bool expand = Chance(50);
        const int calls = 1 + static_cast<int>(Below(3));
        const bool atLines = Chance(50);
        // The macro adds to W, or (`direct`) to the byte itself, selecting
        // its bank wherever it is called.
        if (direct) add({"ASM", label + " macro kk", " movlw kk", " addwf " + b.name + ",F", " endm",
                         expand ? " expand" : " noexpand"});
        else add({"ASM", label + " macro kk", " addlw kk", " endm", expand ? " expand" : " noexpand", IntoW(b, " ", false)});
        for (int i = 0; i < calls; ++i) lines.push_back((atLines ? "@ " : " ") + label + " " + std::to_string(k));
        if (atLines) lines.insert(lines.end() - calls, "ENDASM");
        if (!direct) add({OutOfW(b, atLines ? "@ " : " ", false)});
        if (!atLines) lines.push_back("ENDASM");
        added = k * static_cast<uint32_t>(calls);
        break;
    }
    case 5: {  // conditional assembly: in a block, or around a statement
        const AsmCondition& c = kConditions[Below(std::size(kConditions))];
        if (Chance(50)) {
            if (direct) {
                add({"ASM", " if " + std::string(c.text)});
                add(AddLines(b, k, " ", true));
                lines.push_back(" else");
                add(AddLines(b, k2, " ", true));
                add({" endif", "ENDASM"});
            } else {
                add({"ASM", IntoW(b, " ", false), " if " + std::string(c.text), " addlw " + std::to_string(k), " else",
                     " addlw " + std::to_string(k2), " endif", OutOfW(b, " ", false), "ENDASM"});
            }
            added = c.holds ? k : k2;
        } else {
            // The statement goes where the assembler assembles it; the
            // other part holds inline lines only.
            std::vector<std::string> inlinePart = AddLines(b, k, "@ ", direct);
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
    case 7: {  // a macro holding a loop and an IF ... ELSE, on two bytes
        b2 = bytes[Below(bytes.size())];
        const uint32_t times = static_cast<uint32_t>(Below(4));
        const AsmCondition& c = kConditions[Below(std::size(kConditions))];
        const std::string counter = "LP" + label;
        lines.push_back("ASM");
        // The skip guards the nop after the definition, none of its lines.
        const bool skipBefore = Chance(50);
        if (skipBefore) lines.push_back(" btfsc WREG,7");
        add({label + " macro", " local " + counter, counter + " = 0",
             " while " + counter + " < " + std::to_string(times)});
        add(AddLines(b, k, " ", true));
        add(AddLines(b2, k2, " ", true));
        add({counter + " += 1", " endw", " if " + std::string(c.text)});
        add(AddLines(b2, k, " ", true));
        lines.push_back(" else");
        add(AddLines(b, k2, " ", true));
        lines.push_back(" endif");
        add(AddLines(b, 1, " ", true));
        lines.push_back(" endm");
        if (skipBefore) lines.push_back(" nop");
        const uint32_t calls = 1 + static_cast<uint32_t>(Below(2));
        for (uint32_t i = 0; i < calls; ++i) lines.push_back(" " + label);
        lines.push_back("ENDASM");
        added = calls * (times * k + (c.holds ? 0 : k2) + 1);
        added2 = calls * (times * k2 + (c.holds ? k : 0));
        break;
    }
    case 8: {  // jumps relative to `$` over and back across access-bank bytes
        std::vector<SkipByte> access;
        for (const SkipByte& a : bytes)
            if (a.Access() && a.address != b.address) access.push_back(a);
        if (!b.Access() || access.empty()) {
            lines.push_back(bump);
            bumped = step;
            break;
        }
        const SkipByte other = access[Below(access.size())];
        const bool block = Chance(50);
        const std::string prefix = block ? " " : "@ ";
        if (block) lines.push_back("ASM");
        // Forward over 1 to 3 increments of the other byte, which never run.
        const int over = 1 + static_cast<int>(Below(3));
        const bool longJump = Chance(50);
        lines.push_back(prefix + (longJump ? "goto $ + " + std::to_string(4 + 2 * over)
                                           : "bra $ + " + std::to_string(2 + 2 * over)));
        for (int i = 0; i < over; ++i) lines.push_back(prefix + "incf " + other.name + ",f");
        // Back over the addition, counted down in the other byte.
        const uint32_t times = 1 + static_cast<uint32_t>(Below(4));
        add({prefix + "movlw " + std::to_string(times), prefix + "movwf " + other.name});
        add(AddLines(b, k, prefix, true));
        add({prefix + "decfsz " + other.name + ",f", prefix + "bra $ - 6"});
        if (block) lines.push_back("ENDASM");
        added = k * times;
        b2 = other;  // left at 0 by the count
        added2 = 0;
        zeroSecond = true;
        break;
    }
    default: {  // a WHILE loop, run 0 to 4 times
        const uint32_t times = static_cast<uint32_t>(Below(5));
        const std::string counter = "LP" + label;
        if (direct) {
            add({"ASM", " variable " + counter + " = 0", " while " + counter + " < " + std::to_string(times)});
            add(AddLines(b, k, " ", true));
            add({counter + " += 1", " endw", "ENDASM"});
        } else {
            add({"ASM", " variable " + counter + " = 0", IntoW(b, " ", false),
                 " while " + counter + " < " + std::to_string(times), " addlw " + std::to_string(k), counter + " += 1",
                 " endw", OutOfW(b, " ", false), "ENDASM"});
        }
        added = k * times;
        break;
    }
    }
    const ModelOperand byte{ModelOperand::Memory, b.address, 1};
    const ModelOperand byte2{ModelOperand::Memory, b2.address, 1};
    const ModelOperand m{ModelOperand::Memory, marker.address, 1};
    return {lines, [=](ModelRam& ram) {
                if (!Known(ram, byte) || (!zeroSecond && !Known(ram, byte2)) || !Known(ram, m)) return false;
                WriteInteger(ram, byte, ReadInteger(ram, byte) + added);
                WriteInteger(ram, byte2, zeroSecond ? 0 : ReadInteger(ram, byte2) + added2);
                WriteInteger(ram, m, ReadInteger(ram, m) + bumped);
                return true;
            }};
}

}  // namespace random_programs
