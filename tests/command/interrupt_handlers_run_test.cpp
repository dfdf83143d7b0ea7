// Interrupt handlers that give the interrupted code its W, STATUS and BSR
// back, through kvc, the assembler and gpsim: TMR0 interrupts every 256
// cycles while the main code adds 3 to a word in bank 1 2,000 times and
// counts down a word in bank 3, each handler counting its calls in bank 2.
// A handler saves by movff lines in an ASM block or in `@` lines at its
// start (the first on the label's line, too) and restores the same way before RETFIE, or returns by RETFIE 1;
// at high or low priority, and with TMR2 at low priority beside TMR0 at
// high. Whatever instruction an interrupt falls on, the sum must be 6,000
// and nothing else in RAM may change, in both branch modes.
#include "support/simulator.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace interrupt_handlers_run_test {

namespace {

enum class Save { AsmBlock, AtLines, LabelAndAtLines, Fast };

struct Handler {
    const char* label;
    const char* counter;  // a word in bank 2
    uint32_t counterAt;
    const char* clearFlag;
    Save save;
};

const Handler kTimer0{"TMRISR", "TICKS0", 0x220, "INTCON.2 = 0", Save::AsmBlock};
const Handler kTimer2{"LOWISR", "TICKS2", 0x230, "PIR1.1 = 0", Save::AsmBlock};

std::string Lines(const std::vector<std::string>& lines, const char* prefix) {
    std::string text;
    for (const std::string& line : lines) text += prefix + line + "\n";
    return text;
}

std::string Saved(Save save, const std::vector<std::string>& lines) {
    if (save == Save::AtLines || save == Save::LabelAndAtLines) return Lines(lines, "@ ");
    return "ASM\n" + Lines(lines, " ") + "ENDASM\n";
}

// The handler's text: its label, the save, its work, the restore. With
// `extraLabels` a second label stands before the save and another between
// the restore and RETFIE. With LabelAndAtLines the first `@` line stands on
// the line of the label before the save.
std::string HandlerText(const Handler& h, const std::string& suffix, bool extraLabels) {
    const char* beforeSave = h.save == Save::LabelAndAtLines ? ": " : ":\n";
    std::string text = std::string(h.label) + (extraLabels ? ":\n" : beforeSave);
    const std::string exit = extraLabels ? std::string(h.label) + "X:\n" : "";
    if (extraLabels) text += std::string(h.label) + "2" + beforeSave;
    const std::string w = "SVW" + suffix, s = "SVS" + suffix, b = "SVB" + suffix;
    if (h.save != Save::Fast)
        text += Saved(h.save, {"movff WREG," + w, "movff STATUS," + s, "movff BSR," + b});
    text += std::string(h.counter) + " = " + h.counter + " + 1\n" + h.clearFlag + "\n";
    if (h.save == Save::Fast) return text + exit + "RETFIE 1\n";
    return text + Saved(h.save, {"movff " + b + ",BSR", "movff " + w + ",WREG", "movff " + s + ",STATUS"}) + exit +
           "RETFIE\n";
}

struct Case {
    const char* what;
    Handler high;  // label empty: none
    Handler low;
    bool extraLabels = false;
};

const Handler kNone{"", "", 0, "", Save::Fast};

Handler With(Handler h, Save save) {
    h.save = save;
    return h;
}

const Case kCases[] = {
    {"TMR0 at low priority, saved in an ASM block", kNone, With(kTimer0, Save::AsmBlock)},
    {"TMR0 at low priority, saved in @ lines", kNone, With(kTimer0, Save::AtLines)},
    {"TMR0 at high priority, saved in an ASM block", With(kTimer0, Save::AsmBlock), kNone},
    {"TMR0 at high priority, saved in @ lines", With(kTimer0, Save::AtLines), kNone},
    {"TMR0 at high priority, saved in @ lines from the label's line on", With(kTimer0, Save::LabelAndAtLines), kNone},
    {"TMR0 at high priority, RETFIE 1", With(kTimer0, Save::Fast), kNone},
    {"TMR0 at high priority by RETFIE 1, TMR2 at low saved in an ASM block", With(kTimer0, Save::Fast),
     With(kTimer2, Save::AsmBlock)},
    {"TMR0 at high priority in @ lines, TMR2 at low in @ lines", With(kTimer0, Save::AtLines),
     With(kTimer2, Save::AtLines)},
    {"TMR0 at low priority, saved in an ASM block, more labels", kNone, With(kTimer0, Save::AsmBlock), true},
    {"TMR0 at high priority in @ lines, TMR2 at low in @ lines, more labels", With(kTimer0, Save::AtLines),
     With(kTimer2, Save::AtLines), true},
    {"TMR0 at high priority, RETFIE 1, more labels", With(kTimer0, Save::Fast), kNone, true},
    {"TMR0 at low priority, saved in @ lines from the label's line on", kNone, With(kTimer0, Save::LabelAndAtLines)},
};

struct Built {
    std::string text;
    std::set<uint32_t> saves;  // the save bytes, whatever they hold
    std::vector<const Handler*> handlers;
};

// The saves lie in the access bank in branch mode 0, in bank 5 in mode 1.
Built Build(const Case& c, int branchMode) {
    Built b;
    std::string df = "DF\n", adf = "ADF\nBW, 256, WORD\nCNT, 784, WORD\n";
    std::string vectors, handlers;
    const bool priorities = c.low.label[0] != '\0';
    uint32_t save = 0;
    for (const auto& [h, suffix, vector] : {std::tuple{&c.high, "H", "ON_INTERRUPT "},
                                            std::tuple{&c.low, "L", "ON_LOW_INTERRUPT "}}) {
        if (h->label[0] == '\0') continue;
        b.handlers.push_back(h);
        vectors += std::string(vector) + h->label + "\n";
        adf += std::string(h->counter) + ", " + std::to_string(h->counterAt) + ", WORD\n";
        for (const char* name : {"SVW", "SVS", "SVB"}) {
            const uint32_t address = branchMode == 0 ? 25 + save : 0x580 + save;
            (branchMode == 0 ? df : adf) +=
                std::string(name) + suffix + ", " + std::to_string(branchMode == 0 ? save : address) + ", BYTE\n";
            b.saves.insert(address);
            ++save;
        }
        handlers += HandlerText(*h, suffix, c.extraLabels);
    }
    std::string setup = "T0CON = 200\n";
    if (priorities) {
        setup += "RCON.7 = 1\n";
        // TMR0 at low priority alone, or TMR2 at low beside it.
        if (c.high.label[0] == '\0') setup += "INTCON2.2 = 0\n";
        else setup += "PR2 = 100\nT2CON = 4\nIPR1.1 = 0\nPIE1.1 = 1\n";
        setup += "INTCON.6 = 1\n";
    }
    setup += "INTCON.5 = 1\nINTCON.7 = 1\n";
    b.text = "DEVICE 18F4520\n" + vectors + df + "EDF\n" + adf + "EADF\nSTART:\n" + setup +
             "CNT = 2000\nLOOP:\nBW = BW + 3\nCNT = CNT - 1\nIF CNT <> 0 THEN LOOP\nINTCON.7 = 0\nINTCON.6 = 0\n"
             "DONE:\nEND\n" +
             handlers;
    return b;
}

}  // namespace

