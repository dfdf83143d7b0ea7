// Which instruction a skip guards, told from the lines after it: those
// that write nothing are looked through, those that may write any number of
// instructions leave it unknown, and conditional assembly may leave out
// what stands in it.
#include "asmout/program_skips.h"

#include "asmout/inline_lines.h"
#include "platform/text_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace program_skips_test {

using Lines = std::vector<std::string>;

const char* GuardName(SkipGuard guard) {
    switch (guard) {
    case SkipGuard::None: return "none";
    case SkipGuard::Guarded: return "guarded";
    case SkipGuard::Unknown: return "unknown";
    }
    return "";
}

std::string Describe(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The lines after ` btfsc X,0`, and what the next instruction is then.
struct Case {
    Lines after;
    SkipGuard guard;
};

void ExpectGuards(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Lines lines = {" btfsc X,0"};
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        const SkipGuardAt at = GuardBefore(lines, lines.size());
        EXPECT_STREQ(GuardName(at.guard), GuardName(c.guard)) << Describe(lines);
        if (at.guard == SkipGuard::Guarded) {
            EXPECT_EQ(at.skip, 0u) << Describe(lines);
        }
    }
}

TEST(SkipGuards, LinesThatWriteNothingAreLookedThrough) {
    ExpectGuards({
        {{}, SkipGuard::Guarded},
        {{"; note", "; L#MK note", ";[QM#START_OF_ASM]", " LIST", "L1", "L2:"}, SkipGuard::Guarded},
        {{" nolist"}, SkipGuard::Guarded},
        {{" list n=0, c=120"}, SkipGuard::Guarded},
        {{" expand", " noexpand", " title \"t\"", " subtitle \"s\"", " page", " space 2"}, SkipGuard::Guarded},
        {{" errorlevel -302", " messg \"m\""}, SkipGuard::Guarded},
        {{"#define Q 1", " #undefine Q"}, SkipGuard::Guarded},
        {{" variable i = 0", "i = 2", "i += 1", "i+=1", "i++", " constant K = 3", "K equ 5", "S set 5"},
         SkipGuard::Guarded},
        {{" processor 18f4520", " config WDT = OFF", " pagesel L1", "L3: nolist"}, SkipGuard::Guarded},
        {{" cblock 0x20", "  a, b:2", "c", " endc"}, SkipGuard::Guarded},
        {{"M macro", " incf X,f", " btfsc X,1", " endm"}, SkipGuard::Guarded},
        {{" if 0", " endif", " ifdef Q", " else", " endif", " while 0", " endw"}, SkipGuard::Guarded},
        // The lines after IF are written only with those before it; those
        // after ELSE too, without the first branch.
        {{" if 1"}, SkipGuard::Guarded},
        {{" if 1", " nop", " btfss X,2", " else"}, SkipGuard::Guarded},
        {{" if 1", " if 2", " nop", " endif", " else"}, SkipGuard::Guarded},
    });
}

TEST(SkipGuards, AnInstructionEndsTheSkipsReach) {
    ExpectGuards({
        {{" nop"}, SkipGuard::None},
        {{"L1 incf X,f"}, SkipGuard::None},
        {{"L1: incf X,f"}, SkipGuard::None},
        {{"incf X,f"}, SkipGuard::None},  // an instruction in column 1
        {{" dw 5"}, SkipGuard::None},
        {{" banksel X"}, SkipGuard::None},
        {{" MYMACRO", " nop"}, SkipGuard::None},
        {{" bra L1"}, SkipGuard::None},
        // Both branches end in an instruction that is no skip.
        {{" if 1", " incf X,f", " else", " nop", " endif"}, SkipGuard::None},
        {{" if 1", " if 2", " nop", " else", " clrf X", " endif", " else", " nop", " endif"}, SkipGuard::None},
        {{" nop", " if 1", " btfsc X,1", " nop", " endif"}, SkipGuard::None},
    });
}

TEST(SkipGuards, LinesThatMayWriteNoInstructionLeaveTheGuardUnknown) {
    ExpectGuards({
        {{" MYMACRO"}, SkipGuard::Unknown},
        {{" MYMACRO a, b", "; note"}, SkipGuard::Unknown},
        {{" #include \"f.inc\""}, SkipGuard::Unknown},
        {{" org $"}, SkipGuard::Unknown},
        {{" res 0"}, SkipGuard::Unknown},
        {{" fill 0, 0"}, SkipGuard::Unknown},
        {{" if 1", " incf X,f", " endif"}, SkipGuard::Unknown},
        {{" if 1", " incf X,f", " else", " endif"}, SkipGuard::Unknown},
        {{" if 1", " incf X,f", " else", " btfsc X,1", " endif"}, SkipGuard::Unknown},
        {{" if 1", " btfsc X,1", " nop", " endif"}, SkipGuard::Unknown},
        {{" while c", " incf X,f", " endw"}, SkipGuard::Unknown},
        {{" while c"}, SkipGuard::Unknown},
        {{" if 1", " MYMACRO", " else", " nop", " endif"}, SkipGuard::Unknown},
    });
    // A skip that a conditional region may end in.
    EXPECT_EQ(GuardBefore({" nop", " if 1", " btfsc X,1", " endif"}, 4).guard, SkipGuard::Unknown);
}

TEST(SkipGuards, SkipsAreTheSkipOpcodesAndTheJumpOverTheNextInstruction) {
    for (const char* line : {" btfsc X,0", "L1 btfss X,1", "decfsz CNT,f", " tstfsz X", " cpfseq X", " skpz",
                             " SKPNOV", "    BRA $ + 4", "NOP;[BRA#] $ + 4"})
        EXPECT_TRUE(IsSkipLine(line)) << line;
    for (const char* line : {" bra L1", "NOP;[BRA#] L1", " btg X,0", " bsf X,0", " call $ + 4"})
        EXPECT_FALSE(IsSkipLine(line)) << line;
}

// A label in front of a line that writes nothing is a place code jumps to;
// a name that EQU, SET or an assignment defines is none.
TEST(SkipGuards, LabelsAloneAreToldFromDefinedNames) {
    for (const char* line : {"L1", "L1:", "L1: nolist", "L1 ; note"}) EXPECT_TRUE(HoldsLabelAlone(line)) << line;
    for (const char* line : {"K equ 5", "S set 5", "i = 2", "i++", "M macro", " nolist", "L1 nop", "; L1"})
        EXPECT_FALSE(HoldsLabelAlone(line)) << line;
}

// The word the skip checks classify is the one the whole reader takes for
// the instruction: after a label in column 1, not a word of the assembler's
// in column 1, and none on a line of a label or a comment alone.
TEST(SkipGuards, InstructionWordIsTheReadersMnemonic) {
    const std::pair<const char*, const char*> cases[] = {
        {" btfsc X,0", "btfsc"}, {"L1 nop", "nop"},     {"L1: Movwf X", "Movwf"}, {"movlw 5", "movlw"},
        {"\tTBLRD*+", "TBLRD*+"}, {"i = 2", "="},       {"NOP;[BRA#] $ + 4", "NOP"}, {"L1", ""},
        {"L1: ; note", ""},       {"; L1", ""},          {"", ""},
    };
    for (const auto& [line, word] : cases) {
        EXPECT_EQ(InstructionWord(line), word) << line;
        InlineInstruction in;
        EXPECT_EQ(ReadInlineInstruction(line, in), *word != '\0') << line;
        if (*word) {
            EXPECT_EQ(in.mnemonic, UpperCase(word)) << line;
        }
    }
}

}  // namespace program_skips_test
