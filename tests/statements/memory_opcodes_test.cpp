// The memory-move, pointer and bit opcodes: the exact lines of members of
// every template, the long moves of the extended core with their longer
// branches, and the runtime routines each opcode asks for. What the lines
// do is proven in gpsim (tests/command/memory_opcodes_run_test.cpp).
#include "driver/driver_state.h"
#include "library/routine_flags.h"
#include "statements/memory_opcodes.h"
#include "support/codegen_fixture.h"
#include "support/opcode_lines.h"
#include "support/statement_fixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace memory_opcodes_test {

namespace {

// The sixteen-bit count is the value of word V, fetched high byte first into the PROD pair. The
// copy cases below share these lines, while the first clear case writes them out in full, so a
// change of order or spelling has to be made in both places.
const TextList kCountV = {"    movff VH,PRODH", "    movff V,PRODL"};
// 300 is 1 * 256 + 44, so the high byte gets 1 and the low byte 44. A literal needs two
// instructions per byte, because a number can reach a register only through W.
const TextList kCount300 = {"    movlw 1", "    movwf PRODLH,0", "    movlw 44", "    movwf PRODL,0"};

}  // namespace

// The eight-bit loops keep their count in W and test it after the body, so the body runs at least
// once: a count of 0 wraps to 255 at the first decfsz and gives 256 rounds. The branch back spans
// the body and the decfsz: 2 + 2 bytes for clrf give $ - 4, 4 + 2 for movff give $ - 6, and 6 + 2
// for movffl give $ - 8.
TEST(MemoryOpcodes, BlockClearsAndCopies) {
    // The sixteen-bit loop tests before its body, so a count of 0 touches no memory: movf and
    // iorwf set Z only when both bytes are zero, and btfsc then lets the exit branch run. With a
    // clrf body the test starts at 0, the exit branch sits at 6 and reaches 18, just past the
    // loop, and the last branch at 16 goes back to 0. The borrow of decf must survive until
    // subwfb, which it does because movlw changes no flags.
    ExpectOpcodeLines({
        {"CLEAR#VAR_R16 V", PreparePointerOpcodes, [] { ClearVar_R16("V"); },
         {"    movff VH,PRODH", "    movff V,PRODL", "    movf PRODL,0,0", "    iorwf PRODH,0,0",
          "    btfsc STATUS,2,0", "NOP;[BRA#] $ + 12", "    clrf POSTINC0,0", "    decf PRODL,1,0", "    movlw 0",
          "    subwfb PRODH,1,0", "NOP;[BRA#] $ - 16"}},
        {"CLEAR#VAR_C16 300", PreparePointerOpcodes, [] { ClearVar_C16("300"); },
         CatLines({kCount300, CountedLoop16Lines({"    clrf POSTINC0,0"}, "$ + 12", "$ - 16")})},
        {"CLEAR#VAR_C08 0", PreparePointerOpcodes, [] { ClearVar_C08("0"); },
         {"    movlw 0", "    clrf POSTINC0,0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 4"}},
        {"MOVE#II_C08 5", PreparePointerOpcodes, [] { MoveII_C08("5"); },
         {"    movlw 5", "    movff POSTINC1,POSTINC0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 6"}},
        {"MOVE#II_C08 255", PreparePointerOpcodes, [] { MoveII_C08("255"); },
         {"    movlw 255", "    movff POSTINC1,POSTINC0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 6"}},
        {"MOVE#II_C16 65535", PreparePointerOpcodes, [] { MoveII_C16("65535"); },
         CatLines({{"    setf PRODLH,0", "    setf PRODL,0"},
                   CountedLoop16Lines({"    movff POSTINC1,POSTINC0"}, "$ + 14", "$ - 18")})},
        {"MOVE#II_C16 300", PreparePointerOpcodes, [] { MoveII_C16("300"); },
         CatLines({kCount300, CountedLoop16Lines({"    movff POSTINC1,POSTINC0"}, "$ + 14", "$ - 18")})},
        {"MOVE#II_R16 V", PreparePointerOpcodes, [] { MoveII_R16("V"); },
         CatLines({kCountV, CountedLoop16Lines({"    movff POSTINC1,POSTINC0"}, "$ + 14", "$ - 18")})},
        // The extended core: movffl, and branches two bytes longer.
        {"MOVE#II_C08 5, extended", PreparePointerOpcodesAbove4095, [] { MoveII_C08("5"); },
         {"    movlw 5", "    movffl POSTINC1,POSTINC0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 8"}},
        {"MOVE#II_R16 V, extended", PreparePointerOpcodesAbove4095, [] { MoveII_R16("V"); },
         CatLines({kCountV, CountedLoop16Lines({"    movffl POSTINC1,POSTINC0"}, "$ + 16", "$ - 20")})},
    });
}

