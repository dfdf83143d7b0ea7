// Program skips: a skip the program writes (an ASM# opcode, an `@` line,
// the last line of an ASM block, ASM#SKIP) on a byte anywhere in RAM,
// sometimes guarded itself by a bit test before it (a chain), with
// comments, directives that write no code or a label between them, the
// one instruction or one-instruction statement it guards (an inline
// instruction, movff, GOTO, GOSUB, RETURN from a subroutine, a label with
// an inline instruction or an `@` line on its line, an ASM block, a
// statement kvc writes as one instruction: an increment, a decrement, a
// store of 0, a bit set or cleared), then a
// marker update that always runs: a skip that came to guard anything else
// shows in the marker. The model applies the skip's own write, and the
// guarded instruction only when the skip is not taken.
#include "support/random_generator.h"

#include <algorithm>
#include <cctype>

namespace random_programs {

enum class SkipKind { Bit, Count, Compare, Test, Always };
struct SkipOpcodeRow {
    const char* mnemonic;
    SkipKind kind;
};
static const SkipOpcodeRow kDrawnSkips[] = {
    {"btfsc", SkipKind::Bit},      {"btfss", SkipKind::Bit},      {"decfsz", SkipKind::Count},
    {"incfsz", SkipKind::Count},   {"dcfsnz", SkipKind::Count},   {"infsnz", SkipKind::Count},
    {"cpfseq", SkipKind::Compare}, {"cpfsgt", SkipKind::Compare}, {"cpfslt", SkipKind::Compare},
    {"tstfsz", SkipKind::Test},    {"skip", SkipKind::Always},
};

// Whether the skip is taken; a counted skip leaves its byte counted in `v`.
static bool SkipTaken(const std::string& m, uint8_t& v, int bit, uint8_t w) {
    if (m == "btfsc") return ((v >> bit) & 1) == 0;
    if (m == "btfss") return ((v >> bit) & 1) != 0;
    if (m == "decfsz") return --v == 0;
    if (m == "incfsz") return ++v == 0;
    if (m == "dcfsnz") return --v != 0;
    if (m == "infsnz") return ++v != 0;
    if (m == "cpfseq") return v == w;
    if (m == "cpfsgt") return v > w;
    if (m == "cpfslt") return v < w;
    if (m == "tstfsz") return v == 0;
    return true;  // skip
}

const GuardedOpRow kGuardedOps[7] = {
    {"incf", true, [](uint8_t v) { return static_cast<uint8_t>(v + 1); }},
    {"decf", true, [](uint8_t v) { return static_cast<uint8_t>(v - 1); }},
    {"comf", true, [](uint8_t v) { return static_cast<uint8_t>(~v); }},
    {"swapf", true, [](uint8_t v) { return static_cast<uint8_t>((v << 4) | (v >> 4)); }},
    {"negf", false, [](uint8_t v) { return static_cast<uint8_t>(-v); }},
    {"clrf", false, [](uint8_t) { return uint8_t{0}; }},
    {"setf", false, [](uint8_t) { return uint8_t{255}; }},
};

static std::string UpperSkipText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The statements a skip can guard.
enum class Guarded { Op, Movff, Goto, Gosub, Return, Label, Block, Statement };

// Statements that kvc writes as one instruction on a byte: `~` stands for
// the byte's name.
struct OneInstructionStatement {
    const char* text;
    uint8_t (*effect)(uint8_t value);
};
static const OneInstructionStatement kOneInstructionStatements[] = {
    {"~ = ~ + 1", [](uint8_t v) { return static_cast<uint8_t>(v + 1); }},
    {"~ = ~ - 1", [](uint8_t v) { return static_cast<uint8_t>(v - 1); }},
    {"~ = 0", [](uint8_t) { return uint8_t{0}; }},
    {"~.5 = 1", [](uint8_t v) { return static_cast<uint8_t>(v | 0x20); }},
    {"~.2 = 0", [](uint8_t v) { return static_cast<uint8_t>(v & ~0x04); }},
};

static std::string NamedIn(const char* text, const std::string& name) {
    std::string out;
    for (const char* c = text; *c; ++c) out += *c == '~' ? name : std::string(1, *c);
    return out;
}

// Lines without an instruction that may stand between a skip and what it
// guards: statements that compile to no code, comments, and assembler
// directives that write nothing where they stand; `~` stands for a name of
// their own. Those that are `@` lines may
// also stand in an ASM block, without the `@`. A CBLOCK takes a block of
// its own: the markers of qm_asm_block=1 around `@` lines would stand in it.
static const std::vector<std::vector<std::string>> kBetweenSkipLines = {
    {"LATB = LATB"},
    {"DIM ~ AS BYTE"},
    {"REM between"},
    {"' between"},
    {"ASM", " cblock 0x60", "  ~a, ~b:2", " endc", "ENDASM"},
    {"@ ; between"},
    {"@ nolist", "@ list"},
    {"@ list n=0, c=120"},
    {"@ expand"},
    {"@ noexpand"},
    {"@ title \"between\""},
    {"@ subtitle \"between\""},
    {"@ page"},
    {"@ space 1"},
    {"@ errorlevel -302"},
    {"@ messg \"between\""},
    {"@ pagesel 0"},
    {"@ #define ~ 1", "@ #undefine ~"},
    {"@ constant ~ = 3"},
    {"@~ equ 5"},
    {"@~ set 5"},
    {"@ variable ~ = 0", "@~ += 1", "@~++"},
    {"@~ macro", "@ incf WREG,f", "@ endm"},
    {"@ ifdef ~", "@ endif"},
};
static const size_t kBetweenAtLinesFrom = 5;  // the rows before are no `@` lines

// The lines of a row of kBetweenSkipLines as `@` lines, or as lines of an
// ASM block, each directive's name made by `name`.
static std::vector<std::string> BetweenSkipLines(const std::vector<std::string>& row, bool inBlock,
                                                 const std::string& name) {
    std::vector<std::string> lines;
    for (std::string line : row) {
        for (size_t at; (at = line.find('~')) != std::string::npos;) line.replace(at, 1, name);
        if (inBlock) line.erase(0, 1);
        lines.push_back(line);
    }
    return lines;
}

RandomStatement Generator::ProgramSkip() {
    const std::vector<SkipByte> bytes = InlineBytes();
    std::vector<SkipByte> access;
    for (const SkipByte& b : bytes)
        if (b.Access()) access.push_back(b);
    auto anyByte = [&]() { return bytes[Below(bytes.size())]; };

    const SkipOpcodeRow& skip = kDrawnSkips[Below(std::size(kDrawnSkips))];
    const std::string m = skip.mnemonic;
    // Where the skip is written: 0 ASM#, 1 `@`, 2 the end of an ASM block.
    const int source = skip.kind == SkipKind::Always ? 0 : static_cast<int>(Below(3));
    // The tested byte: WREG, an access byte, or any byte, whose bank kvc
    // selects.
    SkipByte tested{"WREG", 0, true};
    if (skip.kind != SkipKind::Always && !Chance(25)) {
        if (Chance(40)) {
            if (!access.empty()) tested = access[Below(access.size())];
        } else {
            tested = anyByte();
        }
    }
    const bool readsBanked = skip.kind != SkipKind::Always && !tested.Access();
    const int bit = static_cast<int>(Below(8));
    // W: the tested byte's value or near it, so that compares go both ways.
    uint8_t w = static_cast<uint8_t>(Below(256));
    if (!tested.wreg && Chance(60))
        w = static_cast<uint8_t>(ram_.bytes[tested.address] + static_cast<int>(Below(3)) - 1);
    const bool loadsW = tested.wreg || skip.kind == SkipKind::Compare;

    // The guarded statement. A GOTO, GOSUB or RETURN leaves with the bank
    // it finds; an ASM block would select the default bank first, which a
    // skip on banked RAM would read.
    Guarded guarded = static_cast<Guarded>(Below(8));
    if (readsBanked && guarded == Guarded::Block) guarded = Guarded::Movff;
    // Sometimes a bank the compiler does not know is selected first.
    int selected = -1;
    if (readsBanked && Chance(50)) selected = static_cast<int>(tested.Bank());
    else if (Chance(40)) selected = static_cast<int>(Below(6));
    // An inline instruction's byte: kvc selects its bank before the skip,
    // which it may do only where the skip reads no banked RAM; after a label
    // the bank is the label's, so there only the access bank.
    std::vector<SkipByte> opBytes = access;
    if (guarded == Guarded::Op || guarded == Guarded::Block || guarded == Guarded::Statement)
        for (const SkipByte& b : bytes)
            if (!b.Access() && (!readsBanked || b.Bank() == tested.Bank())) opBytes.push_back(b);
    // A statement names a BYTE variable: not WREG, nor a byte of a wider one
    // (whose first byte has the variable's name, the next ones an H more).
    if (guarded == Guarded::Statement)
        std::erase_if(opBytes, [&](const SkipByte& b) {
            return b.wreg || std::any_of(bytes.begin(), bytes.end(), [&](const SkipByte& o) {
                       return o.name == b.name + "H" || o.name + "H" == b.name;
                   });
        });
    if ((guarded == Guarded::Op || guarded == Guarded::Label || guarded == Guarded::Block ||
         guarded == Guarded::Statement) &&
        opBytes.empty())
        guarded = Guarded::Movff;
    const bool inlineOp = guarded == Guarded::Op || guarded == Guarded::Statement ||
                          ((guarded == Guarded::Label || guarded == Guarded::Block) && Chance(50));
    const SkipByte opByte = inlineOp ? opBytes[Below(opBytes.size())] : SkipByte{};
    const GuardedOpRow& op = kGuardedOps[Below(std::size(kGuardedOps))];
    const OneInstructionStatement& statement = kOneInstructionStatements[Below(std::size(kOneInstructionStatements))];
    SkipByte from = anyByte(), to = Chance(20) ? from : anyByte();

    // A chain: a bit test on an access byte or WREG guards the skip, when
    // the skip is the first instruction of its lines.
    const bool chained = !loadsW && source != 2 && Chance(25);
    const SkipByte first = chained && !access.empty() && Chance(70) ? access[Below(access.size())]
                                                                    : SkipByte{"WREG", 0, true};
    const int firstBit = static_cast<int>(Below(8));
    const bool firstSkipsIfClear = Chance(50);
    const uint8_t firstW = static_cast<uint8_t>(Below(256));

    // An ASM block selects the default bank first, which a skip on banked
    // RAM would read.
    auto linesBetween = [&](bool inBlock) {
        size_t row = inBlock ? kBetweenAtLinesFrom + Below(kBetweenSkipLines.size() - kBetweenAtLinesFrom)
                             : Below(kBetweenSkipLines.size());
        if (kBetweenSkipLines[row][0] == "ASM" && readsBanked) row = kBetweenAtLinesFrom;
        return BetweenSkipLines(kBetweenSkipLines[row], inBlock, NewLabel());
    };
    std::vector<std::string> lines;
    const std::string wText = std::to_string(w);
    const std::string operand = m == "btfsc" || m == "btfss" ? tested.name + "," + std::to_string(bit)
                                : skip.kind == SkipKind::Count ? tested.name + ",F"
                                                               : tested.name;
    if (selected >= 0) lines.push_back("ASM#MOVLB " + std::to_string(selected));
    if (chained) {
        if (first.wreg) lines.push_back("ASM#MOVLW " + std::to_string(firstW));
        lines.push_back("@ " + std::string(firstSkipsIfClear ? "btfsc " : "btfss ") + first.name + "," +
                        std::to_string(firstBit));
        if (Chance(50)) {
            const std::vector<std::string> between = linesBetween(false);
            lines.insert(lines.end(), between.begin(), between.end());
        }
    }
    if (source == 0) {
        if (loadsW) lines.push_back("ASM#MOVLW " + wText);
        lines.push_back("ASM#" + UpperSkipText(m) + (skip.kind == SkipKind::Always ? "" : " " + operand));
    } else if (source == 1) {
        if (loadsW) lines.push_back("ASM#MOVLW " + wText);
        lines.push_back("@ " + m + " " + operand);
    } else {
        lines.push_back("ASM");
        if (loadsW) lines.push_back(" movlw " + wText);
        lines.push_back(" " + m + " " + operand);
        if (Chance(30)) {
            const std::vector<std::string> between = linesBetween(true);
            lines.insert(lines.end(), between.begin(), between.end());
        }
        lines.push_back("ENDASM");
    }

    const Var& marker = Marker();
    const Var& tail = Marker();
    const uint32_t step = 1 + static_cast<uint32_t>(Below(100)), tailStep = 1 + static_cast<uint32_t>(Below(100));
    const std::string bump = marker.name + " = " + marker.name + " + " + std::to_string(step);
    const std::string label = NewLabel(), end = NewLabel();
    const std::string opLine = std::string(op.mnemonic) + " " + opByte.name + (op.destination ? ",F" : "");
    const std::string inlineLine = inlineOp ? opLine : "movff " + from.name + "," + to.name;
    if (guarded != Guarded::Label && Chance(40)) {
        const std::vector<std::string> between = linesBetween(false);
        lines.insert(lines.end(), between.begin(), between.end());
    }
    if ((guarded == Guarded::Goto || guarded == Guarded::Gosub || guarded == Guarded::Return) && Chance(20))
        lines.push_back(NewLabel() + ":");
    switch (guarded) {
    case Guarded::Op: lines.push_back(Chance(50) ? "ASM#" + UpperSkipText(opLine) : "@ " + opLine); break;
    case Guarded::Movff:
        lines.push_back(Chance(50) ? "ASM#MOVFF " + from.name + "," + to.name : "@ movff " + from.name + "," + to.name);
        break;
    case Guarded::Goto: lines.insert(lines.end(), {"GOTO " + label, bump, label + ":"}); break;
    case Guarded::Gosub:
        lines.insert(lines.end(), {"GOSUB " + label, "GOTO " + end, label + ":", bump, "RETURN", end + ":"});
        break;
    case Guarded::Return: {
        std::vector<std::string> body = {"GOSUB " + label, "GOTO " + end, label + ":"};
        body.insert(body.end(), lines.begin(), lines.end());
        body.insert(body.end(), {"RETURN", bump, "RETURN", end + ":"});
        lines = body;
        break;
    }
    case Guarded::Label:
        if (Chance(50))
            lines.push_back(label + ": @ " + inlineLine);
        else
            lines.push_back(label + ": " +
                            (inlineOp ? "ASM#" + UpperSkipText(opLine) : "ASM#MOVFF " + from.name + "," + to.name));
        break;
    case Guarded::Block: lines.insert(lines.end(), {"ASM", " " + inlineLine, "ENDASM"}); break;
    case Guarded::Statement: lines.push_back(NamedIn(statement.text, opByte.name)); break;
    }
    lines.push_back(tail.name + " = " + tail.name + " + " + std::to_string(tailStep));

    const ModelOperand markerByte{ModelOperand::Memory, marker.address, 1};
    const ModelOperand tailByte{ModelOperand::Memory, tail.address, 1};
    const std::string mnemonic = m;
    const SkipByte t = tested;
    return {lines, [=](ModelRam& ram) {
                const ModelOperand tb{ModelOperand::Memory, t.address, 1};
                const ModelOperand fb{ModelOperand::Memory, first.address, 1};
                if (!t.wreg && !Known(ram, tb)) return false;
                if (chained && !first.wreg && !Known(ram, fb)) return false;
                // A marker over bytes the model no longer knows leaves it out.
                if (!Known(ram, markerByte) || !Known(ram, tailByte)) return false;
                // The chain's bit test skips the skip: what it guards runs.
                const uint8_t firstValue = first.wreg ? firstW : ram.bytes[first.address];
                const bool skipSkipped = chained && (((firstValue >> firstBit) & 1) == 0) == firstSkipsIfClear;
                uint8_t v = t.wreg ? w : ram.bytes[t.address];
                const bool taken = !skipSkipped && SkipTaken(mnemonic, v, bit, w);
                if (!skipSkipped && !t.wreg && skip.kind == SkipKind::Count) WriteInteger(ram, tb, v);
                auto addTo = [&](const ModelOperand& b, uint32_t n) { WriteInteger(ram, b, ReadInteger(ram, b) + n); };
                switch (guarded) {
                case Guarded::Goto:
                case Guarded::Return:
                    if (taken) addTo(markerByte, step);
                    break;
                case Guarded::Gosub:
                    if (!taken) addTo(markerByte, step);
                    break;
                default:
                    if (taken) break;
                    if (inlineOp) {
                        const ModelOperand b{ModelOperand::Memory, opByte.address, 1};
                        if (!Known(ram, b)) return false;
                        const auto effect = guarded == Guarded::Statement ? statement.effect : op.effect;
                        WriteInteger(ram, b, effect(static_cast<uint8_t>(ReadInteger(ram, b))));
                    } else {
                        const ModelOperand f{ModelOperand::Memory, from.address, 1};
                        if (!Known(ram, f)) return false;
                        WriteInteger(ram, {ModelOperand::Memory, to.address, 1}, ReadInteger(ram, f));
                    }
                }
                addTo(tailByte, tailStep);
                return true;
            }};
}

}  // namespace random_programs
