// Typed moves run: one program holds a table of moves, each from its own
// source to its own destination, placed in the access bank and in banked
// RAM so that bank switches happen between them. The program runs in gpsim
// and each destination must hold the bytes computed here, independently of
// the compiler; the bank checker must find nothing in its listing.
// (The float conversions call runtime routines that only the library holds:
// they are assembled in the emitted-forms test and run through the
// assignment statement in tests/command/assignments_run_test.cpp.)
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "support/bank_checker.h"
#include "support/codegen_fixture.h"
#include "support/float_bytes.h"
#include "support/simulator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace typed_moves_run_test {

namespace {

using Names = std::function<void(const std::string& src, const std::string& dst)>;

// One move with its start values and the value its destination must hold at the end. The start
// value of the destination matters as much as the source: 0xA5 bytes show where a widening move
// fails to clear the upper bytes, and cases that read from the destination itself take it as their
// input.
struct RunCase {
    const char* what;
    uint8_t srcType;   // TypeByte, TypeWord, TypeDword or TypeFloat
    uint64_t srcValue;
    uint8_t dstType;
    uint64_t dstValue;  // the destination before the move
    Names move;
    uint64_t expected;
    int srcPlace = -1;  // a place of kPlaces; by default the case's turn
    int dstPlace = -1;
};

// Dwords and floats both fall through to 4 bytes.
int Size(uint8_t type) { return type == TypeByte ? 1 : type == TypeWord ? 2 : 4; }

// Where variables go: the access bank, the banked part of bank 0, banks 1,
// 2 and 5. The moves meet every pair of them.
const uint32_t kPlaces[] = {0x020, 0x080, 0x100, 0x200, 0x500};
// Has to equal the number of entries in kPlaces: EmitProgram sizes its array of next free
// addresses with it and copies the whole table into that array.
const int kPlaceCount = 5;

// TBLPTR's three bytes into a dword (its top byte cleared), by plain lines.
void CopyTablePointer(const std::string& dst) {
    // movff carries full 12-bit addresses, so these copies work wherever dst lies and leave the
    // selected bank alone. The suffixes H, HH and HHH name the second, third and fourth byte.
    EmitLine("    movff TBLPTRL," + dst);
    EmitLine("    movff TBLPTRH," + dst + "H");
    EmitLine("    movff TBLPTRU," + dst + "HH");
    // movff takes no constant, so the zero for the top byte goes through W.
    EmitLine("    clrf WREG,0");
    EmitLine("    movff WREG," + dst + "HHH");
}

// Bit 3 of the source, loaded into W, as 0 or 1 into the destination.
void Bit3OfW(const std::string& src, const std::string& dst) {
    MoveToW(src);
    // W is source and result at once: 0x08 has to become 1 and 0xF7 has to become 0, with none of
    // the other bits left over.
    MoveBitToW("WREG", 3);
    StoreW(dst);
}

// The position in this table identifies a case. It numbers the variables SRCn and DSTn, which the
// test looks up again after the run, and it decides the places where none are given, so a case
// inserted in the middle moves the variables of those behind it. Real constants lose their
// fraction towards zero: -1000.5 becomes -1000, which is 0xFC18 in a word, and 70000.9 becomes
// 70000, of which a word keeps 0x1170.
const std::vector<RunCase>& Cases() {
    static const std::vector<RunCase> cases = {
        // Copies and narrowing.
        {"Move8", TypeByte, 0x5A, TypeByte, 0xA5, Move8, 0x5A},
        {"Move16", TypeWord, 0x1234, TypeWord, 0xA5A5, Move16, 0x1234},
        {"Move32", TypeDword, 0x89ABCDEF, TypeDword, 0xA5A5A5A5, Move32, 0x89ABCDEF},
        {"MoveFloat", TypeFloat, 0x12345678, TypeFloat, 0, MoveFloat, 0x12345678},
        {"Move16To8", TypeWord, 0xBEEF, TypeByte, 0xA5, Move16To8, 0xEF},
        {"Move32To8", TypeDword, 0x12345678, TypeByte, 0xA5, Move32To8, 0x78},
        {"Move32To16", TypeDword, 0x12345678, TypeWord, 0xA5A5, Move32To16, 0x5678},
        // Zero extension, also from a byte of the destination itself.
        {"Move8To16", TypeByte, 0xC3, TypeWord, 0xA5A5, Move8To16, 0x00C3},
        {"Move8To32", TypeByte, 0xC3, TypeDword, 0xA5A5A5A5, Move8To32, 0xC3},
        {"Move16To32", TypeWord, 0xBEEF, TypeDword, 0xA5A5A5A5, Move16To32, 0xBEEF},
        {"W = W.HIGHBYTE", TypeByte, 0, TypeWord, 0x1234,
         [](auto&, auto& d) { Move8To16(d + "H", d); }, 0x0012},
        {"D = D.BYTE3", TypeByte, 0, TypeDword, 0x12345678,
         [](auto&, auto& d) { Move8To32(d + "HHH", d); }, 0x12},
        {"D = D.HIGHWORD", TypeByte, 0, TypeDword, 0x12345678,
         [](auto&, auto& d) { Move16To32(d + "HH", d); }, 0x1234},
        // Through W.
        {"into W and out", TypeByte, 0x77, TypeByte, 0,
         [](auto& s, auto& d) {
             Move8(s, "WREG");
             Move8("WREG", d);
         }, 0x77},
        {"MoveToW, StoreW", TypeByte, 0x66, TypeByte, 0, [](auto& s, auto& d) {
             MoveToW(s);
             StoreW(d);
         }, 0x66},
        {"StoreWAndHigh", TypeWord, 0xCAFE, TypeWord, 0, [](auto& s, auto& d) {
             // W can hold only the low byte 0xFE, so the store is given the source again for the
             // high byte 0xCA.
             Move16ToW(s);
             StoreWAndHigh(s, d);
         },
         0xCAFE},
        {"LoadW, MoveWTo16", TypeByte, 0, TypeWord, 0xA5A5, [](auto&, auto& d) {
             // 300 is 0x12C, and W keeps the low byte 0x2C, which is 44. The widening store then
             // has to clear the 0xA5 in the high byte.
             LoadW("300");
             MoveWTo16(d);
         }, 44},
        {"Move32ToW, MoveWTo32", TypeDword, 0x11223344, TypeDword, 0xA5A5A5A5,
         [](auto& s, auto& d) {
             // Only the lowest byte 0x44 fits in W; the three bytes above it must come out as 0.
             Move32ToW(s);
             MoveWTo32(d);
         }, 0x44},
        {"Move24ToTblptr", TypeDword, 0x990A1234, TypeDword, 0xA5A5A5A5,
         [](auto& s, auto& d) {
             // The table pointer takes three bytes, so the 0x99 at the top of the source must not
             // arrive: 0x0A1234 is what is left to copy back.
             Move24ToTblptr(s);
             CopyTablePointer(d);
         },
         0x000A1234},
        // Bits.
        {"MoveBitTo8, set", TypeByte, 0x20, TypeByte, 0xA5, [](auto& s, auto& d) { MoveBitTo8(s, 5, d); }, 1},
        {"MoveBitTo8, clear", TypeByte, 0xDF, TypeByte, 0xA5, [](auto& s, auto& d) { MoveBitTo8(s, 5, d); }, 0},
        {"MoveBitTo16", TypeByte, 0x80, TypeWord, 0xA5A5, [](auto& s, auto& d) { MoveBitTo16(s, 7, d); }, 1},
        {"MoveBitTo32", TypeByte, 0x01, TypeDword, 0xA5A5A5A5, [](auto& s, auto& d) { MoveBitTo32(s, 0, d); }, 1},
        {"Move8ToBit, set", TypeByte, 0x01, TypeByte, 0xA5, [](auto& s, auto& d) { Move8ToBit(s, d, 3); }, 0xAD},
        {"Move8ToBit, clear", TypeByte, 0xFE, TypeByte, 0xFF, [](auto& s, auto& d) { Move8ToBit(s, d, 3); }, 0xF7},
        {"Move8ToBit, same bank", TypeByte, 0x03, TypeByte, 0x00, [](auto& s, auto& d) { Move8ToBit(s, d, 7); }, 0x80,
         3, 3},
        // The same bank bits (0x0xx), but only the source is in the access
        // bank: bank 0 must be selected while another one is current.
        {"Move8ToBit, access source, bank-0 destination", TypeByte, 0x01, TypeByte, 0x00,
         [](auto& s, auto& d) {
             // Bank 2 is current from here, and place 1 starts at 0x080, beyond the access bank,
             // so the bit write reaches its byte only after a switch to bank 0.
             AsmMovlb(2);
             Move8ToBit(s, d, 2);
         },
         0x04, 0, 1},
        {"Move16ToBit", TypeWord, 0xFF01, TypeByte, 0x00, [](auto& s, auto& d) { Move16ToBit(s, d, 0); }, 0x01},
        {"Move32ToBit", TypeDword, 0x010100FE, TypeByte, 0xFF, [](auto& s, auto& d) { Move32ToBit(s, d, 6); }, 0xBF},
        {"MoveBitToBit, set", TypeByte, 0x40, TypeByte, 0x00, [](auto& s, auto& d) { MoveBitToBit(s, 6, d, 1); }, 0x02},
        {"MoveBitToBit, clear", TypeByte, 0xBF, TypeByte, 0xFF, [](auto& s, auto& d) { MoveBitToBit(s, 6, d, 1); },
         0xFD},
        {"MoveBitToBit, same bank", TypeByte, 0x08, TypeByte, 0x00, [](auto& s, auto& d) { MoveBitToBit(s, 3, d, 4); },
         0x10, 4, 4},
        {"MoveBitToBit, into the access bank", TypeByte, 0x00, TypeByte, 0xFF,
         [](auto& s, auto& d) { MoveBitToBit(s, 0, d, 0); }, 0xFE, 2, 0},
        // A bit copied onto itself keeps its value.
        {"MoveBitToBit onto itself, clear", TypeByte, 0, TypeByte, 0xFD,
         [](auto&, auto& d) { MoveBitToBit(d, 1, d, 1); }, 0xFD},
        {"MoveBitToBit onto itself, set", TypeByte, 0, TypeByte, 0x02,
         [](auto&, auto& d) { MoveBitToBit(d, 1, d, 1); }, 0x02},
        {"Move8ToBit of bit 0 onto itself", TypeByte, 0, TypeByte, 0xFE,
         [](auto&, auto& d) { Move8ToBit(d, d, 0); }, 0xFE},
        {"MoveBitToW of a bit of W, set", TypeByte, 0x08, TypeByte, 0xA5, Bit3OfW, 1},
        {"MoveBitToW of a bit of W, clear", TypeByte, 0xF7, TypeByte, 0xA5, Bit3OfW, 0},
        {"MoveWToBit", TypeByte, 0, TypeByte, 0x00, [](auto&, auto& d) {
             // 3 has bit 1 set as well; only bit 0 counts, and it lands in bit 5 as 0x20.
             LoadW("3");
             MoveWToBit(d, 5);
         }, 0x20},
        {"MoveBitToW", TypeByte, 0x02, TypeByte, 0xA5, [](auto& s, auto& d) {
             // The bit arrives in W as the number 1, not as its mask 0x02.
             MoveBitToW(s, 1);
             StoreW(d);
         }, 1},
        // Constants.
        {"MoveConst8", TypeByte, 0, TypeByte, 0, [](auto&, auto& d) { MoveConst8("77", d); }, 77},
        {"MoveConst8 of a folded 300", TypeByte, 0, TypeByte, 0, [](auto&, auto& d) { MoveConst8("300", d); }, 44},
        {"MoveConst8 of -1", TypeByte, 0, TypeByte, 0, [](auto&, auto& d) { MoveConst8("-1", d); }, 255},
        {"MoveConst8 with movlw_to_movff", TypeByte, 0, TypeByte, 0,
         [](auto&, auto& d) {
             // The setting acts while the code is written, not while it runs, so it is on for this
             // one call and off again before the next case is emitted.
             Config.MovlwToMovff = 1;
             MoveConst8("99", d);
             Config.MovlwToMovff = 0;
         },
         99},
        {"MoveConst16", TypeByte, 0, TypeWord, 0, [](auto&, auto& d) { MoveConst16("4097", d); }, 4097},
        {"MoveConst16, W reused", TypeByte, 0, TypeWord, 0, [](auto&, auto& d) { MoveConst16("257", d); }, 257},
        {"MoveConst16 in hex", TypeByte, 0, TypeWord, 0, [](auto&, auto& d) { MoveConst16("$BEEF", d); }, 0xBEEF},
        {"MoveConst16 with hex_movlw", TypeByte, 0, TypeWord, 0,
         [](auto&, auto& d) {
             // With this setting, too, -2 has to arrive as the word 0xFFFE. It is switched back at
             // once for the cases that follow.
             Config.HexMovlw = 1;
             MoveConst16("-2", d);
             Config.HexMovlw = 0;
         },
         0xFFFE},
        {"MoveConst32", TypeByte, 0, TypeDword, 0, [](auto&, auto& d) { MoveConst32("-123456", d); }, 0xFFFE1DC0},
        {"MoveConst32, W reused", TypeByte, 0, TypeDword, 0, [](auto&, auto& d) { MoveConst32("16777473", d); },
         0x01000101},
        {"MoveRealConst8", TypeByte, 0, TypeByte, 0, [](auto&, auto& d) { MoveRealConst8("12.7", d); }, 12},
        {"MoveRealConst16", TypeByte, 0, TypeWord, 0, [](auto&, auto& d) { MoveRealConst16("-1000.5", d); }, 0xFC18},
        {"MoveRealConst16 above a word", TypeByte, 0, TypeWord, 0,
         [](auto&, auto& d) { MoveRealConst16("70000.9", d); }, 70000 & 0xFFFF},
        {"MoveRealConst32", TypeByte, 0, TypeDword, 0, [](auto&, auto& d) { MoveRealConst32("123456.75", d); }, 123456},
        {"MoveRealConst32, negative", TypeByte, 0, TypeDword, 0, [](auto&, auto& d) { MoveRealConst32("-2.5", d); },
         0xFFFFFFFE},
        {"MoveRealConst32, unsigned range", TypeByte, 0, TypeDword, 0,
         [](auto&, auto& d) { MoveRealConst32("3000000000.0", d); }, 3000000000u},
        {"MoveRealConst24", TypeByte, 0, TypeDword, 0xA5A5A5A5, [](auto&, auto& d) { MoveRealConst24("70000.5", d); },
         0xA5000000 | 70000},
        {"MoveFloatConst32 1.0", TypeByte, 0, TypeFloat, 0xA5A5A5A5,
         [](auto&, auto& d) { MoveFloatConst32("1.0", d); }, FloatBytes(1.0f)},
        {"MoveFloatConst32 -2.5", TypeByte, 0, TypeFloat, 0, [](auto&, auto& d) { MoveFloatConst32("-2.5", d); },
         FloatBytes(-2.5f)},
        {"MoveFloatConst32 of an integer", TypeByte, 0, TypeFloat, 0, [](auto&, auto& d) { MoveFloatConst32("7", d); },
         FloatBytes(7.0f)},
        {"MoveFloatConst32 with equal bytes", TypeByte, 0, TypeFloat, 0,
         [](auto&, auto& d) { MoveFloatConst32("1.0039215087890625", d); }, FloatBytes(1.0039215087890625f)},
        {"MoveFloatConst32 of 0", TypeByte, 0, TypeFloat, 0xA5A5A5A5, [](auto&, auto& d) { MoveFloatConst32("0.0", d); },
         0},
        {"MoveFloatConst32ByBytes", TypeByte, 0, TypeFloat, 0,
         [](auto&, auto& d) { MoveFloatConst32ByBytes("0.15625", d); }, FloatBytes(0.15625f)},
        // Bit 0 of the constant, as from a variable.
        {"MoveConstToBit, set", TypeByte, 0, TypeByte, 0x00, [](auto&, auto& d) { MoveConstToBit("3", d, 4); }, 0x10},
        {"MoveConstToBit, even", TypeByte, 0, TypeByte, 0xFF, [](auto&, auto& d) { MoveConstToBit("2", d, 4); },
         0xEF},
        {"MoveConstToBit, clear", TypeByte, 0, TypeByte, 0xFF, [](auto&, auto& d) { MoveConstToBit("256", d, 4); },
         0xEF},
        {"MoveRealConstToBit, set", TypeByte, 0, TypeByte, 0x00, [](auto&, auto& d) { MoveRealConstToBit("3.0", d, 7); },
         0x80},
        {"MoveRealConstToBit, clear", TypeByte, 0, TypeByte, 0xFF,
         [](auto&, auto& d) { MoveRealConstToBit("2.0", d, 7); }, 0x7F},
    };
    return cases;
}

std::string Name(const char* prefix, size_t n) { return prefix + std::to_string(n); }

// Writes all cases into one program. Every variable is declared before the first move is written;
// then each case sets its two variables and moves at once, so it starts in whatever bank the code
// before it left selected. This is what puts the bank switches between the places to the test.
TextList EmitProgram() {
    PrepareCodegen();
    // The next free address of each place, counted up from the start given in the table.
    uint32_t next[kPlaceCount];
    std::copy(std::begin(kPlaces), std::end(kPlaces), next);
    const std::vector<RunCase>& cases = Cases();
    // Puts a variable at the next free address of its place and moves that address on by its size.
    // The variables of a place have to fit before the next place begins: from 0x020 to 0x080 there
    // are 96 bytes.
    auto declare = [&](uint8_t type, const std::string& name, int place) {
        DeclareAt(type, name, next[place]);
        next[place] += Size(type);
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const RunCase& c = cases[n];
        // By default the destination goes one place further than the source, round the table: case
        // 0 moves from 0x020 to 0x080, and case 4 from bank 5 back to the access bank.
        declare(c.srcType, Name("SRC", n), c.srcPlace >= 0 ? c.srcPlace : n % kPlaceCount);
        declare(c.dstType, Name("DST", n), c.dstPlace >= 0 ? c.dstPlace : (n + 1) % kPlaceCount);
    }
    for (size_t n = 0; n < cases.size(); ++n) {
        const RunCase& c = cases[n];
        InitialiseVariable(Name("SRC", n), c.srcValue, Size(c.srcType));
        // Has to come before the move, also for cases that take their input from here: W =
        // W.HIGHBYTE reads the 0x12 of this 0x1234.
        InitialiseVariable(Name("DST", n), c.dstValue, Size(c.dstType));
        c.move(Name("SRC", n), Name("DST", n));
    }
    // A label in column 1 and a branch to itself: the program stays here once all moves are done,
    // and the simulator run ends at this label.
    EmitLine("STOP");
    EmitLine("    bra STOP");
    return TakeCode();
}

}  // namespace

