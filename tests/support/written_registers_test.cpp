// The reader of the registers a piece of code writes, on listings the
// assembler wrote for small hand-made pieces: each writing instruction
// form, the side effects of the pointer and PCL registers, and the paths
// it follows (both ways of skips and branches, calls into the routines
// below the program, not past the piece's end).
#include "support/simulator.h"
#include "support/test_support.h"
#include "support/written_registers.h"

#include <gtest/gtest.h>

namespace written_registers_test {

namespace {

// A routine below the program (it writes PRODH), the program's start,
// the piece between PIECE and PIECEEND, and code after it (it writes
// TABLAT) that a jump out of the piece reaches.
std::set<uint32_t> Written(const std::string& piece) {
    TempDir dir;
    WriteFile(dir / "prog.asm", " processor PIC18F4520\n radix DEC\n #include <p18f4520.inc>\n"
                                "VA equ 0x020\nVB equ 0x021\nVX equ 0x220\n"
                                " org 0\nROUTINE\n clrf PRODH,0\n return\nQMCDSTD\nPIECE\n" +
                                    piece + "PIECEEND\n clrf TABLAT,0\nOUTSIDE\n clrf TABLAT,0\n END\n");
    const ListedProgram program = ReadListedProgram(AssembleWithMpasmx(dir / "prog.asm") + ".LST");
    return RegistersWritten(program, program.symbols.at("PIECE"), program.symbols.at("PIECEEND"),
                            program.symbols.at("QMCDSTD"));
}

constexpr uint32_t kA = 0x020, kB = 0x021, kX = 0x220;
constexpr uint32_t kProdl = 0xFF3, kProdh = 0xFF4, kTablat = 0xFF5, kTblptrl = 0xFF6, kTblptrh = 0xFF7,
                   kTblptru = 0xFF8, kPclath = 0xFFA, kPclatu = 0xFFB, kFsr0l = 0xFE9, kFsr0h = 0xFEA,
                   kFsr1l = 0xFE1, kFsr1h = 0xFE2, kFsr2l = 0xFD9, kFsr2h = 0xFDA, kWreg = 0xFE8;

struct Case {
    const char* what;
    const char* piece;
    std::set<uint32_t> written;
};

}  // namespace

TEST(WrittenRegisters, EachWritingForm) {
    const Case cases[] = {
        {"movwf, access", " movwf VA,0\n", {kA}},
        {"movwf, banked at the operand's full address", " movlb 2\n movwf VX,1\n", {kX}},
        {"a destination bit of f", " incf VA,1,0\n addwf VB,1,0\n", {kA, kB}},
        {"a destination bit of W", " incf VA,0,0\n subwf VB,0,0\n", {}},
        {"movf f,1 writes f back unchanged", " movf VA,1,0\n", {}},
        {"clrf, setf, negf", " clrf VA,0\n setf VB,0\n negf VA,0\n", {kA, kB}},
        {"bsf, bcf, btg; btfsc reads", " bsf VA,1,0\n bcf VA,2,0\n btg VB,3,0\n btfsc VB,0,0\n nop\n", {kA, kB}},
        {"compares read", " cpfseq VA,0\n cpfsgt VA,0\n cpfslt VA,0\n tstfsz VB,0\n nop\n", {}},
        {"movff", " movff VA,VX\n", {kX}},
        {"mullw, mulwf", " mullw 3\n mulwf VA,0\n", {kProdl, kProdh}},
        {"lfsr", " lfsr 2,0x100\n lfsr 0,0\n", {kFsr2l, kFsr2h, kFsr0l, kFsr0h}},
        {"tblrd* writes TABLAT", " tblrd*\n", {kTablat}},
        {"tblrd*+ steps TBLPTR", " tblrd*+\n", {kTablat, kTblptrl, kTblptrh, kTblptru}},
        {"tblwt*- steps TBLPTR", " tblwt*-\n", {kTblptrl, kTblptrh, kTblptru}},
        {"a read through POSTINC0 steps FSR0", " movf POSTINC0,0,0\n", {kFsr0l, kFsr0h}},
        {"a write through PREINC1 steps FSR1", " movwf PREINC1,0\n", {kFsr1l, kFsr1h}},
        {"movff through POSTDEC2 and INDF0", " movff POSTDEC2,INDF0\n", {kFsr2l, kFsr2h}},
        {"INDF and PLUSW move no pointer", " movwf INDF0,0\n movf PLUSW1,0,0\n", {}},
        {"a read of PCL loads PCLATH and PCLATU", " movf PCL,0,0\n", {kPclath, kPclatu}},
        {"W as a destination and movlb do not count, a store into WREG does", " movlw 1\n movlb 1\n movwf WREG,0\n", {kWreg}},
    };
    for (const Case& c : cases) EXPECT_EQ(Written(c.piece), c.written) << c.what;
}

TEST(WrittenRegisters, EveryPathOfThePiece) {
    const Case cases[] = {
        {"both ways of a skip", " btfsc STATUS,0,0\n clrf VA,0\n clrf VB,0\n", {kA, kB}},
        {"a skip over a two-word instruction", " btfss STATUS,0,0\n movff VA,VX\n clrf VB,0\n", {kX, kB}},
        {"both ways of a conditional branch", " bz L1\n clrf VA,0\nL1\n clrf VB,0\n", {kA, kB}},
        {"a jump over code no path reaches", " bra L1\n clrf VA,0\nL1\n clrf VB,0\n", {kB}},
        {"a call into a routine below the program", " rcall ROUTINE\n clrf VA,0\n", {kProdh, kA}},
        {"a goto into a routine below the program", " goto ROUTINE\n", {kProdh}},
        {"a jump out of the piece is not followed", " bz OUTSIDE\n clrf VA,0\n", {kA}},
        {"an empty piece", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Written(c.piece), c.written) << c.what;
}

}  // namespace written_registers_test