// FSR0 points at the destination and FSR1 at the source. Several bytes go low byte first through
// POSTINC, whereas a single byte to or from a variable uses INDF and leaves the pointer where it
// was. MOVE#II_0808 differs: it advances both pointers even for its one byte.
TEST(MemoryOpcodes, PointerLoadsAndTypedMoves) {
    // Widening fills the upper bytes with zero, not with the sign. A literal is split into bytes,
    // with clrf for 0 and setf for 255 in the upper bytes: -2 becomes 254, 255, 255, 255. movff
    // carries full addresses and needs no bank, so for DB the movlb comes only before the banked
    // clrf lines.
    ExpectOpcodeLines({
        {"LOAD#EA 0, Buffer + 2", PreparePointerOpcodes, [] { LoadEA("0", "Buffer + 2"); }, {"    lfsr 0,Buffer + 2"}},
        {"LOAD#ADDR FSR0L, V", PreparePointerOpcodes, [] { LoadAddr("FSR0L", "V"); },
         {"    movff VH,FSR0LH", "    movff V,FSR0L"}},
        {"MOVE#RI_0808 B", PreparePointerOpcodes, [] { MoveRI_0808("B"); }, {"    movff B,INDF0"}},
        {"MOVE#RI_0816 B", PreparePointerOpcodes, [] { MoveRI_0816("B"); }, {"    movff B,POSTINC0", "    clrf POSTINC0,0"}},
        {"MOVE#RI_1632 V", PreparePointerOpcodes, [] { MoveRI_1632("V"); },
         {"    movff V,POSTINC0", "    movff VH,POSTINC0", "    clrf POSTINC0,0", "    clrf POSTINC0,0"}},
        {"MOVE#RI_3232 D", PreparePointerOpcodes, [] { MoveRI_3232("D"); },
         {"    movff D,POSTINC0", "    movff DH,POSTINC0", "    movff DHH,POSTINC0", "    movff DHHH,POSTINC0"}},
        {"MOVE#CI_0808 200", PreparePointerOpcodes, [] { MoveCI_0808("200"); }, {"    movlw 200", "    movwf INDF0,0"}},
        {"MOVE#CI_0832 7", PreparePointerOpcodes, [] { MoveCI_0832("7"); },
         {"    movlw 7", "    movwf POSTINC0,0", "    clrf POSTINC0,0", "    clrf POSTINC0,0", "    clrf POSTINC0,0"}},
        {"MOVE#CI_1616 300", PreparePointerOpcodes, [] { MoveCI_1616("300"); },
         {"    movlw 44", "    movwf POSTINC0,0", "    movlw 1", "    movwf POSTINC0,0"}},
        {"MOVE#CI_3232 -2", PreparePointerOpcodes, [] { MoveCI_3232("-2"); },
         {"    movlw 254", "    movwf POSTINC0,0", "    setf POSTINC0,0", "    setf POSTINC0,0", "    setf POSTINC0,0"}},
        {"MOVE#IR_0808 B", PreparePointerOpcodes, [] { MoveIR_0808("B"); }, {"    movff INDF1,B"}},
        {"MOVE#IR_0816 V", PreparePointerOpcodes, [] { MoveIR_0816("V"); }, {"    movff INDF1,V", "    clrf VH,0"}},
        {"MOVE#IR_1632 DB", PreparePointerOpcodes, [] { MoveIR_1632("DB"); },
         {"    movff POSTINC1,DB", "    movff POSTINC1,DBH", "    movlb 1", "    clrf DBHH", "    clrf DBHHH"}},
        {"MOVE#II_0808", PreparePointerOpcodes, MoveII_0808, {"    movff POSTINC1,POSTINC0"}},
        {"MOVE#II_0832", PreparePointerOpcodes, MoveII_0832,
         {"    movff POSTINC1,POSTINC0", "    clrf POSTINC0,0", "    clrf POSTINC0,0", "    clrf POSTINC0,0"}},
        {"MOVE#II_1616", PreparePointerOpcodes, MoveII_1616, {"    movff POSTINC1,POSTINC0", "    movff POSTINC1,POSTINC0"}},
    });
}

