#include "library/pgm_string_routines.h"

#include "driver/device.h"
#include "library/routine_lines.h"

void WriteTableReadSetup(TextList& out) {
    if (Device.EepromSize == 0) return;
    switch (Device.NvmKind) {
    case 0:
        WriteRoutineLines(out, {"    clrf {EECON1},0", "    bsf {EECON1},EEPGD,0"});
        break;
    case 1:
        // NVMCON1 lies outside the access bank: BSR is kept in W meanwhile.
        WriteRoutineLines(out, {
                                   "    movf {BSR},0,0",
                                   "    banksel {NVMCON1}",
                                   "    clrf {NVMCON1},1",
                                   "    bsf {NVMCON1},7,1",
                                   "    movwf {BSR},0",
                               });
        break;
    case 2:
        WriteRoutineLines(out, {"    bcf {NVMCON0},NVMEN,0", "    bcf {TBLPTRU},5,0"});
        break;
    case 3:
        WriteRoutineLines(out, {"    bcf {TBLPTRU},5,0"});
        break;
    default:
        break;
    }
}

// The copy stops at the terminator, which it does not store: the caller
// ends the string, or appends more to it at the FSR0 left here.
void WriteLoadMemStr(TextList& out) {
    WriteRoutineLines(out, {"QM_LOAD_MEMSTR", "    clrf {TBLPTRU},0", "QM_LOAD_MEMSTRL"});
    WriteTableReadSetup(out);
    WriteRoutineLines(out, {
                               "    tblrd*+",
                               "    movf {TABLAT},0",
                               "    bz $ + 6",
                               "    movwf {POSTINC0},0",
                               "    bra $ - 8",
                               "    return 0",
                           });
}

// Z set when equal; else W and the carry tell program byte minus RAM byte
// at the first difference.
void WritePgmRamCmp(TextList& out) {
    WriteRoutineLines(out, {"QM_PGMRAM_CMP", "    clrf {TBLPTRU},0", "QM_PGMRAM_CMPL"});
    WriteTableReadSetup(out);
    WriteRoutineLines(out, {
                               "    movf {POSTINC0},0",
                               "    tblrd*+",
                               "    subwf {TABLAT},0",
                               "    bnz $ + 6",
                               "    tstfsz {TABLAT},0",
                               "    bra $ - 10",
                               "    return 0",
                           });
}

namespace {

struct Move {
    const char* source;
    const char* destination;
};

// One group of register moves, all in the form the movff rule chose.
void WriteMoves(TextList& out, bool useMovffl, std::initializer_list<Move> moves) {
    for (const Move& move : moves) out.push_back(MovffLine(useMovffl, move.source, move.destination));
}

}  // namespace

// The two string pointers live in PRODH:PRODL and FSR1H:FSR1L and take
// turns in the table pointer; FSR0L holds the first string's byte. The
// loop branches to labels, so the long moves shift no branch.
void WritePgmPgmCmp(TextList& out) {
    const bool entryLong = MovfflNeeded({"TBLPTRL", "PRODL"}, {"TBLPTRH", "PRODH"});
    const bool loopLong = MovfflNeeded({"TBLPTRL", "PRODL"}, {"FSR0L", "FSR1L"});
    const bool exitLong = MovfflNeeded({"TBLPTRL", "FSR1L"}, {"TBLPTRH", "FSR1H"});

    out.push_back("QM_PGMPGM_CMP");
    WriteMoves(out, entryLong, {{"TBLPTRL", "PRODL"}, {"TBLPTRH", "PRODH"}});
    // W becomes FSR1L before the set-up, which may use W.
    WriteRoutineLines(out, {"    movwf {FSR1L},0"});
    WriteTableReadSetup(out);
    out.push_back("QM_PGMPGM_CMPlp1");
    WriteMoves(out, loopLong, {{"PRODL", "TBLPTRL"}, {"PRODH", "TBLPTRH"}});
    out.push_back("    tblrd*+");
    WriteMoves(out, loopLong,
               {{"TABLAT", "FSR0L"}, {"TBLPTRL", "PRODL"}, {"TBLPTRH", "PRODH"}, {"FSR1L", "TBLPTRL"},
                {"FSR1H", "TBLPTRH"}});
    WriteRoutineLines(out, {
                               "    tblrd*+",
                               "    movf {TABLAT},0,0",
                               "    subwf {FSR0L},1,0",
                               "    bnz QM_PGMPGM_CMPext",
                               "    andlw 255",
                               "    bz QM_PGMPGM_CMPext",
                           });
    WriteMoves(out, exitLong, {{"TBLPTRL", "FSR1L"}, {"TBLPTRH", "FSR1H"}});
    out.push_back("    bra QM_PGMPGM_CMPlp1");
    out.push_back("QM_PGMPGM_CMPext");
    out.push_back("    return 0");
}
