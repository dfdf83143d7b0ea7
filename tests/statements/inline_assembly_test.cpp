// The user's own assembler text: `@` lines and ASM blocks (markers, bank
// resets, aliases, MOVFF lines, comment blocks, a block never ended), the
// comment marker lines of REM, and the QMGLB labels of END and STOP.
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/statement_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace inline_assembly_test {

namespace {

struct Case {
    std::vector<std::string> program;
    TextList code;
};

// X is a byte in bank 1, so that a bank change shows as a movlb.
void PrepareAssembly() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 300);
}

void ExpectCode(const Case& c) {
    PrepareAssembly();
    CompiledLines out = CompileLines(c.program);
    EXPECT_TRUE(out.errors.empty()) << c.program.front() << ": " << out.errors.front();
    EXPECT_EQ(out.code, c.code) << c.program.front();
}

}  // namespace

TEST(InlineAssembly, AtSignLines) {
    const Case cases[] = {
        // The line as stored, less its first `@`.
        {{"@ movlw 5"}, {" movlw 5"}},
        {{"  @movlw 5 ; Five"}, {"  movlw 5 ; Five"}},
        {{"@ S_ASM nop"}, {"  nop"}},
        // Nothing of the line is a statement, a colon included.
        {{"@ nop : ASM#CLRW"}, {" nop : ASM#CLRW"}},
        // After a label or another statement, the text after the `@`, out
        // of column 1.
        {{"L1: @ movlw 5"}, {"L1", " movlw 5"}},
        {{"L2:@movlw 5 ; Five"}, {"L2", " movlw 5 ; Five"}},
        {{"ASM#CLRW : @ movlw 5"}, {"    clrf WREG,0", " movlw 5"}},
        {{"L3: @ movff X,PRODL"}, {"L3", "    movff X,PRODL"}},
        // Moves go through the move emitter, in any letter case.
        {{"@ movff QM_SV0,PRODL"}, {"    movff QM_SV0,PRODL"}},
        {{"@ MovFFL X,PRODH"}, {"    movff X,PRODH"}},
        {{"@ S_ASM L1: movff X,PRODL"}, {"    movff X,PRODL"}},
        // Only the instruction word makes a move, not the letters elsewhere.
        {{"@ movlw 5 ; movff X,PRODL"}, {" movlw 5 ; movff X,PRODL"}},
        {{"@ bsf MOVFFLAG,1"}, {" bsf MOVFFLAG,1"}},
        {{"@ db \"movff X,Y\""}, {" db \"movff X,Y\""}},
        // A line that defines a name goes to column 1, where the assembler
        // reads the name; FAST of a return or call is the assembler's 1.
        {{"@ i = 2"}, {"i = 2"}},
        {{"@ MYC EQU 5"}, {"MYC EQU 5"}},
        {{"@ BUMP MACRO", "@ nop", "@ ENDM"}, {"BUMP MACRO", " nop", " ENDM"}},
        {{"@ retfie FAST"}, {" retfie 1"}},
        {{"@ return fast ; back"}, {" return 1 ; back"}},
        {{"@ call SUB,FAST"}, {" call SUB,1"}},
    };
    for (const Case& c : cases) ExpectCode(c);
}

// Before an instruction on a banked register its bank is selected (not
// with ACCESS), the bank the line selects is followed, and the part's bit
// names and ACCESS/BANKED are written as numbers in their places only.
TEST(InlineAssembly, BankSelectsAndBitNames) {
    const Case cases[] = {
        {{"@ incf X,F"}, {"    movlb 1", " incf X,F"}},
        {{"@ incf X+1,F", "@ incf X-1,F"}, {"    movlb 1", " incf X+1,F", " incf X-1,F"}},
        {{"@ incf 300,F", "@ incf 0x200,F"}, {"    movlb 1", " incf 300,F", "    movlb 2", " incf 0x200,F"}},
        {{"@ incf X,F,ACCESS"}, {" incf X,F,0"}},
        {{"@ btfss X,GIE,BANKED"}, {"    movlb 1", " btfss X,7,1"}},
        {{"@ bcf INTCON,TMR0IF", "@ bsf STATUS,c"}, {" bcf INTCON,2", " bsf STATUS,0"}},
        {{"ASM", "LOOP bsf X,DONE ; the A/D bit", "ENDASM"}, {"LOOP", "    movlb 1", "     bsf X,1 ; the A/D bit"}},
        {{"ASM#BSF X,GO"}, {"    movlb 1", "    bsf X,1"}},
        // Elsewhere the names are the program's or the assembler's.
        {{"@ movlw GIE", "@ movwf C"}, {" movlw GIE", " movwf C"}},
        {{"@ movlb 1", "@ incf X,F", "@ movwf BSR", "@ incf X,F"},
         {" movlb 1", " incf X,F", " movwf BSR", "    movlb 1", " incf X,F"}},
        {{"@ banksel X", "@ incf X,F", "ASM#CLRF BSR", "@ incf X,F"},
         {" banksel X", " incf X,F", "    clrf BSR", "    movlb 1", " incf X,F"}},
    };
    for (const Case& c : cases) {
        PrepareAssembly();
        // Some of the part's bit names (the device data test reads them).
        Device.BitNames = {{"C", 0}, {"GIE", 7}, {"TMR0IF", 2}, {"DONE", 1}, {"GO", 1}};
        CompiledLines out = CompileLines(c.program);
        EXPECT_TRUE(out.errors.empty()) << c.program.front() << ": " << out.errors.front();
        EXPECT_EQ(out.code, c.code) << c.program.front();
    }
}