TEST(TypedMovesRun, DestinationsHoldTheMovedValues) {
    const TextList code = EmitProgram();
    EXPECT_EQ(TakeErrors(), TextList{});
    TempDir dir;
    WriteFile(dir / "moves.asm", ProgramSource(code));
    const std::string base = AssembleWithMpasmx(dir / "moves.asm");
    // A move through a wrong bank could still leave the right value by chance, so the listing is
    // checked as well as the results.
    const std::vector<BankFinding> findings = CheckBanks(base + ".LST");
    EXPECT_TRUE(findings.empty()) << DescribeFindings(findings);

    const std::vector<RunCase>& cases = Cases();
    std::vector<Variable> destinations;
    // The size tells the simulator how many bytes make up each value.
    for (size_t n = 0; n < cases.size(); ++n) destinations.push_back({Name("DST", n), Size(cases[n].dstType)});
    const SimulationRun run = Simulation(base).RunTo("STOP", destinations);
    // An ASSERT, as the values mean nothing if the program never came to STOP. The comparisons
    // below use EXPECT, so one run reports every wrong case by name.
    ASSERT_TRUE(run.reachedStop) << "stopped at " << run.pc;
    for (size_t n = 0; n < cases.size(); ++n)
        EXPECT_EQ(run.Value(Name("DST", n)), cases[n].expected) << cases[n].what << std::hex << " got 0x"
                                                                 << run.Value(Name("DST", n));
}

}  // namespace typed_moves_run_test
