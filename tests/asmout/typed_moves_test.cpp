// Typed moves: exact lines of the byte copies, zero extension, constant
// loads with the byte rule and W reuse, bit moves by bank situation and the
// float conversions through the runtime routines with their flags.
#include "asmout/asm_state.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "library/routine_flags.h"
#include "support/codegen_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace typed_moves_test {

namespace {

// One row of a table test. The move is a closure, so it can hold several calls and even declare
// more variables before the call under test, and it runs only after RunCases has prepared fresh
// state.
struct Case {
    const char* what;
    std::function<void()> move;
    // The complete expected output in order; an empty list demands that nothing is written. A
    // final ",0" after a register or bit number is the access-bank flag, and banked operands lack
    // it. So "movf Y,0,0" loads W through the access bank, while in "movf B2,0" the single 0 is
    // the destination W and the bank comes from the movlb before it.
    TextList lines;
};

// Access RAM: A, Y, W (word), D (dword), F (float). Banked: B0 (the banked
// part of bank 0), B1, B2, C2, WB (word, bank 2), DB (dword, bank 1), FB
// (float, bank 2). The system work variables lie from 0x000.
void PrepareVariables(int pass = 4) {
    // Pass 4 is the one whose code and errors the tests read back. Tests that hand in 3 expect
    // both lists to stay empty.
    PrepareCodegen(pass);
    // Address 0x020 is 32 in decimal, which the self-move case uses as a second spelling of A.
    // Changing this address breaks that case.
    DeclareAt(TypeByte, "A", 0x020);
    DeclareAt(TypeByte, "Y", 0x021);
    DeclareAt(TypeWord, "W", 0x030);
    // The bytes follow in ascending addresses: D at 0x040, DH at 0x041, DHH at 0x042 and DHHH at
    // 0x043. Other multi-byte variables are laid out in the same way.
    DeclareAt(TypeDword, "D", 0x040);
    DeclareAt(TypeFloat, "F", 0x050);
    // The high byte of the address is the bank, so B0 has bank 0 just as A does. Unlike A, it is
    // reached only after a movlb 0.
    DeclareAt(TypeByte, "B0", 0x0A0);
    DeclareAt(TypeByte, "B1", 0x120);
    DeclareAt(TypeByte, "B2", 0x220);
    // Shares bank 2 with B2, for the cases where one movlb serves both source and destination.
    DeclareAt(TypeByte, "C2", 0x230);
    DeclareAt(TypeWord, "WB", 0x240);
    DeclareAt(TypeDword, "DB", 0x140);
    DeclareAt(TypeFloat, "FB", 0x250);
}

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // State is rebuilt for each row because the selected bank carries over from one move to
        // the next. After a row that left bank 2 selected, a following row on B2 would otherwise
        // come out without the movlb 2 it expects.
        PrepareVariables();
        c.move();
        // The lists are compared whole, so an extra, missing or reordered line fails the row.
        // Taking the lines also empties the list.
        EXPECT_EQ(TakeCode(), c.lines) << c.what;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.what;
    }
}

}  // namespace