// The low part is copied first and the sign is then tested in the destination's copy. For a word,
// the high byte is cleared and, if bit 7 is set, decremented from 0 to 255.
TEST(MemoryOpcodes, SignExtension) {
    // For 32 bits, W holds the fill byte: 0, replaced by 255 when the sign bit is set, then stored
    // in each upper byte. A source byte of 128 gives 128, 255, 255, 255, which is still -128; 127
    // gives zeros above it. A skip covers just one instruction, so any movlb has to stand before
    // the test or after the movlw.
    ExpectOpcodeLines({
        {"SIGN#EXTEND_0816 B, V", PreparePointerOpcodes, [] { SignExtend_0816("B", "V"); },
         {"    movff B,V", "    clrf VH,0", "    btfsc V,7,0", "    decf VH,1,0"}},
        {"SIGN#EXTEND_0832 B, D", PreparePointerOpcodes, [] { SignExtend_0832("B", "D"); },
         {"    movff B,D", "    movlw 0", "    btfsc D,7,0", "    movlw 255", "    movwf DH,0", "    movwf DHH,0",
          "    movwf DHHH,0"}},
        {"SIGN#EXTEND_1632 V, DB", PreparePointerOpcodes, [] { SignExtend_1632("V", "DB"); },
         {"    movff V,DB", "    movff VH,DBH", "    movlw 0", "    movlb 1", "    btfsc DBH,7", "    movlw 255",
          "    movwf DBHH", "    movwf DBHHH"}},
        // A word across two banks: the decf after the skip would need a
        // movlb inside the skip, so the high byte is stored from W.
        {"SIGN#EXTEND_0816 B, BW", PreparePointerOpcodes, [] { SignExtend_0816("B", "BW"); },
         {"    movff B,BW", "    movlw 0", "    movlb 1", "    btfsc BW,7", "    movlw 255", "    movlb 2",
          "    movwf BWH"}},
    });
}

// A bit number held in a variable needs a routine call to be turned into a bit, but the CONST
// forms take a ready mask: 4 means bit 2, and 128 means bit 7.
TEST(MemoryOpcodes, BitsThroughAPointer) {
    // Loads FSR0 with the value of V, not its address, so V itself is the pointer.
    const TextList point = {"    movff VH,FSR0LH", "    movff V,FSR0L"};
    // The new bit value travels in the carry: rrcf moves bit 0 of S, or of the literal in W, into
    // it right before the last call, so nothing that changes the carry may come between. Only bit
    // 0 counts, and S stays unchanged because the result goes to W. In GET#BITCONST the Z flag of
    // andwf has to last across movlw 0, which leaves flags alone; the result is 0 or 1, never the
    // mask.
    ExpectOpcodeLines({
        {"SET#BIT V, B, S", PreparePointerOpcodes, [] { SetBit("V", "B", "S"); },
         CatLines({point, {"    movf B,0,0", "NOP;#REQ#_CALL QM_INDTOBIT", "    rrcf S,0,0", "NOP;#REQ#_CALL QM_CTOIND"}})},
        {"SET#BITCONST V, 4, S", PreparePointerOpcodes, [] { SetBitConst("V", "4", "S"); },
         CatLines({point, {"    movlw 4", "    movwf QM_SV0,0", "    rrcf S,0,0", "NOP;#REQ#_CALL QM_CTOIND"}})},
        {"SET#BIT_C08 V, B, 1", PreparePointerOpcodes, [] { SetBit_C08("V", "B", "1"); },
         CatLines({point, {"    movf B,0,0", "NOP;#REQ#_CALL QM_INDTOBIT", "    movlw 1", "    rrcf WREG,1,0",
                      "NOP;#REQ#_CALL QM_CTOIND"}})},
        {"SET#BITCONST_C08 V, 128, 0", PreparePointerOpcodes, [] { SetBitConst_C08("V", "128", "0"); },
         CatLines({point, {"    movlw 128", "    movwf QM_SV0,0", "    movlw 0", "    rrcf WREG,1,0",
                      "NOP;#REQ#_CALL QM_CTOIND"}})},
        {"GET#BIT V, B, S", PreparePointerOpcodes, [] { GetBit("V", "B", "S"); },
         CatLines({point, {"    movf B,0,0", "NOP;#REQ#_CALL QM_GETA_BIT", "    movwf S,0"}})},
        // The byte is read before the destination is written; the skip
        // covers a movlw, and the destination's bank comes after it.
        {"GET#BITCONST V, 4, R", PreparePointerOpcodes, [] { GetBitConst("V", "4", "R"); },
         CatLines({point, {"    movlw 4", "    andwf INDF0,0,0", "    movlw 0", "    btfss STATUS,2,0", "    movlw 1",
                      "    movlb 1", "    movwf R"}})},
    });

    // Each opcode asks for exactly the routines it calls, in every pass.
    const struct {
        const char* what;
        std::function<void()> compile;
        // The complete set for the opcode: a routine missing from this list must stay unrequested,
        // and an empty list means the opcode works with inline code alone.
        std::vector<Routine> routines;
    } flags[] = {
        {"SET#BIT", [] { SetBit("V", "B", "S"); }, {QM_INDTOBIT, QM_CTOIND}},
        {"SET#BIT_C08", [] { SetBit_C08("V", "B", "1"); }, {QM_INDTOBIT, QM_CTOIND}},
        {"SET#BITCONST", [] { SetBitConst("V", "4", "S"); }, {QM_CTOIND}},
        {"SET#BITCONST_C08", [] { SetBitConst_C08("V", "4", "1"); }, {QM_CTOIND}},
        {"GET#BIT", [] { GetBit("V", "B", "S"); }, {QM_GETA_BIT}},
        {"GET#BITCONST", [] { GetBitConst("V", "4", "S"); }, {}},
    };
    for (const auto& c : flags) {
        // Every case needs flags that start at 0; a QM_CTOIND request left over from SET#BIT would
        // fail GET#BIT.
        PreparePointerOpcodes();
        // A pass that writes no code must still record the requests, so the flags may not depend
        // on lines being written.
        Driver.PassNumber = 3;
        c.compile();
        // Goes through all routines, not just the listed ones, so that a needless request fails
        // too.
        for (int r = 0; r < RoutineCount; ++r) {
            const bool wanted = std::find(c.routines.begin(), c.routines.end(), r) != c.routines.end();
            // The flag must be exactly 1; an opcode that counted its requests would fail here.
            EXPECT_EQ(LibraryNeeded[r], wanted ? 1 : 0) << c.what << " routine " << r;
        }
        EXPECT_EQ(TakeCode(), TextList{}) << c.what;
    }
}