TEST(InterruptHandlersRun, GiveTheInterruptedCodeItsBankBack) {
    KvcWorkspace ws;
    for (const Case& c : kCases)
        for (int mode : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + ", relative branch mode " + std::to_string(mode));
            const Built b = Build(c, mode);
            CompiledProgram compiled = CompileProgramIn(ws, "irq.imc", {b.text});
            ASSERT_TRUE(compiled.Succeeded()) << ReadFile(compiled.base + ".QRE");
            const SimulationRun run = Simulation(compiled.base).RunToDumping("DONE", {"QM_SV0", 0x600});
            ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
            const std::vector<uint8_t>& ram = run.bytes.at("QM_SV0");
            auto word = [&](uint32_t at) { return ram.at(at) | ram.at(at + 1) << 8; };
            EXPECT_EQ(word(0x100), 6000);
            EXPECT_EQ(word(0x310), 0);
            std::set<uint32_t> known = b.saves;
            for (uint32_t at : {0x100u, 0x101u, 0x310u, 0x311u}) known.insert(at);
            for (const Handler* h : b.handlers) {
                // 2,000 rounds of the loop take far more than 10 x 256 cycles.
                EXPECT_GE(word(h->counterAt), 10) << h->counter;
                known.insert({h->counterAt, h->counterAt + 1});
            }
            for (uint32_t at = 25; at < 0x600; ++at)
                EXPECT_TRUE(known.count(at) || ram.at(at) == 0) << "RAM at " << at << ": " << int{ram.at(at)};
        }
}

}  // namespace interrupt_handlers_run_test