// Wide copies go from the highest byte to the lowest. movff carries full addresses, so it needs no
// movlb, while movf, movwf, clrf and setf on a banked byte do. Zero extension normally clears the
// high bytes first. From W that is harmless, because clrf on another register leaves W alone and
// the movwf can come last.
TEST(TypedMoves, ByteCopies) {
    // Overlap is where the order matters. For D = D.HIGHWORD with D = 0x12345678, DHHH (0x12) goes
    // to DH and DHH (0x34) to D before the upper two bytes are cleared, which gives 0x00001234.
    // Clearing first would give 0. Self-moves are recognised by address and not by spelling, as
    // "A" and "32" show.
    RunCases({
        {"Move8", [] { Move8("A", "B2"); }, {"    movff A,B2"}},
        {"Move8 onto itself", [] { Move8("A", "32"); }, {}},
        {"Move8 from W", [] { Move8("WREG", "B2"); }, {"    movlb 2", "    movwf B2"}},
        {"Move8 into W", [] { Move8("Y", "WREG"); }, {"    movf Y,0,0"}},
        {"Move16", [] { Move16("W", "WB"); }, {"    movff WH,WBH", "    movff W,WB"}},
        {"Move16 onto itself", [] { Move16("W", "W"); }, {}},
        {"Move32", [] { Move32("D", "DB"); },
         {"    movff DHHH,DBHHH", "    movff DHH,DBHH", "    movff DH,DBH", "    movff D,DB"}},
        {"MoveFloat", [] { MoveFloat("FB", "F"); },
         {"    movff FBHHH,FHHH", "    movff FBHH,FHH", "    movff FBH,FH", "    movff FB,F"}},
        // No guard: two copies, each of which writes nothing.
        {"Move32To16 at the same address", [] {
             // WD becomes a second name for the low word of D, so the copies DH to WDH and D to WD
             // each have equal addresses on both sides.
             DeclareAt(TypeWord, "WD", 0x040);
             Move32To16("D", "WD");
         }, {}},
        {"Move32To16", [] { Move32To16("D", "WB"); }, {"    movff DH,WBH", "    movff D,WB"}},
        {"Move16To8", [] { Move16To8("WB", "A"); }, {"    movff WB,A"}},
        {"Move32To8", [] { Move32To8("DB", "WREG"); }, {"    movlb 1", "    movf DB,0"}},
        {"Move8To16", [] { Move8To16("B2", "W"); }, {"    clrf WH,0", "    movff B2,W"}},
        {"Move8To16 from W", [] { Move8To16("WREG", "WB"); }, {"    movlb 2", "    clrf WBH", "    movwf WB"}},
        {"Move8To32", [] { Move8To32("A", "DB"); },
         {"    movlb 1", "    clrf DBHHH", "    clrf DBHH", "    clrf DBH", "    movff A,DB"}},
        {"Move16To32", [] { Move16To32("WB", "D"); },
         {"    clrf DHHH,0", "    clrf DHH,0", "    movff WBH,DH", "    movff WB,D"}},
        // A source among the cleared bytes is read before it is cleared.
        {"W = W.HIGHBYTE", [] { Move8To16("WH", "W"); }, {"    movff WH,W", "    clrf WH,0"}},
        {"D = D.BYTE3", [] { Move8To32("DHHH", "D"); },
         {"    movff DHHH,D", "    clrf DHHH,0", "    clrf DHH,0", "    clrf DH,0"}},
        {"D = D.HIGHWORD", [] { Move16To32("DHH", "D"); },
         {"    movff DHHH,DH", "    movff DHH,D", "    clrf DHHH,0", "    clrf DHH,0"}},
        {"W loads and stores",
         [] {
             // W into itself writes nothing, so the first expected line belongs to B2. Wider
             // sources give W just their low byte.
             MoveToW("WREG");
             MoveToW("B2");
             Move16ToW("W");
             Move32ToW("D");
             // The stores zero-extend. The high bytes are cleared before the movwf, and W still
             // holds the value at that point.
             MoveWTo16("W");
             MoveWTo32("D");
         },
         {"    movlb 2", "    movf B2,0", "    movf W,0,0", "    movf D,0,0", "    clrf WH,0", "    movwf W,0",
          "    clrf DHHH,0", "    clrf DHH,0", "    clrf DH,0", "    movwf D,0"}},
        {"StoreWAndHigh", [] { StoreWAndHigh("QM_SV0", "WB"); },
         {"    movlb 2", "    movwf WB", "    movff QM_SV0H,WBH"}},
        {"Move24ToTblptr", [] { Move24ToTblptr("D"); },
         {"    movff DHH,TBLPTRU", "    movff DH,TBLPTRH", "    movff D,TBLPTRL"}},
    });
}