TEST(InlineAssembly, MarkersAroundInlineText) {
    PrepareAssembly();
    Config.AsmBlockMarkers = 1;
    EXPECT_EQ(CompileLines({"@ movlw 5"}).code,
              (TextList{" LIST", ";[QM#START_OF_ASM]", " movlw 5", ";[QM#END_OF_ASM]", " LIST"}));
    PrepareAssembly();
    Config.AsmBlockMarkers = 1;
    EXPECT_EQ(CompileLines({"ASM", " nop", "ENDASM"}).code,
              (TextList{" LIST", ";[QM#START_OF_ASM]", " nop", ";[QM#END_OF_ASM]", " LIST"}));
}

TEST(InlineAssembly, Blocks) {
    const Case cases[] = {
        // The lines as stored; the block starts in the default bank and
        // leaves the bank it selects, which kvc follows.
        {{"SET_BANK X", "ASM", "  movlw 1", "", "LOOP: nop", "ENDASM", "ASM#CLRW"},
         {"    movlb 1", "    movlb 0", "  movlw 1", "LOOP: nop", "    clrf WREG,0"}},
        {{"ASM", " movlb 2", "ENDASM", "ASM#CLRF X", "ASM", " movlb 1", "ENDASM", "ASM#CLRF X"},
         {" movlb 2", "    movlb 1", "    clrf X", "    movlb 0", " movlb 1", "    clrf X"}},
        // ASM- leaves the bank alone.
        {{"SET_BANK X", "ASM-", " nop", "ENDASM-"}, {"    movlb 1", " nop"}},
        // After a label or another statement; a statement after ENDASM.
        {{"L4: ASM ; c", " nop", "ENDASM : ASM#CLRW"}, {"L4", " nop", "    clrf WREG,0"}},
        {{"SET_BANK X : ASM-", " nop", "ENDASM-"}, {"    movlb 1", " nop"}},
        // A VARIABLE line is written and names its alias for the moves
        // after it: SRC stands for X, in bank 1, so the move is checked
        // against X's address.
        {{"ASM", "variable SRC = X", "  movff SRC,PRODH", "  MOVFF PRODL, SRC", "ENDASM"},
         {"variable SRC = X", "    movff SRC,PRODH", "    movff PRODL,SRC"}},
        // The operands are read whole and kept as written, letter case
        // included; so is the comment after them.
        {{"ASM", "  movff x + 1, prodh ; Keep It", "  movff h'12C',PRODL;Mixed ;Case", "ENDASM"},
         {"    movff x + 1,prodh ; Keep It", "    movff h'12C',PRODL ;Mixed ;Case"}},
        // A comment block comments out everything up to its end, block
        // markers and moves included.
        {{"ASM", "QM_COMMENT_BLOCK_BEGIN", "  movlw 1", "ENDASM", "  movff X,PRODL", "variable A = X",
          "qm_comment_block_end", "  nop", "ENDASM"},
         {";QM_COMMENT_BLOCK_BEGIN", ";  movlw 1", ";ENDASM", ";  movff X,PRODL", ";variable A = X",
          ";qm_comment_block_end", "  nop"}},
        // The statements after the block compile as usual.
        {{"ASM", " nop", "ENDASM", "ASM#NOP", "@ sleep"}, {" nop", "    nop", " sleep"}},
    };
    for (const Case& c : cases) ExpectCode(c);
}

// kvc writes its numbers in decimal: inline text may not have the
// assembler read them in another radix.
TEST(InlineAssembly, TheRadixStaysDecimal) {
    const std::string refused = "The assembler must read numbers in decimal, as kvc writes them: no RADIX or LIST R= "
                                "but DEC";
    const struct {
        std::vector<std::string> program;
        bool accepted;
    } cases[] = {
        {{"@ list r=hex"}, false},
        {{"@ LIST N=0, R = OCT"}, false},
        {{"ASM", "\tradix\thex", "ENDASM"}, false},
        {{"L1: @ radix hex ; the rest in hex"}, false},
        {{"@ list r=dec"}, true},
        {{"ASM", " RADIX DECIMAL", " list n=0, c=132", "ENDASM"}, true},
        {{"@ movlw 5 ; list r=hex"}, true},
        {{"ASM", "QM_COMMENT_BLOCK_BEGIN", " radix hex", "QM_COMMENT_BLOCK_END", "ENDASM"}, true},
    };
    for (const auto& c : cases) {
        PrepareAssembly();
        EXPECT_EQ(CompileLines(c.program).errors, c.accepted ? TextList{} : TextList{refused}) << c.program.front();
    }
}