// Through the statement compiler: each opcode reads its operands in its
// form (resolved, or as written) and hands them to its handler.
TEST(MemoryOpcodes, OperandsThroughTheStatementCompiler) {
    // The expected text shows how each operand was read: V.BYTE1 becomes VH, D.BYTE1 becomes DH,
    // $10 is 16, %11 is 3, and 0x2a0 is 2 * 256 + 160 = 672.
    const struct {
        const char* line;
        TextList code;
    } cases[] = {
        {"MOVE#RI_0808 V.BYTE1", {"    movff VH,INDF0"}},
        {"CLEAR#VAR_C08 $10", {"    movlw 16", "    clrf POSTINC0,0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 4"}},
        {"LOAD#EA 0, Buf + 1", {"    lfsr 0,Buf + 1"}},
        // A lone number reaches the assembler in decimal, whatever its
        // notation; an expression goes as written.
        {"LOAD#EA 0, $100", {"    lfsr 0,256"}},
        {"LOAD#EA 1, %11 : ASM#NOP", {"    lfsr 1,3", "    nop"}},
        {"LOAD#EA 2, 0x2a0", {"    lfsr 2,672"}},
        {"LOAD#EA 0, 256+2", {"    lfsr 0,256+2"}},
        {"LOAD#ADDR FSR1L, V", {"    movff VH,FSR1LH", "    movff V,FSR1L"}},
        {"SIGN#EXTEND_0816 B, V", {"    movff B,V", "    clrf VH,0", "    btfsc V,7,0", "    decf VH,1,0"}},
        {"SET#BITCONST V, 2, D.BYTE1",
         {"    movff VH,FSR0LH", "    movff V,FSR0L", "    movlw 2", "    movwf QM_SV0,0", "    rrcf DH,0,0",
          "NOP;#REQ#_CALL QM_CTOIND"}},
    };
    for (const auto& c : cases) {
        // Prepared anew for each line, so that no bank, pointer or error state carries over from
        // the case before.
        PreparePointerOpcodes();
        const CompiledLines out = CompileLines({c.line});
        EXPECT_EQ(out.code, c.code) << c.line;
        // Checked apart from the code, since a statement could write the right lines and still
        // report an error.
        EXPECT_EQ(out.errors, TextList{}) << c.line;
    }
}

}  // namespace memory_opcodes_test