// Each byte is chosen by value: 0 gives clrf, 255 gives setf, anything else movlw and movwf. The
// integer loads leave out a movlw when the byte written just before was the same. 16777473 is
// 0x01000101: the top 1 is loaded, DHH is cleared, then 1 is loaded again although W still holds
// it, because the preceding byte was 0; the last byte then shares that load.
TEST(TypedMoves, ConstantLoads) {
    // Float constants have the exponent in the lowest byte and the sign in bit 7 of the next one,
    // above the top mantissa bits. -2.5 is 0xC0200000 in IEEE form: exponent 128 goes to QM_SV5,
    // and 0x20 with the sign bit, 160, to QM_SV5H. The remaining two bytes are 0. For 5 the same
    // bytes are 129 and 32.
    RunCases({
        {"16-bit 4097", [] { MoveConst16("4097", "W"); },
         {"    movlw 16", "    movwf WH,0", "    movlw 1", "    movwf W,0"}},
        {"16-bit 257 reuses W", [] { MoveConst16("257", "W"); }, {"    movlw 1", "    movwf WH,0", "    movwf W,0"}},
        {"16-bit 65535", [] { MoveConst16("65535", "W"); }, {"    setf WH,0", "    setf W,0"}},
        {"16-bit masked", [] { MoveConst16("-1", "WB"); }, {"    movlb 2", "    setf WBH", "    setf WB"}},
        {"16-bit into FSR1L", [] { MoveConst16("74565", "FSR1L"); }, {"    lfsr 1,9029"}},
        {"16-bit hex text", [] { MoveConst16("$1234", "W"); },
         {"    movlw 18", "    movwf WH,0", "    movlw 52", "    movwf W,0"}},
        {"32-bit all bytes 1", [] { MoveConst32("16843009", "D"); },
         {"    movlw 1", "    movwf DHHH,0", "    movwf DHH,0", "    movwf DH,0", "    movwf D,0"}},
        {"32-bit reuse looks one byte back", [] { MoveConst32("16777473", "D"); },
         {"    movlw 1", "    movwf DHHH,0", "    clrf DHH,0", "    movlw 1", "    movwf DH,0", "    movwf D,0"}},
        {"32-bit beyond 32 bits", [] { MoveConst32("4294967298", "D"); },
         {"    clrf DHHH,0", "    clrf DHH,0", "    clrf DH,0", "    movlw 2", "    movwf D,0"}},
        {"not a number loads 0", [] { MoveConst32("ABC", "D"); },
         {"    clrf DHHH,0", "    clrf DHH,0", "    clrf DH,0", "    clrf D,0"}},
        {"8-bit keeps the text", [] { MoveConst8("300", "A"); }, {"    movlw 300", "    movwf A,0"}},
        {"8-bit 255 and 0", [] {
             // clrf and setf are chosen by the low byte: -1 ends in 255 and 256 ends in 0, while
             // text that is no number counts as 0. MoveRealConst8 differs: it tests the whole
             // truncated value, so 256.7 is not 0 and gives movlw 0 with movwf.
             MoveConst8("-1", "B2");
             MoveConst8("256", "A");
             MoveConst8("TEXT", "A");
         }, {"    movlb 2", "    setf B2", "    clrf A,0", "    clrf A,0"}},
        {"8-bit into W", [] { MoveConst8("5", "WREG"); }, {"    movlw 5"}},
        {"LoadW", [] {
             // LoadW writes the reduced byte instead of the given text: 300 - 256 is 44, and -1
             // becomes 255. MoveConst8 keeps "300" as it stands.
             LoadW("300");
             LoadW("-1");
             LoadW("X");
         }, {"    movlw 44", "    movlw 255", "    movlw 0"}},
        {"real 8: the whole value decides", [] { MoveRealConst8("256.7", "A"); }, {"    movlw 0", "    movwf A,0"}},
        {"real 8: 255.9", [] { MoveRealConst8("255.9", "A"); }, {"    setf A,0"}},
        {"real 16: -1", [] { MoveRealConst16("-1", "W"); }, {"    movlw -1", "    movwf WH,0", "    setf W,0"}},
        {"real 16: no W reuse, high not masked", [] { MoveRealConst16("70000.9", "W"); },
         {"    movlw 273", "    movwf WH,0", "    movlw 112", "    movwf W,0"}},
        {"real 16: 257", [] { MoveRealConst16("257.5", "W"); },
         {"    movlw 1", "    movwf WH,0", "    movlw 1", "    movwf W,0"}},
        {"real 32: signed, with an exponent", [] { MoveRealConst32(" -2.5E2", "D"); },
         {"    setf DHHH,0", "    setf DHH,0", "    setf DH,0", "    movlw 6", "    movwf D,0"}},
        {"real 32: unsigned range keeps its bytes", [] { MoveRealConst32("3000000000.0", "D"); },
         {"    movlw 178", "    movwf DHHH,0", "    movlw 208", "    movwf DHH,0", "    movlw 94", "    movwf DH,0",
          "    clrf D,0"}},
        {"real 24", [] { MoveRealConst24("70000.5", "D"); },
         {"    movlw 1", "    movwf DHH,0", "    movlw 17", "    movwf DH,0", "    movlw 112", "    movwf D,0"}},
        // Narrowed to single precision first: 16777217 becomes 16777216.
        {"real 24 in single precision", [] { MoveRealConst24("16777217", "D"); },
         {"    clrf DHH,0", "    clrf DH,0", "    clrf D,0"}},
        {"real 24: not all a number", [] { MoveRealConst24("12abc", "D"); },
         {"    clrf DHH,0", "    clrf DH,0", "    clrf D,0"}},
        {"float 1.0", [] { MoveFloatConst32("1.0", "F"); },
         {"    clrf FHHH,0", "    clrf FHH,0", "    clrf FH,0", "    movlw 127", "    movwf F,0"}},
        {"float from an integer text", [] { MoveFloatConst32("5", "FB"); },
         {"    movlb 2", "    clrf FBHHH", "    clrf FBHH", "    movlw 32", "    movwf FBH", "    movlw 129",
          "    movwf FB"}},
        {"float into QM_SV5", [] { LoadFloatConstSV5("-2.5"); },
         {"    clrf QM_SV5HHH,0", "    clrf QM_SV5HH,0", "    movlw 160", "    movwf QM_SV5H,0", "    movlw 128",
          "    movwf QM_SV5,0"}},
        // 1.0039215087890625 is 0x3F808080: bytes 127, 0, 128, 128; the two equal
        // bytes are written one after the other.
        {"float into QM_SV6", [] { LoadFloatConstSV6("1.0039215087890625"); },
         {"    movlw 128", "    movwf QM_SV6HHH,0", "    movwf QM_SV6HH,0", "    clrf QM_SV6H,0", "    movlw 127",
          "    movwf QM_SV6,0"}},
        {"float by bytes: no movlw left out", [] { MoveFloatConst32ByBytes("1.0039215087890625", "F"); },
         {"    movlw 128", "    movwf FHHH,0", "    movlw 128", "    movwf FHH,0", "    clrf FH,0", "    movlw 127",
          "    movwf F,0"}},
        {"constant bits", [] {
             MoveConstToBit("2", "B2", 3);  // bit 0 of the value, as from a variable
             MoveConstToBit("257", "B2", 4);
             // A real is cut to an integer before bit 0 is looked at. 2.0 gives 2, whose bit 0 is
             // clear; -1.0 gives -1, whose bits are all set in two's complement.
             MoveRealConstToBit("2.0", "A", 5);
             MoveRealConstToBit("-1.0", "A", 6);
         }, {"    movlb 2", "    bcf B2,3", "    bsf B2,4", "    bcf A,5,0", "    bsf A,6,0"}},
    });
}

