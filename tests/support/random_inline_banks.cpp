// Inline instructions on bytes anywhere in RAM, whose bank kvc selects
// whatever the code before selected: a write into BSR first (ASM#MOVLB,
// `@ movlb`, `BSR = k`, ASM#MOVWF BSR, `@ banksel`, a block's movlb,
// ASM#CLRF BSR, ASM#INCF BSR), then byte and bit instructions as ASM#
// opcodes, `@` lines or a block, the bit written as a number or as one of
// the part's bit names, with or without ACCESS/BANKED; then a statement
// that relies on the bank kvc takes to be selected. Counted loops test a
// counter anywhere in RAM with decfsz or incfsz before their GOTO. An
// interrupt handler, with more labels at its start and before RETFIE,
// counts Timer 0's interrupts while the rest of the program runs.
#include "support/random_generator.h"

#include <algorithm>
#include <cctype>

namespace random_programs {

namespace {

// Bit names that PIC18 headers give STATUS and INTCON; a part's own header
// gives their numbers.
const char* const kBitNames[] = {"C", "DC", "Z", "OV", "N", "GIE", "PEIE", "TMR0IE", "INT0IE", "RBIE", "TMR0IF",
                                 "INT0IF", "RBIF"};

struct BitOpRow {
    const char* mnemonic;
    uint8_t (*effect)(uint8_t value, uint8_t mask);
};
const BitOpRow kBitOps[] = {
    {"bsf", [](uint8_t v, uint8_t m) { return static_cast<uint8_t>(v | m); }},
    {"bcf", [](uint8_t v, uint8_t m) { return static_cast<uint8_t>(v & ~m); }},
    {"btg", [](uint8_t v, uint8_t m) { return static_cast<uint8_t>(v ^ m); }},
};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One instruction on a byte: its text and what it does.
struct ByteInstruction {
    std::string text;  // `incf V3H,F`, `bsf V1,GIE,BANKED`
    uint32_t address;
    std::function<uint8_t(uint8_t)> effect;
};

}  // namespace

RandomStatement Generator::InlineBank() {
    const std::vector<SkipByte> bytes = InlineBytes();
    if (bytes.empty()) return {{}, [](ModelRam&) { return true; }};
    std::vector<std::string> lines;
    const std::string k = std::to_string(Below(16));
    switch (Below(9)) {
    case 0: break;
    case 1: lines.push_back("ASM#MOVLB " + k); break;
    case 2: lines.push_back("@ movlb " + k); break;
    case 3: lines.push_back("BSR = " + k); break;
    case 4: lines.insert(lines.end(), {"ASM#MOVLW " + k, "ASM#MOVWF BSR"}); break;
    case 5: lines.push_back("@ banksel " + bytes[Below(bytes.size())].name); break;
    case 6: lines.insert(lines.end(), {"ASM", " movlb " + k, "ENDASM"}); break;
    case 7: lines.push_back("ASM#CLRF BSR"); break;
    default: lines.push_back("ASM#INCF BSR,F"); break;
    }

    std::vector<ByteInstruction> instructions;
    const int count = 1 + static_cast<int>(Below(3));
    for (int i = 0; i < count; ++i) {
        const SkipByte b = bytes[Below(bytes.size())];
        // ACCESS only where the byte lies in the access bank; BANKED
        // anywhere, the byte's own bank then selected.
        std::string access;
        if (Chance(20)) access = ",BANKED";
        else if (b.Access() && Chance(20)) access = ",ACCESS";
        if (Chance(50)) {
            const GuardedOpRow& op = kGuardedOps[Below(std::size(kGuardedOps))];
            instructions.push_back({std::string(op.mnemonic) + " " + b.name + (op.destination ? ",F" : "") + access,
                                    b.address, op.effect});
            continue;
        }
        const BitOpRow& op = kBitOps[Below(std::size(kBitOps))];
        std::string bitText = std::to_string(Below(8));
        uint32_t bit = static_cast<uint32_t>(std::stoul(bitText));
        const char* name = kBitNames[Below(std::size(kBitNames))];
        if (const auto found = part_->registers.find(name); Chance(60) && found != part_->registers.end() &&
                                                            found->second < 8) {
            bitText = name;
            bit = found->second;
        }
        const uint8_t mask = static_cast<uint8_t>(1u << bit);
        instructions.push_back({std::string(op.mnemonic) + " " + b.name + "," + bitText + access, b.address,
                                [effect = op.effect, mask](uint8_t v) { return effect(v, mask); }});
    }
    const int form = static_cast<int>(Below(3));
    if (form == 2) lines.push_back("ASM");
    for (const ByteInstruction& in : instructions)
        lines.push_back(form == 0 ? "ASM#" + Upper(in.text) : form == 1 ? "@ " + in.text : " " + in.text);
    if (form == 2) lines.push_back("ENDASM");

    // A statement that relies on the bank kvc takes to be selected.
    const Choice after = Target();
    const uint32_t value = static_cast<uint32_t>(Below(256));
    lines.push_back(after.text + " = " + std::to_string(value));
    return {lines, [=](ModelRam& ram) {
                for (const ByteInstruction& in : instructions) {
                    const ModelOperand b{ModelOperand::Memory, in.address, 1};
                    if (!Known(ram, b)) return false;
                    WriteInteger(ram, b, in.effect(static_cast<uint8_t>(ReadInteger(ram, b))));
                }
                WriteInteger(ram, after.model, value);
                return true;
            }};
}

RandomStatement Generator::CountedLoop() {
    const Var& marker = Marker();
    // The loop's body adds to the marker: a counter on the marker's byte
    // would count on from what the body leaves.
    std::vector<SkipByte> bytes = InlineBytes();
    std::erase_if(bytes, [&](const SkipByte& b) { return b.address == marker.address; });
    if (bytes.empty()) return {{}, [](ModelRam&) { return true; }};
    const SkipByte counter = bytes[Below(bytes.size())];
    const uint32_t times = 1 + static_cast<uint32_t>(Below(4));
    const bool down = Chance(50);
    const std::string start = std::to_string(down ? times : 256 - times);
    const std::string skip = down ? "decfsz" : "incfsz";
    const uint32_t step = 1 + static_cast<uint32_t>(Below(60));
    const std::string top = NewLabel();
    std::vector<std::string> lines = {"ASM#MOVLW " + start, "ASM#MOVWF " + counter.name, top + ":",
                                      marker.name + " = " + marker.name + " + " + std::to_string(step)};
    switch (Below(3)) {
    case 0: lines.push_back("ASM#" + Upper(skip) + " " + counter.name + ",F"); break;
    case 1: lines.push_back("@ " + skip + " " + counter.name + ",F"); break;
    default: lines.insert(lines.end(), {"ASM", " " + skip + " " + counter.name + ",f", "ENDASM"}); break;
    }
    if (Chance(30)) lines.push_back("REM again");
    lines.push_back("GOTO " + top);
    const ModelOperand m{ModelOperand::Memory, marker.address, 1};
    const ModelOperand c{ModelOperand::Memory, counter.address, 1};
    return {lines, [=](ModelRam& ram) {
                if (!Known(ram, m)) return false;
                WriteInteger(ram, m, ReadInteger(ram, m) + step * times);
                WriteInteger(ram, c, 0);
                return true;
            }};
}

// Timer 0 interrupts every 1,024 cycles from here on. The handler saves W,
// STATUS and BSR by movff and gives them back right before RETFIE; its
// count and the saves lie apart from every variable, and are open to the
// model (statements that read them are left out).
RandomStatement Generator::InterruptHandler() {
    auto apart = [&](int width) {
        for (;;) {
            const uint32_t at = Place(width);
            const bool shared = std::any_of(memory_.begin(), memory_.end(), [&](const Choice& c) {
                return c.model.First() < at + width && at < c.model.End();
            });
            if (!shared) return at;
        }
    };
    const uint32_t count = apart(2);
    const uint32_t saves[3] = {apart(1), apart(1), apart(1)};
    program_.handlerBytes = {count, count + 1, saves[0], saves[1], saves[2]};
    program_.declarations.Declare("HC", "WORD", count);
    const char* const saveNames[3] = {"HSW", "HSS", "HSB"};
    for (int i = 0; i < 3; ++i) program_.declarations.Declare(saveNames[i], "BYTE", saves[i]);
    const bool block = Chance(50);
    auto inline_ = [&](std::vector<std::string>& lines, const std::vector<std::string>& moves) {
        if (block) lines.push_back("ASM");
        for (const std::string& move : moves) lines.push_back((block ? " " : "@ ") + move);
        if (block) lines.push_back("ENDASM");
    };
    const std::string handler = NewLabel(), over = NewLabel();
    std::vector<std::string> lines = {"ON_INTERRUPT " + handler, "GOTO " + over, handler + ":"};
    if (Chance(60)) lines.push_back(handler + "A:");
    inline_(lines, {"movff WREG,HSW", "movff STATUS,HSS", "movff BSR,HSB"});
    lines.insert(lines.end(), {"HC = HC + 1", "INTCON.2 = 0"});
    inline_(lines, {"movff HSB,BSR", "movff HSW,WREG", "movff HSS,STATUS"});
    if (Chance(60)) lines.push_back(handler + "X:");
    lines.insert(lines.end(), {"RETFIE", over + ":", "T0CON = 193", "INTCON.5 = 1", "INTCON.7 = 1"});
    return {lines, [](ModelRam&) { return true; }};
}

}  // namespace random_programs
