// Process-wide state of the assembly output: the bank the emitted code has
// selected, the shared byte-name buffers, the last constant split and the
// generated-label counters.
#pragma once
#include "driver/driver_state.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The H, HH and HHH byte names of one multi-byte operand.
struct ByteNameSet {
    std::string H;
    std::string HH;
    std::string HHH;
};

// CurrentBank where the code cannot know the bank: at the entry of an
// interrupt handler, which the interrupted code reaches with any bank, and
// after a label that paths with different banks reach. It equals no bank,
// so the next banked access selects its own and ResetBank writes the
// default one.
inline constexpr uint32_t kUnknownBank = 0x100;

// The skip lines (btfsc, cpfseq, decfsz, ...) written last, one after the
// other: a skip skips exactly one instruction, so a movlb that the
// instruction after them needs must go before the first of them.
struct SkipRun {
    size_t first = 0;      // CodeList index of the first skip
    size_t end = 0;        // CodeList's size right after the last one; 0 for none
    std::string last;      // the last skip's line
    bool readsBsr = false; // one of them tests a banked register
};

// An instruction of the program's own, in words (0 for a size kvc cannot
// tell), and a jump of the program's forward relative to its own address
// whose target lies ahead still: its line, target and the words left.
struct ProgramInstruction {
    uint32_t words = 0;
    bool skip = false;
};
struct ForwardJump {
    int32_t line = 0;
    std::string target;
    int64_t wordsLeft = 0;
};

struct AsmState {
    uint32_t CurrentBank = 0;  // the RAM bank the emitted code selected last, or kUnknownBank
    SkipRun LastSkips;
    // The program's instructions written since kvc last wrote one of its
    // own, the forward jumps among them, and CodeList's size after kvc's
    // last instruction (asmout/relative_jumps).
    std::vector<ProgramInstruction> ProgramRun;
    std::vector<ForwardJump> ForwardJumps;
    size_t KvcLinesEnd = 0;
    // The program wrote PCL (a computed jump into a table): up to the next
    // label it jumps to by name, kvc writes no bank select, which would
    // change the size of the entries the jump counts.
    bool InComputedJump = false;

    // Byte names that code generators build for the operands of one
    // operation; each call overwrites its buffer.
    std::string HighByteName1;  // by custom a destination's high byte
    std::string HighByteName2;  // by custom a source's high byte
    ByteNameSet ByteNamesA;
    ByteNameSet ByteNamesB;
    ByteNameSet ByteNamesC;
    ByteNameSet ByteNamesD;

    // The two bytes of the last SplitConstBytes.
    int32_t ConstLowByte = 0;
    int32_t ConstHighByte = 0;  // not masked: above 255 for values above 65535
    std::string ConstLowByteText = "0";
    std::string ConstHighByteText = "0";

    // Generated-label counters, set back to 1 before every pass: every
    // generator that writes a local label takes its number from here.
    int32_t GlobalLabelCounter = 1;
    std::string GlobalLabelText;  // the last QMGLB label made
    int32_t CompareLabelCounter = 1;
    int32_t LabelCounter = 1;
    int32_t StringLabelCounter = 1;
};

extern AsmState Asm;

// Emitters and moves write only in pass 4; earlier passes run them silently.
inline bool WritesCode() { return Driver.PassNumber == 4; }