// A floating-point literal into an integer is read whole: a malformed one,
// or one beyond 32 bits, is reported and writes nothing (1.2.3 is no 1).
TEST(TypedMoves, RealConstantsReadWhole) {
    // Two kinds of failure are told apart: text that does not parse to its end, and a well-formed
    // number that is too large. 5000000000.0 lies above 4294967295 and is refused, whereas
    // 3000000000.0 is accepted in the table above. MoveRealConst24 has no row here, since it loads
    // 0 for such text without a report.
    const struct {
        std::function<void()> move;
        std::string error;
    } cases[] = {
        {[] { MoveRealConst8("1.2.3", "A"); }, "Invalid floating point number: 1.2.3"},
        {[] { MoveRealConst16("3.7E2.5", "W"); }, "Invalid floating point number: 3.7E2.5"},
        {[] { MoveRealConst32("1.5E", "D"); }, "Invalid floating point number: 1.5E"},
        {[] { MoveRealConst32("5000000000.0", "D"); }, "Number out of range: 5000000000.0"},
        {[] { MoveRealConst16("1.5E400", "W"); }, "Number out of range: 1.5E400"},
        {[] { MoveRealConstToBit("2.5xyz", "A", 3); }, "Invalid floating point number: 2.5xyz"},
    };
    for (const auto& c : cases) {
        PrepareVariables();
        c.move();
        // The failed load must not even clear its target, which therefore keeps its old contents.
        EXPECT_EQ(TakeCode(), TextList{}) << c.error;
        EXPECT_EQ(TakeErrors(), TextList{c.error});
    }
}