// The listing's symbol table, which kvc reads, and the code after the
// program's lines, which END would cut off, stay.
TEST(InlineAssembly, TheListingAndTheEndStay) {
    const std::string symbols = "kvc reads the symbol table of the assembler's listing: no LIST ST=OFF";
    const std::string end = "END would end the assembly before kvc's own code and library: no END in inline assembly";
    const struct {
        std::vector<std::string> program;
        std::string refused;
    } cases[] = {
        {{"@ list st=off"}, symbols},
        {{"ASM", " LIST N=0, ST = OFF", "ENDASM"}, symbols},
        {{"@ END"}, end},
        {{"ASM", " end", "ENDASM"}, end},
        {{"@ list st=on"}, ""},
        {{"@ nop ; end"}, ""},
    };
    for (const auto& c : cases) {
        PrepareAssembly();
        EXPECT_EQ(CompileLines(c.program).errors, c.refused.empty() ? TextList{} : TextList{c.refused})
            << c.program.front();
    }
}

// The alias list lives from a VARIABLE line to the end of its block.
TEST(InlineAssembly, AliasesLastToTheEndOfTheBlock) {
    PrepareAssembly();
    CompileLines({"ASM", "VARIABLE SRC = X", "VARIABLE DST=PRODL"});  // never ended
    EXPECT_EQ(Driver.AsmAliases, (TextList{"SRC=X", "DST=PRODL"}));
    PrepareAssembly();
    CompileLines({"ASM", "VARIABLE SRC = X", "ENDASM"});
    EXPECT_TRUE(Driver.AsmAliases.empty());
}

// A label inside a block is a program label like any other.
TEST(InlineAssembly, LabelsInBlocksAreEntered) {
    PrepareAssembly();
    CompiledLines out = CompileLines({"ASM", "LOOP: nop", "ENDASM", "ASM#MOVLW LOW LOOP"});
    EXPECT_TRUE(out.errors.empty());
    EXPECT_EQ(out.code, (TextList{"LOOP: nop", "    movlw LOW LOOP"}));
}

TEST(InlineAssembly, BlockWithoutEnd) {
    PrepareAssembly();
    CompiledLines out = CompileLines({"ASM#NOP", "ASM", " nop", "ASM#NOP"});
    EXPECT_EQ(out.errors, TextList{"ASM error"});
    // The error names the line of the ASM statement.
    PrepareAssembly();
    LoadProgramLines({"ASM#NOP", "ASM", " nop"});
    Driver.PassNumber = 3;
    RunPass();
    EXPECT_EQ(Driver.ErrorList, TextList{"Error at Line [2]\t*** ASM error! ***"});
}

// A comment is an assembler comment from its first column: no word of it
// becomes a label, an instruction or a directive (`end` would end the
// assembly there, `nop` add an instruction, two comments starting with the
// same word would define one label twice).
TEST(InlineAssembly, Comments) {
    const Case cases[] = {
        {{"REM abc  def  "}, {"; L#MK abc  def"}},
        {{"REMARK One"}, {"; L#MK One"}},
        {{"REM"}, {"; L#MK"}},
        {{"REM end of setup", "REM nop here", "REM nop there"},
         {"; L#MK end of setup", "; L#MK nop here", "; L#MK nop there"}},
        {{"REM Keep Case: ASM#NOP"}, {"; L#MK Keep Case: ASM#NOP"}},
        // A colon right after the keyword starts no statement either.
        {{"REM : ASM#NOP"}, {"; L#MK : ASM#NOP"}},
        // After a label, a comment mark starts the comment's text.
        {{"L1: ' main loop"}, {"L1", "; L#MK main loop"}},
        {{"L2:; note"}, {"L2", "; L#MK note"}},
    };
    for (const Case& c : cases) ExpectCode(c);
}

TEST(InlineAssembly, EndAndStopLabels) {
    const Case cases[] = {
        {{"END", "END"}, {"QMGLB2", "    sleep", "NOP;[BRA#] QMGLB2", "QMGLB3", "    sleep", "NOP;[BRA#] QMGLB3"}},
        {{"STOP"}, {"QMGLB2", "NOP;[BRA#] QMGLB2"}},
        {{"WATCHDOG ON", "STOP"}, {"QMGLB2", "    clrwdt", "NOP;[BRA#] QMGLB2"}},
    };
    for (const Case& c : cases) ExpectCode(c);
}

// A block's movffl line is a movffl: the extended core has it, the others
// refuse it.
TEST(InlineAssembly, MovfflLinesOfBlocks) {
    PrepareAssembly();
    Device.Is18XvCore = 1;
    EXPECT_EQ(CompileLines({"ASM", "  movffl PRODL,X", "ENDASM"}).code, TextList{"    movffl PRODL,X"});
    PrepareAssembly();
    EXPECT_EQ(CompileLines({"ASM", "  movffl PRODL,X", "ENDASM"}).errors, TextList{"MOVFFL requires 18XV core"});
    PrepareAssembly();
    EXPECT_EQ(CompileLines({"@ movff X"}).errors, TextList{"Comma missing"});
}

}  // namespace inline_assembly_test
