// The string and program-memory opcodes: the exact lines of members of
// every template, by code model, by kind of non-volatile-memory control
// and on the extended core, and the runtime routines each asks for. What
// the lines do is proven in gpsim (tests/command/string_opcodes_run_test.cpp).
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "library/routine_flags.h"
#include "statements/string_opcodes.h"
#include "support/codegen_fixture.h"
#include "support/library_fixture.h"
#include "support/opcode_lines.h"
#include "support/statement_fixture.h"

#include <gtest/gtest.h>

namespace string_opcodes_test {

namespace {

// The flag is set after the shared preparation, so whatever that puts into Config cannot undo it.
// Tests take this function as the preparation of a table row, where the small model's rows take
// PreparePointerOpcodes.
void PrepareLargeModel() {
    PreparePointerOpcodes();
    Config.LargeCodeModel = 1;
}

// A call is expected as a request line that names the routine. The large model's routine has the
// same name with an L at its end, so a mixed-up model shows as a difference of one letter.
const char* const kCallLoad = "NOP;#REQ#_CALL QM_LOAD_MEMSTR";
const char* const kCallLoadL = "NOP;#REQ#_CALL QM_LOAD_MEMSTRL";
// The copy loop from FSR1 to FSR0. The movf fetches a byte and sets Z when it is zero. Each line
// takes two bytes, so with the movf at 0 the BZ at 2 leaves to 8, just past the loop, and the BRA
// at 6 returns to 0. The zero byte is never stored: FSR0 stays on the place after the last
// character, ready for more text or for the closing zero.
const TextList kCopy = {"    movf POSTINC1,0,0", "NOP;[BZ#] $ + 6", "    movwf POSTINC0,0", "NOP;[BRA#] $ - 6"};
// Writes the closing zero through INDF0, not POSTINC0, so FSR0 still points at that zero
// afterwards.
const char* const kEnd = "    clrf INDF0,0";
// Reads one byte into TABLAT and moves the table pointer on, so successive reads walk through
// program memory without reloading the address.
const char* const kRead = "    tblrd *+";
// The expected lines are compared as text, so the spelling of the registers matters: the 16-bit
// loads name the middle byte TBLPTRLH, the 24-bit loads below name it TBLPTRH. For a label at
// 0x1234 these two lines load 0x12, the next pair 0x34.
const TextList kLabelHigh = {"    movlw ((TBL >> 8) & 255)", "    movwf TBLPTRLH,0"};
const TextList kLabelLow = {"    movlw (TBL & 255)", "    movwf TBLPTRL,0"};
const char* const kClearUpper = "    clrf TBLPTRU,0";
// The large code model's loads of all 24 bits.
const TextList kLabel24 = {"    movlw ((TBL >> 16) & 255)", "    movwf TBLPTRU,0", "    movlw ((TBL >> 8) & 255)",
                           "    movwf TBLPTRH,0",           "    movlw (TBL & 255)", "    movwf TBLPTRL,0"};
// D, DH and DHH are the low, middle and upper bytes of the operand; its fourth byte, DHHH, takes
// no part in an address.
const TextList kFrom24 = {"    movff DHH,TBLPTRU", "    movff DH,TBLPTRH", "    movff D,TBLPTRL"};

}  // namespace

// The small code model reads the low 64 KB: its loads clear TBLPTRU,
// which an earlier read or load may have left at any value.
TEST(StringOpcodes, TablePointerLoads) {
    // Each row gives a name for messages, the preparation, the call and its exact lines. CODEPTR
    // stores the label's 16 bits in a variable and leaves the table pointer alone.
    // ADDROF#LABEL_R24 loads 24 bits even under the small model's preparation, so it must not be
    // tied to the code model.
    ExpectOpcodeLines({
        {"CODELOAD#EA TBL", PreparePointerOpcodes, [] { CodeLoadEA("TBL"); },
         CatLines({kLabelHigh, kLabelLow, {kClearUpper}})},
        {"CODELOAD#EA TBL, large", PrepareLargeModel, [] { CodeLoadEA("TBL"); }, kLabel24},
        {"CODELOAD#ADDR V", PreparePointerOpcodes, [] { CodeLoadAddr("V"); },
         {"    movff VH,TBLPTRLH", "    movff V,TBLPTRL", kClearUpper}},
        {"CODELOAD#ADDR D, large", PrepareLargeModel, [] { CodeLoadAddr("D"); }, kFrom24},
        // A RAM address written as a number has its bytes at the next
        // addresses, not at 34H (hexadecimal 0x34 to the assembler).
        {"CODELOAD#ADDR 34", PreparePointerOpcodes, [] { CodeLoadAddr("34"); },
         {"    movff 35,TBLPTRLH", "    movff 34,TBLPTRL", kClearUpper}},
        {"CODEPTR TBL, V", PreparePointerOpcodes, [] { LoadCodeAddress("TBL", "V"); },
         {"    movlw ((TBL >> 8) & 255)", "    movwf VH,0", "    movlw (TBL & 255)", "    movwf V,0"}},
        {"CODEPTR TBL, 34", PreparePointerOpcodes, [] { LoadCodeAddress("TBL", "34"); },
         {"    movlw ((TBL >> 8) & 255)", "    movwf 35,0", "    movlw (TBL & 255)", "    movwf 34,0"}},
        {"ADDROF#LABEL_R24 TBL", PreparePointerOpcodes, [] { AddressOfLabelR24("TBL"); }, kLabel24},
    });
}

// CODE#PTR selects program memory by the device's kind of memory control,
// only on a device with an EEPROM.
TEST(StringOpcodes, ProgramMemorySelection) {
    // Clearing EECON1 before setting EEPGD also drops its other select bits. The movlb 3 is needed
    // because NVMCON1 is placed at 0x3A0 below, in bank 3, out of reach of the access bank. Bit 5
    // of TBLPTRU is bit 21 of the table pointer, which must be 0 for reads of ordinary program
    // memory and not of the configuration area. Kind 4 writes nothing even with an EEPROM.
    const struct {
        uint32_t eeprom, kind;
        TextList lines;
    } cases[] = {
        {256, 0, {"    clrf EECON1,0", "    bsf EECON1,EEPGD"}},
        {256, 1, {"    movlb 3", "    clrf NVMCON1", "    bsf NVMCON1,7"}},
        {256, 2, {"    clrf NVMCON0,0", "    bcf TBLPTRU,5,0"}},
        {256, 3, {"    movlb 3", "    clrf NVMCON1", "    bcf TBLPTRU,5,0"}},
        {256, 4, {}},
        {0, 0, {}},
        {0, 1, {}},
    };
    // The registers and the two Device fields are set after the preparation in each round, so no
    // case inherits the kind of the one before. The three control registers are declared for each
    // kind, so an empty result comes from the choice of memory control and not from a name that
    // was not found.
    for (const auto& c : cases) {
        PreparePointerOpcodes();
        AddRegisters({{"EECON1", 0xFA6}, {"NVMCON0", 0xF90}, {"NVMCON1", 0x3A0}});
        Device.EepromSize = c.eeprom;
        Device.NvmKind = c.kind;
        CodePtr();
        EXPECT_EQ(TakeCode(), c.lines) << "EEPROM " << c.eeprom << " kind " << c.kind;
        EXPECT_EQ(TakeErrors(), TextList{});
    }
    // A device whose register list lacks its control register: no code.
    PreparePointerOpcodes();
    // AddRegisters is left out on purpose here: kind 0 needs EECON1, and its absence must give one
    // error and not a part of the sequence.
    Device.EepromSize = 256;
    Device.NvmKind = 0;
    CodePtr();
    EXPECT_EQ(TakeCode(), TextList{});
    EXPECT_EQ(TakeErrors(), TextList{"' EECON1 ' not found"});
}

// Two families are checked: the II opcodes store through FSR0, the IR opcodes into a named
// variable, whose bytes carry the suffixes H, HH and HHH. Opcodes whose destination is wider than
// their source fill the upper bytes with zeros.
TEST(StringOpcodes, MovesFromProgramMemory) {
    // The count is split over two bytes: 300 = 1 × 256 + 44, so 1 goes to the high byte and 44 to
    // the low one.
    const TextList count300 = {"    movlw 1", "    movwf PRODLH,0", "    movlw 44", "    movwf PRODL,0"};
    // The branch distances depend on the length of the move. The extended core's movffl takes six
    // bytes where movff takes four, so the way back grows from 8 (2 + 4 + 2) to 10, and both
    // distances of the 16-bit loop grow by 2. An 8-bit count of 0 makes 256 passes, because decfsz
    // first takes WREG from 0 to 255. In CODEMOVE#IR_0832 the clears may stand between the read
    // and the move, as they leave TABLAT alone.
    ExpectOpcodeLines({
        {"CODEMOVE#II_C16 300", PreparePointerOpcodes, [] { CodeMoveII_C16("300"); },
         CatLines({count300, CountedLoop16Lines({kRead, "    movff TABLAT,POSTINC0"}, "$ + 16", "$ - 20")})},
        {"CODEMOVE#II_R16 V, extended", PreparePointerOpcodesAbove4095, [] { CodeMoveII_R16("V"); },
         CatLines({{"    movff VH,PRODH", "    movff V,PRODL"},
                   CountedLoop16Lines({kRead, "    movffl TABLAT,POSTINC0"}, "$ + 18", "$ - 22")})},
        {"CODEMOVE#II_C08 0", PreparePointerOpcodes, [] { CodeMoveII_C08("0"); },
         {"    movlw 0", kRead, "    movff TABLAT,POSTINC0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 8"}},
        {"CODEMOVE#II_C08 9, extended", PreparePointerOpcodesAbove4095, [] { CodeMoveII_C08("9"); },
         {"    movlw 9", kRead, "    movffl TABLAT,POSTINC0", "    decfsz WREG,1,0", "NOP;[BRA#] $ - 10"}},
        {"CODEMOVE#II_0808", PreparePointerOpcodes, CodeMoveII_0808, {kRead, "    movff TABLAT,POSTINC0"}},
        {"CODEMOVE#II_0816", PreparePointerOpcodes, CodeMoveII_0816, {kRead, "    movff TABLAT,POSTINC0", kEnd}},
        {"CODEMOVE#II_0832", PreparePointerOpcodes, CodeMoveII_0832,
         {kRead, "    movff TABLAT,POSTINC0", "    clrf POSTINC0,0", "    clrf POSTINC0,0", kEnd}},
        {"CODEMOVE#II_1632", PreparePointerOpcodes, CodeMoveII_1632,
         {kRead, "    movff TABLAT,POSTINC0", kRead, "    movff TABLAT,POSTINC0", "    clrf POSTINC0,0", kEnd}},
        {"CODEMOVE#IR_0808 B", PreparePointerOpcodes, [] { CodeMoveIR_0808("B"); }, {kRead, "    movff TABLAT,B"}},
        {"CODEMOVE#IR_0832 D", PreparePointerOpcodes, [] { CodeMoveIR_0832("D"); },
         {kRead, "    clrf DHHH,0", "    clrf DHH,0", "    clrf DH,0", "    movff TABLAT,D"}},
        {"CODEMOVE#IR_1632 D", PreparePointerOpcodes, [] { CodeMoveIR_1632("D"); },
         {kRead, "    movff TABLAT,D", kRead, "    movff TABLAT,DH", "    clrf DHH,0", "    clrf DHHH,0"}},
        {"CODEMOVE#IR_3232 DB", PreparePointerOpcodes, [] { CodeMoveIR_3232("DB"); },
         {kRead, "    movff TABLAT,DB", kRead, "    movff TABLAT,DBH", kRead, "    movff TABLAT,DBHH", kRead,
          "    movff TABLAT,DBHHH"}},
    });
}

// The pieces of a result are written one after the other through FSR0, each starting where the one
// before stopped. The closing clrf therefore comes once, after the last piece. The SCSC, CCS and
// CSC forms end without it: their lines stop after the last piece, and adding a clrf there would
// fail these rows.
TEST(StringOpcodes, AssignmentAndConcatenation) {
    // The order of the steps is part of what is checked. CONCAT#SS reloads FSR1 only after the
    // first copy, since both copies read through it. The CSCS and SCSC forms likewise reload the
    // table pointer between their two calls; under the small model they write just its middle and
    // low bytes, so TBLPTRU must already be 0, as the CODELOAD lines leave it. A character of 0
    // needs no movlw: one clrf POSTINC0 stores it.
    ExpectOpcodeLines({
        {"ASSIGN#CS", PreparePointerOpcodes, AssignCS, {kCallLoad, kEnd}},
        {"ASSIGN#CS, large", PrepareLargeModel, AssignCS, {kCallLoadL, kEnd}},
        {"ASSIGN#SS", PreparePointerOpcodes, AssignSS, CatLines({kCopy, {kEnd}})},
        {"ASSIGNCHAR#CS 65", PreparePointerOpcodes, [] { AssignCharCS("65"); },
         {"    movlw 65", "    movwf POSTINC0,0", kEnd}},
        {"ASSIGNCHAR#RS B", PreparePointerOpcodes, [] { AssignCharRS("B"); }, {"    movff B,POSTINC0", kEnd}},
        {"CONCAT#SC", PreparePointerOpcodes, ConcatSC, CatLines({kCopy, {kCallLoad, kEnd}})},
        {"CONCAT#SS V", PreparePointerOpcodes, [] { ConcatSS("V"); },
         CatLines({kCopy, {"    movff VH,FSR1LH", "    movff V,FSR1L"}, kCopy, {kEnd}})},
        {"CONCAT#CSCS_EA TBL", PreparePointerOpcodes, [] { ConcatCSCS_EA("TBL"); },
         CatLines({{kCallLoad}, kLabelHigh, kLabelLow, {kCallLoad, kEnd}})},
        {"CONCAT#CSCS_ADDR V", PreparePointerOpcodes, [] { ConcatCSCS_ADDR("V"); },
         {kCallLoad, "    movff VH,TBLPTRLH", "    movff V,TBLPTRL", kCallLoad, kEnd}},
        {"CONCAT#SCSC_EA TBL", PreparePointerOpcodes, [] { ConcatSCSC_EA("TBL"); },
         CatLines({{kCallLoad}, kLabelHigh, kLabelLow, {kCallLoad}})},
        {"CONCAT#SCSC_ADDR V", PreparePointerOpcodes, [] { ConcatSCSC_ADDR("V"); },
         {kCallLoad, "    movff VH,TBLPTRLH", "    movff V,TBLPTRL", kCallLoad}},
        {"CONCATCHAR#CSR B", PreparePointerOpcodes, [] { ConcatCharCSR("B"); },
         {kCallLoad, "    movff B,POSTINC0", kEnd}},
        {"CONCATCHAR#RCS R", PreparePointerOpcodes, [] { ConcatCharRCS("R"); },
         {"    movff R,POSTINC0", kCallLoad, kEnd}},
        {"CONCATCHAR#SC 33", PreparePointerOpcodes, [] { ConcatCharSC("33"); },
         CatLines({kCopy, {"    movlw 33", "    movwf POSTINC0,0", kEnd}})},
        {"CONCATCHAR#CS 0", PreparePointerOpcodes, [] { ConcatCharCS("0"); },
         CatLines({{"    clrf POSTINC0,0"}, kCopy, {kEnd}})},
        {"CONCATCHAR#CR 65, B", PreparePointerOpcodes, [] { ConcatCharCR("65", "B"); },
         {"    movlw 65", "    movwf POSTINC0,0", "    movff B,POSTINC0", kEnd}},
        {"CONCATCHAR#RC B, 65", PreparePointerOpcodes, [] { ConcatCharRC("B", "65"); },
         {"    movff B,POSTINC0", "    movlw 65", "    movwf POSTINC0,0", kEnd}},
        {"CONCATCHAR#RR B, S", PreparePointerOpcodes, [] { ConcatCharRR("B", "S"); },
         {"    movff B,POSTINC0", "    movff S,POSTINC0", kEnd}},
        {"CONCATCHAR#RS B", PreparePointerOpcodes, [] { ConcatCharRS("B"); },
         CatLines({{"    movff B,POSTINC0"}, kCopy, {kEnd}})},
        {"CONCATCHAR#SR B", PreparePointerOpcodes, [] { ConcatCharSR("B"); },
         CatLines({kCopy, {"    movff B,POSTINC0", kEnd}})},
        // Their character is written in decimal whatever its notation.
        {"CONCATCHAR#CCS $41", PreparePointerOpcodes, [] { ConcatCharCCS("$41"); },
         {"    movlw 65", "    movwf POSTINC0,0", kCallLoad}},
        {"CONCATCHAR#CSC 0X42", PreparePointerOpcodes, [] { ConcatCharCSC("0X42"); },
         {kCallLoad, "    movlw 66", "    movwf POSTINC0,0"}},
    });
}

// Under the large code model every program-memory string is read through
// the full table pointer, a second one loaded in 24 bits.
TEST(StringOpcodes, LargeModelReadsThroughTheFullTablePointer) {
    // A comparison needs both addresses at once, so the second cannot go into the table pointer as
    // it does in a concatenation. Its upper byte travels in FSR1L and the rest in PRODLH and
    // PRODL: a label at 0x012345 gives 0x01, 0x23 and 0x45. The concatenations change in two ways
    // from the small model: the routine's name and the 24-bit load between the calls.
    ExpectOpcodeLines({
        {"CONCAT#CS", PrepareLargeModel, ConcatCS, CatLines({{kCallLoadL}, kCopy, {kEnd}})},
        {"CONCAT#SC", PrepareLargeModel, ConcatSC, CatLines({kCopy, {kCallLoadL, kEnd}})},
        {"CONCAT#CSCS_EA TBL", PrepareLargeModel, [] { ConcatCSCS_EA("TBL"); },
         CatLines({{kCallLoadL}, kLabel24, {kCallLoadL, kEnd}})},
        {"CONCAT#CSCS_ADDR D", PrepareLargeModel, [] { ConcatCSCS_ADDR("D"); },
         CatLines({{kCallLoadL}, kFrom24, {kCallLoadL, kEnd}})},
        {"CONCAT#SCSC_EA TBL", PrepareLargeModel, [] { ConcatSCSC_EA("TBL"); },
         CatLines({{kCallLoadL}, kLabel24, {kCallLoadL}})},
        {"CONCAT#SCSC_ADDR D", PrepareLargeModel, [] { ConcatSCSC_ADDR("D"); },
         CatLines({{kCallLoadL}, kFrom24, {kCallLoadL}})},
        {"CONCATCHAR#CSR B", PrepareLargeModel, [] { ConcatCharCSR("B"); }, {kCallLoadL, "    movff B,POSTINC0", kEnd}},
        {"CONCATCHAR#RCS B", PrepareLargeModel, [] { ConcatCharRCS("B"); }, {"    movff B,POSTINC0", kCallLoadL, kEnd}},
        {"CONCATCHAR#CCS 33", PrepareLargeModel, [] { ConcatCharCCS("33"); },
         {"    movlw 33", "    movwf POSTINC0,0", kCallLoadL}},
        {"CONCATCHAR#CSC 33", PrepareLargeModel, [] { ConcatCharCSC("33"); },
         {kCallLoadL, "    movlw 33", "    movwf POSTINC0,0"}},
        {"COMPARE#SSC", PrepareLargeModel, CompareSSC, {"NOP;#REQ#_CALL QM_PGMRAM_CMPL"}},
        {"COMPARE#CSCS_EA TBL", PrepareLargeModel, [] { CompareCSCS_EA("TBL"); },
         {"    movlw ((TBL >> 16) & 255)", "    movwf FSR1L,0", "    movlw ((TBL >> 8) & 255)", "    movwf PRODLH,0",
          "    movlw (TBL & 255)", "    movwf PRODL,0", "NOP;#REQ#_CALL QM_PGMPGM_CMPL"}},
        {"COMPARE#CSCS_ADDR D", PrepareLargeModel, [] { CompareCSCS_ADDR("D"); },
         {"    movff DHH,FSR1L", "    movff DH,PRODLH", "    movff D,PRODL", "NOP;#REQ#_CALL QM_PGMPGM_CMPL"}},
    });
}

// The comparisons leave their answer in the Z flag, bit 2 of STATUS, and EQUAL#STR and
// NOTEQUAL#STR jump on that bit being 1 or 0. No instruction that changes Z may come between the
// two.
TEST(StringOpcodes, Comparisons) {
    // In COMPARE#SS a difference leaves by the BNZ, from 4 to 10, with Z clear. For equal bytes
    // tstfsz skips the BRA at the terminator, and as it does not touch the flags, Z is still set
    // from the subtraction. COMPARECHAR#SC tests the byte after the character as well: against 65,
    // "A" ends with Z set, while "AB" loads 66 and clears it. COMPARECHAR#SR needs the movlb
    // because R is read through the selected bank.
    ExpectOpcodeLines({
        {"COMPARE#SS", PreparePointerOpcodes, CompareSS,
         {"    movf POSTINC1,0,0", "    subwf INDF0,0,0", "NOP;[BNZ#] $ + 6", "    tstfsz POSTINC0,0",
          "NOP;[BRA#] $ - 8"}},
        {"COMPARE#SSC", PreparePointerOpcodes, CompareSSC, {"NOP;#REQ#_CALL QM_PGMRAM_CMP"}},
        // The second string's address goes to PRODH:PRODL whole, never
        // through FSR1H, which holds only 4 bits.
        {"COMPARE#CSCS_EA TBL", PreparePointerOpcodes, [] { CompareCSCS_EA("TBL"); },
         {"    movlw ((TBL >> 8) & 255)", "    movwf PRODLH,0", "    movlw (TBL & 255)", "    movwf PRODL,0",
          "NOP;#REQ#_CALL QM_PGMPGM_CMP"}},
        {"COMPARE#CSCS_ADDR V", PreparePointerOpcodes, [] { CompareCSCS_ADDR("V"); },
         {"    movff VH,PRODLH", "    movff V,PRODL", "NOP;#REQ#_CALL QM_PGMPGM_CMP"}},
        {"COMPARECHAR#SC 65", PreparePointerOpcodes, [] { CompareCharSC("65"); },
         {"    movlw 65", "    subwf POSTINC0,0,0", "NOP;[BNZ#] $ + 4", "    movf INDF0,0,0"}},
        {"COMPARECHAR#SR R", PreparePointerOpcodes, [] { CompareCharSR("R"); },
         {"    movlb 1", "    movf R,0", "    subwf POSTINC0,0,0", "NOP;[BNZ#] $ + 4", "    movf INDF0,0,0"}},
        {"COMPARECHAR#SCC 65", PreparePointerOpcodes, [] { CompareCharSCC("65"); },
         {"    tblrd *", "    movlw 65", "    subwf TABLAT,0,0"}},
        {"COMPARECHAR#SCR B", PreparePointerOpcodes, [] { CompareCharSCR("B"); },
         {"    tblrd *", "    movf B,0,0", "    subwf TABLAT,0,0"}},
        {"EQUAL#STR SAME", PreparePointerOpcodes, [] { EqualStr("SAME"); }, {"NOP;#REQ#_BJUMP 1,STATUS,2,SAME"}},
        {"NOTEQUAL#STR OTHER", PreparePointerOpcodes, [] { NotEqualStr("OTHER"); },
         {"NOP;#REQ#_BJUMP 0,STATUS,2,OTHER"}},
    });
}

// Every load asks for the copy routine, every program-memory comparison
// for its routine, in every pass; the other opcodes ask for none.
TEST(StringOpcodes, RoutinesAsked) {
    // The routine is an index into LibraryNeeded. With -1 no index matches in the loop below, so
    // each flag is expected to be 0.
    const struct {
        const char* what;
        std::function<void()> compile;
        int routine;  // -1: none
    } cases[] = {
        {"ASSIGN#CS", AssignCS, QM_LOAD_MEMSTR},
        {"CONCAT#CS", ConcatCS, QM_LOAD_MEMSTR},
        {"CONCAT#SC", ConcatSC, QM_LOAD_MEMSTR},
        {"CONCAT#CSCS_EA", [] { ConcatCSCS_EA("TBL"); }, QM_LOAD_MEMSTR},
        {"CONCAT#CSCS_ADDR", [] { ConcatCSCS_ADDR("V"); }, QM_LOAD_MEMSTR},
        {"CONCAT#SCSC_EA", [] { ConcatSCSC_EA("TBL"); }, QM_LOAD_MEMSTR},
        {"CONCAT#SCSC_ADDR", [] { ConcatSCSC_ADDR("V"); }, QM_LOAD_MEMSTR},
        {"CONCATCHAR#CSR", [] { ConcatCharCSR("B"); }, QM_LOAD_MEMSTR},
        {"CONCATCHAR#RCS", [] { ConcatCharRCS("B"); }, QM_LOAD_MEMSTR},
        {"CONCATCHAR#CCS", [] { ConcatCharCCS("65"); }, QM_LOAD_MEMSTR},
        {"CONCATCHAR#CSC", [] { ConcatCharCSC("65"); }, QM_LOAD_MEMSTR},
        {"COMPARE#SSC", CompareSSC, QM_PGMRAM_CMP},
        {"COMPARE#CSCS_EA", [] { CompareCSCS_EA("TBL"); }, QM_PGMPGM_CMP},
        {"COMPARE#CSCS_ADDR", [] { CompareCSCS_ADDR("V"); }, QM_PGMPGM_CMP},
        {"ASSIGN#SS", AssignSS, -1},
        {"CONCAT#SS", [] { ConcatSS("V"); }, -1},
        {"CONCATCHAR#RR", [] { ConcatCharRR("B", "S"); }, -1},
        {"COMPARE#SS", CompareSS, -1},
        {"COMPARECHAR#SCC", [] { CompareCharSCC("65"); }, -1},
        {"CODEMOVE#II_C16", [] { CodeMoveII_C16("9"); }, -1},
    };
    for (const auto& c : cases) {
        PreparePointerOpcodes();
        // In pass 3 the opcodes write no lines, which the empty TakeCode below confirms, yet their
        // requests must be recorded all the same.
        Driver.PassNumber = 3;
        c.compile();
        // The whole array is compared, not just the expected entry, so a request for a second
        // routine fails too. This also relies on the flags being 0 again after each preparation.
        for (int r = 0; r < RoutineCount; ++r) EXPECT_EQ(LibraryNeeded[r], r == c.routine ? 1 : 0) << c.what << " " << r;
        EXPECT_EQ(TakeCode(), TextList{}) << c.what;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.what;
    }
}

// Through the statement compiler: each opcode reads its operands in its
// form (resolved, read quietly, or as written) and hands them on.
TEST(StringOpcodes, OperandsThroughTheStatementCompiler) {
    // The rows cover how the source text is turned into operands: B.0 gives its byte B, names in
    // small letters come out in capitals, and "A" becomes 65. Tbl and Done are accepted although
    // their programs define no such label, while a label that is defined also appears as a line of
    // its own, TBL.
    const struct {
        std::vector<std::string> program;
        TextList code;
    } cases[] = {
        {{"CODEMOVE#IR_0808 B.0"}, {kRead, "    movff TABLAT,B"}},
        {{"CODELOAD#EA Tbl"}, CatLines({kLabelHigh, kLabelLow, {kClearUpper}})},
        {{"CONCATCHAR#CR \"A\", b"}, {"    movlw 65", "    movwf POSTINC0,0", "    movff B,POSTINC0", kEnd}},
        {{"TBL:", "CODEPTR TBL, V"},
         {"TBL", "    movlw ((TBL >> 8) & 255)", "    movwf VH,0", "    movlw (TBL & 255)", "    movwf V,0"}},
        {{"EQUAL#STR Done"}, {"NOP;#REQ#_BJUMP 1,STATUS,2,DONE"}},
    };
    for (const auto& c : cases) {
        PreparePointerOpcodes();
        const CompiledLines out = CompileLines(c.program);
        EXPECT_EQ(out.code, c.code) << c.program.back();
        EXPECT_EQ(out.errors, TextList{}) << c.program.back();
    }
}

// Operands the opcodes cannot take are refused at their line: a missing or
// undeclared one (never the operand of the statement before), a count that
// is no constant or does not fit the loop's counter (which would run
// another number of times than written), a name of RAM where a program
// label belongs.
TEST(StringOpcodes, OperandsRefusedAtTheirLine) {
    // The limits are those of the loop counters, 255 and 65535. Cut to its counter, 300 would
    // become 44 and 70000 would become 4464. As a label, 70000 would likewise turn into address
    // 4464. The message quotes the operand in the form the opcode receives it: CODELOAD#EA reports
    // $1234 as written, ADDROF#LABEL_R32 reports %101 as 5.
    const struct {
        const char* line;
        TextList errors;
    } cases[] = {
        {"CODEMOVE#IR_0808", {"Value Missing"}},
        {"CODEMOVE#IR_3232 NOSUCH", {"' NOSUCH ' not found"}},
        {"CODEMOVE#II_R16", {"Value Missing"}},
        {"CODEMOVE#II_C08", {"Value Missing"}},
        {"CODEMOVE#II_C08 B", {"Constant count expected: B"}},
        {"CODEMOVE#II_C16 V", {"Constant count expected: V"}},
        {"CODEMOVE#II_C08 256", {"Count out of range: 256"}},
        {"CODEMOVE#II_C08 300", {"Count out of range: 300"}},
        {"CODEMOVE#II_C08 -1", {"Count out of range: -1"}},
        {"CODEMOVE#II_C16 65536", {"Count out of range: 65536"}},
        {"CODEMOVE#II_C16 70000", {"Count out of range: 70000"}},
        {"CODELOAD#EA B", {"Program label expected: B"}},
        {"CODELOAD#EA PORTB", {"Program label expected: PORTB"}},
        {"CODEPTR V, D", {"Program label expected: V"}},
        {"CONCAT#CSCS_EA V", {"Program label expected: V"}},
        {"CONCAT#SCSC_EA V", {"Program label expected: V"}},
        {"COMPARE#CSCS_EA V", {"Program label expected: V"}},
        {"ADDROF#LABEL_R24 D", {"Program label expected: D"}},
        {"ADDROF#LABEL_R16 B, V", {"Program label expected: B"}},
        {"ADDROF#LABEL_R32 PORTB, D", {"Program label expected: PORTB"}},
        // A number where a label belongs would lose its upper bits.
        {"CODEPTR 70000, V", {"Program label expected, not a number: 70000"}},
        {"ADDROF#LABEL_R16 70000, V", {"Program label expected, not a number: 70000"}},
        {"CODELOAD#EA 70000", {"Program label expected, not a number: 70000"}},
        {"CODELOAD#EA $1234", {"Program label expected, not a number: $1234"}},
        {"ADDROF#LABEL_R24 -1", {"Program label expected, not a number: -1"}},
        {"ADDROF#LABEL_R32 %101, D", {"Program label expected, not a number: 5"}},
        {"COMPARE#CSCS_EA 5", {"Program label expected, not a number: 5"}},
        // A BYTE has no byte for the address's high part.
        {"CODEPTR TBL, B", {"CODEPTR needs a WORD or DWORD for the 16-bit program address: B"}},
        {"CODELOAD#ADDR B", {"CODELOAD#ADDR needs a WORD or DWORD for the 16-bit program address: B"}},
    };
    for (const auto& c : cases) {
        PreparePointerOpcodes();
        // PORTB is declared so that it is found as a register and refused for being RAM;
        // undeclared, it could not show that check. TBL is defined ahead of each line for a
        // similar reason: in CODEPTR TBL, B the one thing left to refuse is B.
        AddRegisters({{"PORTB", 0xF81}});
        EXPECT_EQ(CompileLines({"TBL:", c.line}).errors, c.errors) << c.line;
    }
    // The large code model's address takes three bytes: a WORD has two.
    for (const char* line : {"CODELOAD#ADDR V", "CONCAT#CSCS_ADDR V"}) {
        // V is a WORD, which the small model accepts for CODELOAD#ADDR, so the CODE_MODEL line
        // alone brings the error. The expected message starts with the opcode's name, cut from the
        // line at its first blank.
        PreparePointerOpcodes();
        EXPECT_EQ(CompileLines({"CODE_MODEL LARGE", line}).errors,
                  TextList{std::string(line).substr(0, std::string(line).find(' ')) +
                           " under the large code model needs a DWORD for the 24-bit program address: V"})
            << line;
    }
    // The edges of the counts pass.
    for (const char* line : {"CODEMOVE#II_C08 255", "CODEMOVE#II_C08 0", "CODEMOVE#II_C16 65535", "CODEMOVE#II_C16 $FFFF"}) {
        // 0 is a valid 8-bit count, although its loop makes 256 passes, and $FFFF is the same
        // 65535 in another notation.
        PreparePointerOpcodes();
        EXPECT_EQ(CompileLines({line}).errors, TextList{}) << line;
    }
}

// The statements that take a label's address in 16 bits note it with their
// line, for the check after assembly that the label lies below 64 KB;
// under the large code model only CODEPTR and ADDROF#LABEL_R16, which
// always take 16 bits, do.
TEST(StringOpcodes, SixteenBitAddressesNoted) {
    // The order of this list carries meaning, because the expectation below is worked out from
    // line numbers: the first four take 16 bits under the small model only, the next two under
    // both models, the last two under neither. A new opcode must go into its group, with the
    // limits below moved to match.
    const char* const lines[] = {"CODELOAD#EA TBL",        "CONCAT#CSCS_EA TBL",   "CONCAT#SCSC_EA TBL",
                                 "COMPARE#CSCS_EA TBL",    "CODEPTR TBL, V",       "ADDROF#LABEL_R16 TBL, V",
                                 "ADDROF#LABEL_R24 TBL",   "CODELOAD#ADDR D"};
    for (const bool large : {false, true}) {
        PreparePointerOpcodes();
        std::vector<std::string> program = {"TBL:", large ? "CODE_MODEL LARGE" : "CODE_MODEL SMALL"};
        program.insert(program.end(), std::begin(lines), std::end(lines));
        EXPECT_EQ(CompileLines(program).errors, TextList{});
        std::vector<NarrowLabel> expected;
        for (int32_t line = 2; line < 2 + static_cast<int32_t>(std::size(lines)); ++line)
            if (line < 6 ? !large : line <= 7) expected.push_back({"TBL", line, 16});
        EXPECT_EQ(Program.NarrowLabels, expected) << (large ? "large" : "small");
    }
}

// A character constant may be written in any integer notation: each gives
// the lines of the same character in decimal, a one-character string
// included, and a signed byte those of its unsigned value. Anything that is
// no character constant is an error at its line.
TEST(StringOpcodes, CharacterConstantsInEveryNotation) {
    // The braces mark where the constant goes. In the CONCATCHAR#RC row it is the second operand,
    // so both positions are covered.
    const char* const opcodes[] = {"ASSIGNCHAR#CS {}",  "CONCATCHAR#SC {}",  "CONCATCHAR#CS {}",
                                   "CONCATCHAR#CR {}, B", "CONCATCHAR#RC B, {}", "CONCATCHAR#CCS {}",
                                   "CONCATCHAR#CSC {}", "COMPARECHAR#SC {}", "COMPARECHAR#SCC {}"};
    // Puts the constant in place of the two-character mark and compiles the line after a fresh
    // preparation, so the results being compared do not depend on earlier compiles.
    const auto compile = [](const std::string& opcode, const std::string& k) {
        std::string line = opcode;
        line.replace(line.find("{}"), 2, k);
        PreparePointerOpcodes();
        return CompileLines({line});
    };
    for (const char* opcode : opcodes) {
        const CompiledLines decimal = compile(opcode, "65");
        // Later comparisons use this result as their reference, so the test stops here if it has
        // errors.
        ASSERT_TRUE(decimal.errors.empty()) << opcode;
        // Comparing the notations with each other would not show a value that is wrong in the same
        // way for all of them; this ties the reference to 65.
        EXPECT_NE(std::find(decimal.code.begin(), decimal.code.end(), "    movlw 65"), decimal.code.end()) << opcode;
        for (const char* k : {"$41", "0X41", "%1000001", "0B1000001", "\"A\""}) {
            const CompiledLines other = compile(opcode, k);
            EXPECT_EQ(other.code, decimal.code) << opcode << " " << k;
            EXPECT_EQ(other.errors, TextList{}) << opcode << " " << k;
        }
        // A negative byte is written as its value plus 256: -23 + 256 = 233.
        EXPECT_EQ(compile(opcode, "-23").code, compile(opcode, "233").code) << opcode;
    }
    // The two range cases lie one step outside a byte: 256 is just above the largest unsigned
    // value, -129 just below the smallest signed one. The others separate the kinds of refusal: a
    // malformed number, a variable, a fraction, no operand and an unknown name each have their own
    // outcome.
    const struct {
        const char* line;
        TextList errors;
    } refused[] = {
        {"ASSIGNCHAR#CS 256", {"Character constant out of range: 256"}},
        {"CONCATCHAR#SC -129", {"Character constant out of range: -129"}},
        {"COMPARECHAR#SC 12AB", {"Invalid number: 12AB"}},
        {"CONCATCHAR#CS B", {"Character constant expected: B"}},
        {"CONCATCHAR#CCS 1.5", {"Character constant expected: 1.5"}},
        {"CONCATCHAR#CSC", {"Value Missing"}},
        {"COMPARECHAR#SCC NOWHERE", {"' NOWHERE ' not found"}},
    };
    for (const auto& c : refused) {
        PreparePointerOpcodes();
        EXPECT_EQ(CompileLines({c.line}).errors, c.errors) << c.line;
    }
}

}  // namespace string_opcodes_test