TEST(TypedMoves, ConstantLoadsWithOptions) {
    PrepareVariables();
    // With this setting a banked target outside the current bank gets its byte by movff from WREG.
    // That takes two words, as movlb with movwf would, but leaves the bank selection alone.
    // Targets in the access bank or the current bank keep the one-word movwf.
    Config.MovlwToMovff = 1;
    MoveConst8("5", "B2");  // another bank: movff needs no movlb
    MoveConst8("6", "A");
    // Set by hand, because the movff to B2 above selected no bank. The load into C2 then needs
    // neither movlb nor movff.
    Asm.CurrentBank = 2;
    MoveConst8("7", "C2");  // the current bank
    EXPECT_EQ(TakeCode(), (TextList{"    movlw 5", "    movff WREG,B2", "    movlw 6", "    movwf A,0", "    movlw 7",
                                    "    movwf C2"}));
    PrepareVariables();
    // Operands now come out as two hex digits of the low byte: 4660 is 0x1234 and splits into 0x12
    // and 0x34, and 300 is 0x12C and becomes 0x2C.
    Config.HexMovlw = 1;
    MoveConst16("4660", "W");
    MoveConst8("300", "A");
    EXPECT_EQ(TakeCode(), (TextList{"    movlw 0x12", "    movwf WH,0", "    movlw 0x34", "    movwf W,0",
                                    "    movlw 0x2C", "    movwf A,0"}));
    // The generators' bytes are their low bytes, as the assembler takes
    // them without the setting; only an operand the program writes is
    // checked.
    EXPECT_EQ(TakeErrors(), TextList{});
    // The report does not stop the output: the instruction is still written with the reduced
    // operand 0x2C.
    AsmMovlwWritten("300");
    EXPECT_EQ(TakeCode(), TextList{"    movlw 0x2C"});
    EXPECT_EQ(TakeErrors(), TextList{"MOVLW value exceeds byte"});
}

