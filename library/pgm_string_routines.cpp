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

// Kinds 2 and 3 clear bit 21 of the table pointer in their set-up.
bool SetupClearsBit21() { return Device.EepromSize != 0 && (Device.NvmKind == 2 || Device.NvmKind == 3); }

// Swaps the table pointer with the pointer that waits in FSR1L:PRODH:PRODL
// (upper, high, low byte), one byte at a time through W.
void WritePointerSwap(TextList& out) {
    const struct {
        const char* waiting;
        const char* table;
    } pairs[] = {{"PRODL", "TBLPTRL"}, {"PRODH", "TBLPTRH"}, {"FSR1L", "TBLPTRU"}};
    for (const auto& pair : pairs) {
        out.push_back(RoutineLine("    movf {" + std::string(pair.table) + "},0,0"));
        out.push_back(MovffLine(MovfflNeeded({pair.waiting, pair.table}), pair.waiting, pair.table));
        out.push_back(RoutineLine("    movwf {" + std::string(pair.waiting) + "},0"));
    }
}

}  // namespace

// The two string pointers take turns in the table pointer, whose three
// bytes reach all of program memory; FSR0L holds the first string's byte
// while the second one's is read. The 16-bit entry clears the upper bytes
// of both pointers, as the other routines' 16-bit entries do. The loop
// branches to labels, so the long moves shift no branch.
void WritePgmPgmCmp(TextList& out) {
    WriteRoutineLines(out, {"QM_PGMPGM_CMP", "    clrf {TBLPTRU},0", "    clrf {FSR1L},0", "QM_PGMPGM_CMPL"});
    WriteTableReadSetup(out);
    // Where the set-up clears bit 21 of TBLPTRU, so that the reads reach
    // program memory, the waiting pointer's bit 21 goes too.
    if (SetupClearsBit21()) WriteRoutineLines(out, {"    bcf {FSR1L},5,0"});
    out.push_back("QM_PGMPGM_CMPlp1");
    out.push_back("    tblrd*+");
    WriteRoutineLines(out, {"    movf {TABLAT},0,0", "    movwf {FSR0L},0"});
    WritePointerSwap(out);
    out.push_back("    tblrd*+");
    WritePointerSwap(out);
    WriteRoutineLines(out, {
                               "    movf {TABLAT},0,0",
                               "    subwf {FSR0L},1,0",
                               "    bnz QM_PGMPGM_CMPext",
                               "    andlw 255",
                               "    bnz QM_PGMPGM_CMPlp1",
                           });
    out.push_back("QM_PGMPGM_CMPext");
    out.push_back("    return 0");
}
