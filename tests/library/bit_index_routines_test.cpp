// The bit-index routines: their exact text under the settings that change
// it, and in gpsim the masks, the bit stores and the bit reads through FSR0
// for every bit number, against values computed here.
#include "driver/device.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "library/bit_index_routines.h"
#include "support/library_fixture.h"
#include "support/routine_program.h"

#include <gtest/gtest.h>

namespace bit_index_routines_test {

namespace {

const TextList kBitToMask = {"QM_BITTOMSK",        "    movlw ((QM_CONVTABLE >> 8) & 255)",
                             "    movwf PCLATH,0", "    clrf PCLATU,0",
                             "    rlcf QM_SV0,0,0", "    andlw 14",
                             "    addwf PCL,1,0",  "QM_CONVTABLE",
                             "    retlw 1",        "    retlw 2",
                             "    retlw 4",        "    retlw 8",
                             "    retlw 16",       "    retlw 32",
                             "    retlw 64",       "    retlw 128"};

TextList Cat(TextList a, const TextList& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr uint32_t kField = 0x40;  // a 32-byte bit field in the access RAM
constexpr uint8_t kCarry = 1, kZero = 4;

uint8_t FieldByte(unsigned i) { return static_cast<uint8_t>(i * 37 + 11); }

void PointFsr0At(Caller& caller, uint32_t address) { caller.Line("    lfsr 0," + std::to_string(address)); }

}  // namespace

TEST(BitIndexRoutines, IndToBitTextForEachWorkaroundSetting) {
    ResetCompilerState();
    TextList out;
    WriteIndToBit(out);
    EXPECT_EQ(out, Cat({"QM_INDTOBIT", "    andlw 7", "    movwf QM_SV0,0", "    rcall QM_BITTOMSK",
                        "    movwf QM_SV0,0", "    return 0"},
                       kBitToMask));

    Config.WorkaroundIndToBit = 0;
    out.clear();
    WriteIndToBit(out);
    EXPECT_EQ(out, Cat({"QM_INDTOBIT", "    movwf QM_SV0", "    andlw 248", "    rrncf WREG,1", "    rrncf WREG,1",
                        "    rrncf WREG,1", "    addwf FSR0L,1", "    rcall QM_BITTOMSK", "    movwf QM_SV0",
                        "    andwf INDF0,0", "    return 0"},
                       kBitToMask));
}

// Register operands become addresses; the labels inside lines stay names.
TEST(BitIndexRoutines, IndToBitWithAddresses) {
    ResetCompilerState();
    Config.ShowLibVar = 0;
    AddRegisters({{"PCLATH", 0xFFA}, {"PCLATU", 0xFFB}, {"PCL", 0xFF9}});
    DeclareSystemVariablesFrom(0x20);
    TextList out;
    WriteIndToBit(out);
    EXPECT_EQ(out, (TextList{"QM_INDTOBIT", "    andlw 7", "    movwf 32,0", "    rcall QM_BITTOMSK", "    movwf 32,0",
                             "    return 0", "QM_BITTOMSK", "    movlw ((QM_CONVTABLE >> 8) & 255)",
                             "    movwf 4090,0", "    clrf 4091,0", "    rlcf 32,0,0", "    andlw 14",
                             "    addwf 4089,1,0", "QM_CONVTABLE", "    retlw 1", "    retlw 2", "    retlw 4",
                             "    retlw 8", "    retlw 16", "    retlw 32", "    retlw 64", "    retlw 128"}));
}

TEST(BitIndexRoutines, CToIndAndGetABitText) {
    ResetCompilerState();
    TextList out;
    WriteCToInd(out);
    EXPECT_EQ(out, (TextList{"QM_CTOIND", "    movf QM_SV0,0,0", "    btfss STATUS,0,0", "    clrf WREG,0",
                             "    xorwf INDF0,0,0", "    andwf QM_SV0,0,0", "    xorwf INDF0,1,0", "    return 0"}));
    out.clear();
    WriteGetABit(out);
    EXPECT_EQ(out, (TextList{"QM_GETA_BIT", "    movff INDF0,PRODL", "    incf WREG,1,0", "    rrcf PRODL,1,0",
                             "    decfsz WREG,1,0", "    bra $ - 4", "    movlw 1", "    btfss STATUS,0,0",
                             "    movlw 0", "    return 0"}));
}

TEST(BitIndexRoutines, GetABitMoveForms) {
    struct Case {
        uint8_t xvCore;
        uint32_t indf0, prodl;
        const char* move;
    } cases[] = {
        {0, 0x3FEF, 0x3FF3, "    movff INDF0,PRODL"},
        {1, 0xFEF, 0xFF3, "    movff INDF0,PRODL"},
        {1, 0x3FEF, 0xFF3, "    movffl INDF0,PRODL"},
        {1, 0xFEF, 0x3FF3, "    movffl INDF0,PRODL"},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        Device.Is18XvCore = c.xvCore;
        AddRegisters({{"INDF0", c.indf0}, {"PRODL", c.prodl}});
        TextList out;
        WriteGetABit(out);
        ASSERT_EQ(out.size(), 10u);
        EXPECT_EQ(out[1], c.move);
        EXPECT_EQ(out[5], "    bra $ - 4");
    }
}

// The usual QM_INDTOBIT: the index mod 8 gives the mask in W and QM_SV0;
// FSR0 stays. QM_CTOIND stores the carry in the mask bits only, and
// QM_GETA_BIT reads a bit, on bytes at FSR0. Then every bit 0-7 is set and
// cleared the way the bit opcodes do it, and read back.
TEST(BitIndexRoutines, MasksStoresAndReadsInGpsim) {
    std::vector<unsigned> indices;
    for (unsigned i = 0; i < 18; ++i) indices.push_back(i);
    for (unsigned i : {127u, 128u, 248u, 251u, 255u}) indices.push_back(i);
    const std::vector<uint8_t> bytes = {0x00, 0xFF, 0xA5, 0x5A, 0x01, 0x80};
    const std::vector<uint8_t> masks = {0x00, 0x01, 0x80, 0x10, 0xFF, 0x81, 0x3C};

    Caller caller;
    for (unsigned index : indices) {
        PointFsr0At(caller, kField + 3);
        caller.LoadW(static_cast<uint8_t>(index));
        caller.Call("QM_INDTOBIT");
        caller.KeepW();
        caller.Keep("QM_SV0");
        caller.Keep("FSR0L");
    }
    for (uint8_t byte : {0x00, 0xFF, 0xA5, 0x5A})
        for (uint8_t mask : masks)
            for (bool carry : {false, true}) {
                PointFsr0At(caller, kField);
                caller.LoadW(byte);
                caller.Line("    movwf INDF0,0");
                caller.Load("QM_SV0", mask);
                caller.Line(carry ? "    bsf STATUS,0,0" : "    bcf STATUS,0,0");
                caller.Call("QM_CTOIND");
                caller.Keep("INDF0");
                caller.KeepW();
                caller.Keep("QM_SV0");
                caller.Keep("FSR0L");
            }
    for (uint8_t byte : bytes)
        for (unsigned bit = 0; bit < 8; ++bit) {
            PointFsr0At(caller, kField);
            caller.LoadW(byte);
            caller.Line("    movwf INDF0,0");
            caller.LoadW(static_cast<uint8_t>(bit));
            caller.Call("QM_GETA_BIT");
            caller.KeepW();
            caller.KeepStatus();
            caller.Keep("INDF0");
            caller.Keep("FSR0L");
        }
    // The bit opcodes: FSR0 from the pointer, the index through QM_INDTOBIT,
    // the value's bit 0 into the carry by rrcf into W, then QM_CTOIND; the
    // read through QM_GETA_BIT.
    caller.Line("KVC_VALUE equ 0x30");
    for (uint8_t start : {0x00, 0xFF, 0xA5})
        for (unsigned bit = 0; bit < 8; ++bit)
            for (uint8_t value : {1, 0}) {
                PointFsr0At(caller, kField);
                caller.LoadW(start);
                caller.Line("    movwf INDF0,0");
                caller.Load("KVC_VALUE", value);
                caller.LoadW(static_cast<uint8_t>(bit));
                caller.Call("QM_INDTOBIT");
                caller.Line("    rrcf KVC_VALUE,0,0");
                caller.Call("QM_CTOIND");
                caller.Keep("INDF0");
                caller.LoadW(static_cast<uint8_t>(bit));
                caller.Call("QM_GETA_BIT");
                caller.KeepW();
            }

    Results r = RoutineProgram({QM_INDTOBIT, QM_CTOIND, QM_GETA_BIT}, caller).Run();
    for (unsigned index : indices) {
        SCOPED_TRACE("index " + std::to_string(index));
        const uint8_t mask = static_cast<uint8_t>(1u << (index % 8));
        EXPECT_EQ(r.Byte(), mask) << "W";
        EXPECT_EQ(r.Byte(), mask) << "QM_SV0";
        EXPECT_EQ(r.Byte(), kField + 3) << "FSR0L";
    }
    for (uint8_t byte : {0x00, 0xFF, 0xA5, 0x5A})
        for (uint8_t mask : masks)
            for (bool carry : {false, true}) {
                SCOPED_TRACE(std::to_string(byte) + " mask " + std::to_string(mask) + " carry " +
                             std::to_string(carry));
                const uint8_t stored = carry ? (byte | mask) : (byte & ~mask);
                EXPECT_EQ(r.Byte(), stored);
                EXPECT_EQ(r.Byte(), byte ^ stored) << "W: the bits that changed";
                EXPECT_EQ(r.Byte(), mask) << "QM_SV0";
                EXPECT_EQ(r.Byte(), kField) << "FSR0L";
            }
    for (uint8_t byte : bytes)
        for (unsigned bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("bit " + std::to_string(bit) + " of " + std::to_string(byte));
            const unsigned value = (byte >> bit) & 1;
            EXPECT_EQ(r.Byte(), value) << "W";
            EXPECT_EQ(r.Byte() & kCarry, value) << "carry";
            EXPECT_EQ(r.Byte(), byte) << "the byte is not changed";
            EXPECT_EQ(r.Byte(), kField) << "FSR0L";
        }
    for (uint8_t start : {0x00, 0xFF, 0xA5})
        for (unsigned bit = 0; bit < 8; ++bit)
            for (uint8_t value : {1, 0}) {
                SCOPED_TRACE("bit " + std::to_string(bit) + " := " + std::to_string(value) + " in " +
                             std::to_string(start));
                const uint8_t mask = static_cast<uint8_t>(1u << bit);
                EXPECT_EQ(r.Byte(), value ? (start | mask) : (start & ~mask));
                EXPECT_EQ(r.Byte(), value) << "read back";
            }
}

// With the workaround off the index reaches a 32-byte field: FSR0L moves by
// index / 8 (FSR0H never), QM_SV0 is the mask and W the addressed byte's bit
// with Z set when it is clear.
TEST(BitIndexRoutines, IndToBitOverAFieldInGpsim) {
    Caller caller;
    for (unsigned i = 0; i < 32; ++i) {
        caller.LoadW(FieldByte(i));
        caller.Line("    movwf " + std::to_string(kField + i) + ",0");
    }
    for (unsigned index = 0; index < 256; ++index) {
        PointFsr0At(caller, kField);
        caller.LoadW(static_cast<uint8_t>(index));
        caller.Call("QM_INDTOBIT");
        caller.KeepStatus();
        caller.KeepW();
        caller.Keep("QM_SV0");
        caller.Keep("FSR0L");
        caller.Keep("FSR0H");
    }
    LibrarySettings settings;
    settings.workaroundIndToBit = 0;
    Results r = RoutineProgram({QM_INDTOBIT}, caller, settings).Run();
    for (unsigned index = 0; index < 256; ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        const uint8_t mask = static_cast<uint8_t>(1u << (index % 8));
        const uint8_t bit = FieldByte(index / 8) & mask;
        EXPECT_EQ((r.Byte() & kZero) != 0, bit == 0) << "Z";
        EXPECT_EQ(r.Byte(), bit) << "W";
        EXPECT_EQ(r.Byte(), mask) << "QM_SV0";
        EXPECT_EQ(r.Byte(), kField + index / 8) << "FSR0L";
        EXPECT_EQ(r.Byte(), 0) << "FSR0H";
    }
}

// The computed jump adds to PCL alone, so the table must not cross a
// 256-byte page. It stays in the first page with both interrupt vectors
// in front and every integer and string routine behind it, with register
// operands as addresses and the watchdog on; the whole assembles and the
// table answers.
TEST(BitIndexRoutines, ConversionTableStaysInTheFirstPage) {
    Caller caller;
    for (unsigned bit = 0; bit < 8; ++bit) {
        caller.Load("QM_SV0", bit);
        caller.Call("QM_BITTOMSK");
        caller.KeepW();
    }
    LibrarySettings settings;
    settings.showLibVar = 0;
    settings.watchdog = true;
    settings.adjust = [] {
        Program.HighIntHandlerUsed = Program.LowIntHandlerUsed = 1;
        Program.HighIntHandlerName = "KVC_DONE";
        Program.LowIntHandlerName = "KVC_DONE";
    };
    const RoutineProgram program({QM_INDTOBIT, QM_CTOIND, QM_GETA_BIT, QM_DIV_U_32X32, QM_DIV_S_8X8,
                                  QM_DIV_S_16X16, QM_SDVD32x32, QM_DVD16x16, QM_SIGN_MULT16x16, QM_MULT32x32,
                                  QM_MULT16x16, QM_SHFT_LEFT32, QM_SHFT_RGHT32, QM_SHFT_LEFT, QM_SHFT_RGHT,
                                  QM_LOAD_MEMSTR, QM_PGMRAM_CMP, QM_PGMPGM_CMP},
                                 caller, settings);
    const uint32_t table = program.Sim().Address("QM_CONVTABLE");
    EXPECT_LT(table + 7 * 2, 256u);
    Results r = program.Run();
    for (unsigned bit = 0; bit < 8; ++bit) EXPECT_EQ(r.Byte(), 1u << bit) << "bit " << bit;
}

}  // namespace bit_index_routines_test