// The short form sets the target, tests the source and clears the target if the source was 0. It
// needs one bank selection that serves both operands. Special function registers and a bit copied
// onto itself get two opposite tests instead, so the target is written once with its final value.
// Two different banks need a status bit as carrier: rrcf with destination W puts bit 0 into the
// carry without changing the source, DC takes any other bit, and movlb leaves STATUS alone.
TEST(TypedMoves, BitMoves) {
    // A skip covers just one instruction, so a movlb stands before the test and never between the
    // test and its bsf or bcf. For bit 3 of W itself, andlw 8 leaves 8 or 0. With W = 0x0A the
    // result is 8, Z is clear and movlw 1 runs; with W = 0x02 the result is 0, Z is set, and the
    // skip leaves W at 0.
    RunCases({
        {"W to a bit", [] { MoveWToBit("B2", 1); },
         {"    movlb 2", "    bsf B2,1", "    btfss WREG,0,0", "    bcf B2,1"}},
        {"bit to W", [] { MoveBitToW("B1", 7); }, {"    clrf WREG,0", "    movlb 1", "    btfsc B1,7", "    movlw 1"}},
        {"bit to word", [] { MoveBitTo16("A", 0, "WB"); },
         {"    clrf WREG,0", "    btfsc A,0,0", "    movlw 1", "    movlb 2", "    clrf WBH", "    movwf WB"}},
        {"bit to dword", [] { MoveBitTo32("A", 2, "D"); },
         {"    clrf WREG,0", "    btfsc A,2,0", "    movlw 1", "    clrf DHHH,0", "    clrf DHH,0", "    clrf DH,0",
          "    movwf D,0"}},
        {"byte to bit, same bank", [] { Move8ToBit("C2", "B2", 3); },
         {"    movlb 2", "    bsf B2,3", "    btfss C2,0", "    bcf B2,3"}},
        {"byte to bit, source in the access bank", [] { Move8ToBit("A", "B1", 3); },
         {"    movlb 1", "    bsf B1,3", "    btfss A,0,0", "    bcf B1,3"}},
        {"byte to bit, destination in the access bank", [] { Move8ToBit("B1", "A", 3); },
         {"    movlb 1", "    bsf A,3,0", "    btfss B1,0", "    bcf A,3,0"}},
        {"byte to bit, two banks: through the carry", [] { Move8ToBit("B1", "B2", 4); },
         {"    movlb 1", "    rrcf B1,0", "    movlb 2", "    btfsc STATUS,0,0", "    bsf B2,4",
          "    btfss STATUS,0,0", "    bcf B2,4"}},
        {"port to bit", [] { Move8ToBit("PORTB", "B2", 0); },
         {"    movlb 2", "    btfsc PORTB,0,0", "    bsf B2,0", "    btfss PORTB,0,0", "    bcf B2,0"}},
        {"port to port", [] { Move8ToBit("PORTB", "LATC", 1); },
         {"    btfsc PORTB,0,0", "    bsf LATC,1,0", "    btfss PORTB,0,0", "    bcf LATC,1,0"}},
        {"word to bit", [] { Move16ToBit("WB", "A", 0); },
         {"    movlb 2", "    bsf A,0,0", "    btfss WB,0", "    bcf A,0,0"}},
        {"dword to bit", [] { Move32ToBit("D", "Y", 2); }, {"    bsf Y,2,0", "    btfss D,0,0", "    bcf Y,2,0"}},
        {"bit to bit, same bank", [] { MoveBitToBit("B2", 1, "C2", 2); },
         {"    movlb 2", "    bsf C2,2", "    btfss B2,1", "    bcf C2,2"}},
        {"bit to bit, into an SFR", [] { MoveBitToBit("A", 1, "LATB", 2); },
         {"    btfsc A,1,0", "    bsf LATB,2,0", "    btfss A,1,0", "    bcf LATB,2,0"}},
        {"bit to bit, banked source into an SFR", [] { MoveBitToBit("B1", 1, "LATB", 2); },
         {"    movlb 1", "    btfsc B1,1", "    bsf LATB,2,0", "    btfss B1,1", "    bcf LATB,2,0"}},
        {"bit to bit, two banks: through DC", [] { MoveBitToBit("B1", 6, "B2", 7); },
         {"    movlb 1", "    bcf STATUS,1,0", "    btfsc B1,6", "    bsf STATUS,1,0", "    movlb 2",
          "    btfsc STATUS,1,0", "    bsf B2,7", "    btfss STATUS,1,0", "    bcf B2,7"}},
        // A port latch must not pulse high while a clear bit is copied.
        {"byte to an SFR bit", [] { Move8ToBit("A", "LATB", 2); },
         {"    btfsc A,0,0", "    bsf LATB,2,0", "    btfss A,0,0", "    bcf LATB,2,0"}},
        {"W to an SFR bit", [] { MoveWToBit("LATB", 5); },
         {"    btfsc WREG,0,0", "    bsf LATB,5,0", "    btfss WREG,0,0", "    bcf LATB,5,0"}},
        // Unguarded, the bsf would be read back as the source: always set.
        {"bit onto itself", [] { MoveBitToBit("B2", 1, "B2", 1); },
         {"    movlb 2", "    btfsc B2,1", "    bsf B2,1", "    btfss B2,1", "    bcf B2,1"}},
        {"bit 0 of a byte onto itself", [] { Move8ToBit("A", "A", 0); },
         {"    btfsc A,0,0", "    bsf A,0,0", "    btfss A,0,0", "    bcf A,0,0"}},
        {"another bit of the same byte", [] { Move8ToBit("A", "A", 3); },
         {"    bsf A,3,0", "    btfss A,0,0", "    bcf A,3,0"}},
        {"W to its own bit 0", [] { MoveWToBit("WREG", 0); },
         {"    btfsc WREG,0,0", "    bsf WREG,0,0", "    btfss WREG,0,0", "    bcf WREG,0,0"}},
        // Clearing W first would lose the bit.
        {"a bit of W to W", [] { MoveBitToW("WREG", 3); }, {"    andlw 8", "    btfss STATUS,2,0", "    movlw 1"}},
    });
}

// An access-bank source and a banked destination with the same bank bits
// (0x020 and 0x0A0): the destination's bank must still be selected.
TEST(TypedMoves, ByteToBitSelectsTheBankedDestination) {
    PrepareVariables();
    // Another bank is selected so that a missing movlb 0 would show. With bank 2 still active, the
    // bsf would reach 0x2A0 instead of B0 at 0x0A0.
    Asm.CurrentBank = 2;
    Move8ToBit("A", "B0", 1);
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 0", "    bsf B0,1", "    btfss A,0,0", "    bcf B0,1"}));
}

