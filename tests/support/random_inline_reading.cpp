// Inline lines written as the assembler reads them, where kvc must read
// them the same way: an operand's address in each of the assembler's
// number notations or as an expression of its name; a loop back to a label
// in each of its forms (alone in column 1, with a colon, before the
// instruction, `@LABEL`), which the jump back reaches with the bank the
// loop's last instruction left; and a bank select that a jump over the next
// instruction (its target written in several ways) passes by, so that the
// instruction after it runs on whatever bank came before; a GOTO into the
// lines past a select there, to a label kvc must not trust a bank at; and a
// computed jump (a write to PCL) into a table of two-instruction entries,
// which counts on kvc writing nothing into the table. The model does what
// the lines as written do.
#include "support/random_generator.h"

#include <cstdio>

namespace random_programs {

namespace {

// An address in one of the notations the assembler reads under RADIX DEC.
std::string Notation(uint32_t address, size_t form) {
    char text[40];
    switch (form) {
    case 0: std::snprintf(text, sizeof text, "h'%X'", address); break;
    case 1: std::snprintf(text, sizeof text, "0x%x", address); break;
    case 2: std::snprintf(text, sizeof text, "0%Xh", address); break;
    case 3: std::snprintf(text, sizeof text, ".%u", address); break;
    case 4: std::snprintf(text, sizeof text, "D'%u'", address); break;
    case 5: std::snprintf(text, sizeof text, "%ud", address); break;
    case 6: std::snprintf(text, sizeof text, "o'%o'", address); break;
    case 7: std::snprintf(text, sizeof text, "%oq", address); break;
    default: {
        std::string binary;
        for (uint32_t v = address; v != 0 || binary.empty(); v >>= 1) binary.insert(binary.begin(), v & 1 ? '1' : '0');
        return "b'" + binary + "'";
    }
    }
    return text;
}

// The byte as an operand: a number in some notation, or its name in an
// expression that adds nothing.
std::string OperandText(const SkipByte& b, size_t form) {
    if (form < 9) return Notation(b.address, form);
    if (form == 9) return "0+" + b.name;
    return b.name + "+1-1";
}

// Targets of a jump over the next one-word instruction.
const char* const kOverNext[] = {"$+4", "$+2+2", "$+d'4'", "4+$", "$ + .4", "$+h'4'"};

}  // namespace

RandomStatement Generator::InlineReading() {
    std::vector<SkipByte> bytes = InlineBytes();
    std::erase_if(bytes, [](const SkipByte& b) { return b.wreg; });
    if (bytes.size() < 2) return {{}, [](ModelRam&) { return true; }};
    const SkipByte b = bytes[Below(bytes.size())];
    const GuardedOpRow& op = kGuardedOps[Below(std::size(kGuardedOps))];
    auto opLine = [&](const std::string& operand) {
        return std::string(op.mnemonic) + " " + operand + (op.destination ? ",F" : "");
    };
    const bool block = Chance(50);
    const std::string prefix = block ? " " : "@ ";
    std::vector<std::string> lines;
    if (block) lines.push_back("ASM");
    uint32_t passes = 1;
    SkipByte counter;
    bool counted = false;
    const GuardedOpRow* entryOp = &op;  // what runs on the byte: a table picks its entry's
    switch (Below(5)) {
    case 0: lines.push_back(prefix + opLine(OperandText(b, Below(11)))); break;
    case 1: {  // a loop back to a label
        std::vector<SkipByte> others = bytes;
        std::erase_if(others, [&](const SkipByte& o) { return o.address == b.address; });
        counter = others[Below(others.size())];
        counted = true;
        passes = 1 + static_cast<uint32_t>(Below(3));
        const std::string label = NewLabel();
        lines.insert(lines.end(), {prefix + "movlw " + std::to_string(passes), prefix + "movwf " + counter.name});
        const size_t form = block ? Below(3) : 3;
        if (form == 0) lines.push_back(label);
        if (form == 1) lines.push_back(label + ":");
        const std::string first = opLine(b.name);
        lines.push_back(form == 2 ? label + " " + first : form == 3 ? "@" + label + " " + first : prefix + first);
        lines.insert(lines.end(), {prefix + "decfsz " + counter.name + ",F", prefix + "bra " + label});
        break;
    }
    case 3: {  // a GOTO past a select, to a label in the lines
        const std::string label = NewLabel();
        lines.insert(lines.begin(), "GOTO " + label);
        lines.push_back(prefix + "movlb " + std::to_string(Below(16)));
        lines.push_back(block ? label : "@" + label + " " + opLine(b.name));
        if (block) lines.push_back(prefix + opLine(b.name));
        break;
    }
    case 4: {  // a computed jump into a table of two entries
        // The bank checker starts an entry, which no path of its own reaches,
        // on bank 0: the byte is in bank 0 or the access bank.
        if (!block || (!b.Access() && b.Bank() != 0)) return {{}, [](ModelRam&) { return true; }};
        const size_t entry = Below(2);
        const GuardedOpRow& other = kGuardedOps[Below(std::size(kGuardedOps))];
        if (entry == 1) entryOp = &other;
        // An entry must keep its size: its byte is in the bank selected
        // before the jump, and kvc may write no select between the entries.
        const std::string table = NewLabel(), out = NewLabel();
        const std::string second = std::string(other.mnemonic) + " " + b.name + (other.destination ? ",F" : "");
        lines.insert(lines.end(), {" banksel " + b.name, " clrf PCLATU", " movlw high " + table, " movwf PCLATH",
                                   " movlw " + std::to_string(4 * entry), " addlw low " + table, " btfsc STATUS,C",
                                   " incf PCLATH,F", " movwf PCL", table + " " + opLine(b.name), " bra " + out,
                                   " " + second, " bra " + out, out});
        break;
    }
    default:  // a select that the jump before it passes by
        lines.push_back(prefix + "bra " + kOverNext[Below(std::size(kOverNext))]);
        lines.push_back(Chance(50) ? prefix + "movlb " + std::to_string(Below(16))
                                   : prefix + "banksel " + bytes[Below(bytes.size())].name);
        lines.push_back(prefix + opLine(b.name));
        break;
    }
    if (block) lines.push_back("ENDASM");
    const ModelOperand byte{ModelOperand::Memory, b.address, 1};
    const ModelOperand count{ModelOperand::Memory, counter.address, 1};
    return {lines, [=](ModelRam& ram) {
                if (!Known(ram, byte)) return false;
                uint8_t value = static_cast<uint8_t>(ReadInteger(ram, byte));
                for (uint32_t i = 0; i < passes; ++i) value = entryOp->effect(value);
                WriteInteger(ram, byte, value);
                if (counted) WriteInteger(ram, count, 0);
                return true;
            }};
}

}  // namespace random_programs