// A byte operand goes to the routine in W, wider ones in QM_SV5, and the float comes back in
// QM_SV5. Conversions to integers return the lowest byte in W, then QM_SV5HH, QM_SV5H and QM_SV5
// in rising order, hence the crossed copies into D. movff and movlb do not change W, so its byte
// can be stored last.
TEST(TypedMoves, FloatConversions) {
    // Near-equivalent calls differ in their exact text. MoveBitToFloat also stores W in QM_SV5
    // before the call, while BitToFloatSV5 does not. Move16ToFloat copies the high byte first,
    // U16ToFloatSV6 the low byte first.
    RunCases({
        {"byte to float", [] { Move8ToFloat("B2", "F"); },
         {"    movlb 2", "    movf B2,0", "NOP;#REQ#_CALL QM_U8_FLOAT", "    movff QM_SV5HHH,FHHH",
          "    movff QM_SV5HH,FHH", "    movff QM_SV5H,FH", "    movff QM_SV5,F"}},
        {"bit to float", [] { MoveBitToFloat("A", 3, "QM_SV5"); },
         {"    clrf WREG,0", "    btfsc A,3,0", "    movlw 1", "    movwf QM_SV5,0", "NOP;#REQ#_CALL QM_U8_FLOAT"}},
        {"word to float", [] { Move16ToFloat("W", "QM_SV5"); },
         {"    movff WH,QM_SV5H", "    movff W,QM_SV5", "NOP;#REQ#_CALL QM_U16_FLOAT"}},
        // A DWORD converts unsigned.
        {"dword to float, lowest byte first", [] { Move32ToFloat("D", "QM_SV5"); },
         {"    movff D,QM_SV5", "    movff DH,QM_SV5H", "    movff DHH,QM_SV5HH", "    movff DHHH,QM_SV5HHH",
          "NOP;#REQ#_CALL QM_U32_FLOAT"}},
        {"QM_SV5 to float", [] { Move32ToFloat("QM_SV5", "QM_SV5"); }, {"NOP;#REQ#_CALL QM_U32_FLOAT"}},
        {"float to byte", [] { MoveFloatTo8("QM_SV5", "B1"); },
         {"NOP;#REQ#_CALL QM_FLOAT_SIGN_32", "    movlb 1", "    movwf B1"}},
        {"float to word", [] { MoveFloatTo16("QM_SV5", "W"); },
         {"NOP;#REQ#_CALL QM_FLOAT_SIGN_32", "    movff QM_SV5HH,WH", "    movwf W,0"}},
        // A DWORD is unsigned: its own entry keeps 2^31 and more.
        {"float to dword", [] { MoveFloatTo32("QM_SV5", "D"); },
         {"NOP;#REQ#_CALL QM_FLOAT_U32", "    movff QM_SV5,DHHH", "    movff QM_SV5H,DHH",
          "    movff QM_SV5HH,DH", "    movwf D,0"}},
        // The result stays in the routine's layout.
        {"float to QM_SV5", [] { MoveFloatTo32("F", "QM_SV5"); },
         {"    movff FHHH,QM_SV5HHH", "    movff FHH,QM_SV5HH", "    movff FH,QM_SV5H", "    movff F,QM_SV5",
          "NOP;#REQ#_CALL QM_FLOAT_U32"}},
        {"float to bit", [] { MoveFloatToBit("QM_SV5", "A", 4); },
         {"NOP;#REQ#_CALL QM_FLOAT_SIGN_32", "    bsf A,4,0", "    btfss WREG,0,0", "    bcf A,4,0"}},
        {"accumulators", [] {
             // The first three calls move an accumulator onto itself and write nothing, so the
             // four expected lines come from the last call alone.
             LoadSV5("QM_SV5");
             LoadSV6("QM_SV6");
             StoreSV5("QM_SV5");
             LoadSV6("QM_SV5");
         }, {"    movff QM_SV5HHH,QM_SV6HHH", "    movff QM_SV5HH,QM_SV6HH", "    movff QM_SV5H,QM_SV6H",
             "    movff QM_SV5,QM_SV6"}},
        {"word into QM_SV6", [] { U16ToFloatSV6("WB"); },
         {"    movff WB,QM_SV5", "    movff WBH,QM_SV5H", "NOP;#REQ#_CALL QM_U16_FLOAT",
          "    movff QM_SV5HHH,QM_SV6HHH", "    movff QM_SV5HH,QM_SV6HH", "    movff QM_SV5H,QM_SV6H",
          "    movff QM_SV5,QM_SV6"}},
        {"byte and bit into QM_SV5", [] {
             // The byte is already in W, where the routine expects it, so just the call is
             // written.
             U8ToFloatSV5("WREG");
             BitToFloatSV5("A", 1);
         }, {"NOP;#REQ#_CALL QM_U8_FLOAT", "    clrf WREG,0", "    btfsc A,1,0", "    movlw 1",
             "NOP;#REQ#_CALL QM_U8_FLOAT"}},
        {"dword into QM_SV5", [] { U32ToFloatSV5("QM_SV5"); }, {"NOP;#REQ#_CALL QM_U32_FLOAT"}},
        {"QM_FLOAT_SIGN_32 results", [] {
             // The first two calls find the result already in place, in W and in QM_SV5, and write
             // nothing. Just the store into A needs an instruction.
             StoreInt32ResultToW();
             StoreInt32ResultTo32("QM_SV5");
             StoreInt32ResultTo8("A");
         }, {"    movwf A,0"}},
    });
}

// A pass that writes no text must still mark the runtime routine it would call as needed. These
// generators therefore cannot simply return early outside pass 4.
TEST(TypedMoves, FloatMovesSetTheirFlagsInEveryPass) {
    // Each move is paired with the flag it must raise. Among the conversions to integers the dword
    // has its own routine, QM_FLOAT_U32; byte, word and bit share QM_FLOAT_SIGN_32. A bit going to
    // a float counts as a byte.
    const std::pair<std::function<void()>, Routine> cases[] = {
        {[] { Move8ToFloat("A", "F"); }, QM_U8_FLOAT},     {[] { MoveBitToFloat("A", 1, "F"); }, QM_U8_FLOAT},
        {[] { Move16ToFloat("W", "F"); }, QM_U16_FLOAT},   {[] { Move32ToFloat("D", "F"); }, QM_U32_FLOAT},
        {[] { MoveFloatTo8("F", "A"); }, QM_FLOAT_SIGN_32}, {[] { MoveFloatTo16("F", "W"); }, QM_FLOAT_SIGN_32},
        {[] { MoveFloatTo32("F", "D"); }, QM_FLOAT_U32}, {[] { MoveFloatToBit("F", "A", 0); }, QM_FLOAT_SIGN_32},
        {[] { U8ToFloatSV6("A"); }, QM_U8_FLOAT},          {[] { U16ToFloatSV5("W"); }, QM_U16_FLOAT},
        {[] { U32ToFloatSV6("D"); }, QM_U32_FLOAT},     {[] { BitToFloatSV6("A", 0); }, QM_U8_FLOAT},
    };
    for (const auto& [move, routine] : cases) {
        // Several rows name the same routine, QM_U8_FLOAT four times, so a flag left over from an
        // earlier row would hide a move that no longer sets its own.
        PrepareVariables(3);
        move();
        EXPECT_EQ(LibraryNeeded[routine], 1) << routine;
        EXPECT_EQ(TakeCode(), TextList{});
    }
    // The generators also leave the derived high-byte names in Asm, even in a pass without output.
    // The source W of the first call ends up in HighByteName2, the target WB of the second in
    // HighByteName1 and the target DB of the third in ByteNamesB. They are checked after all three
    // calls, so none may overwrite another's name.
    PrepareVariables(3);
    U16ToFloatSV5("W");
    StoreInt32ResultTo16("WB");
    StoreInt32ResultTo32("DB");
    EXPECT_EQ(Asm.HighByteName2, "WH");
    EXPECT_EQ(Asm.HighByteName1, "WBH");
    EXPECT_EQ(Asm.ByteNamesB.H, "DBH");
}

// Earlier passes write nothing and report nothing, not even for names that
// do not exist.
TEST(TypedMoves, NothingOutsidePassFour) {
    // The undeclared name appears as source and as target, for bytes, words, dwords and bits, and
    // one float literal is malformed. Both lists are read once at the end, since a single line
    // from any of the calls would fail the test.
    PrepareVariables(3);
    Move8("NOPE", "B2");
    Move16To32("NOPE", "D");
    MoveConst16("5", "NOPE");
    MoveFloatConst32("1.0.0", "F");
    Move8ToBit("NOPE", "B2", 1);
    MoveBitToBit("A", 1, "NOPE", 2);
    MoveWToBit("NOPE", 1);
    EXPECT_EQ(TakeCode(), TextList{});
    EXPECT_EQ(TakeErrors(), TextList{});
}

}  // namespace typed_moves_test
