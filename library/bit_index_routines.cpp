#include "library/bit_index_routines.h"

#include "driver/settings.h"
#include "library/routine_lines.h"

namespace {

// The usual form: the index selects a bit of the one byte at FSR0.
void WriteIndToBitOneByte(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_INDTOBIT",
                               "    andlw 7",
                               "    movwf {QM_SV0},0",
                               "    rcall QM_BITTOMSK",
                               "    movwf {QM_SV0},0",
                               "    return 0",
                           });
}

// With the workaround off the index reaches a bit field of up to 32 bytes:
// its upper five bits move FSR0L to the byte, and W returns that byte's bit.
// Only FSR0L moves, so the field must not cross a 256-byte boundary.
void WriteIndToBitField(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_INDTOBIT",
                               "    movwf {QM_SV0}",
                               "    andlw 248",
                               "    rrncf {WREG},1",
                               "    rrncf {WREG},1",
                               "    rrncf {WREG},1",
                               "    addwf {FSR0L},1",
                               "    rcall QM_BITTOMSK",
                               "    movwf {QM_SV0}",
                               "    andwf {INDF0},0",
                               "    return 0",
                           });
}

// A computed jump into eight retlw entries. Only PCL takes the offset, so
// the table must not cross a 256-byte page: it stands right after the
// vectors, as the first routine of the library.
void WriteBitToMask(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_BITTOMSK",
                               "    movlw ((QM_CONVTABLE >> 8) & 255)",
                               "    movwf {PCLATH},0",
                               "    clrf {PCLATU},0",
                               "    rlcf {QM_SV0},0,0",
                               "    andlw 14",
                               "    addwf {PCL},1,0",
                               "QM_CONVTABLE",
                               "    retlw 1",
                               "    retlw 2",
                               "    retlw 4",
                               "    retlw 8",
                               "    retlw 16",
                               "    retlw 32",
                               "    retlw 64",
                               "    retlw 128",
                           });
}

}  // namespace

void WriteIndToBit(TextList& out) {
    if (Config.WorkaroundIndToBit) WriteIndToBitOneByte(out);
    else WriteIndToBitField(out);
    WriteBitToMask(out);
}

// new = old XOR ((old XOR value) AND mask), value being all ones for a set
// carry and zero for a clear one: only the mask bits change.
void WriteCToInd(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_CTOIND",
                               "    movf {QM_SV0},0,0",
                               "    btfss {STATUS},0,0",
                               "    clrf {WREG},0",
                               "    xorwf {INDF0},0,0",
                               "    andwf {QM_SV0},0,0",
                               "    xorwf {INDF0},1,0",
                               "    return 0",
                           });
}

// A copy of the byte rotates right (bit number + 1) times; the last bit
// out, in the carry, is the wanted one. The long move stands before the
// loop, so the loop's branch is the same in both forms.
void WriteGetABit(TextList& out) {
    out.push_back("QM_GETA_BIT");
    out.push_back(MovffLine(MovfflNeeded({"INDF0", "PRODL"}), "INDF0", "PRODL"));
    WriteRoutineLines(out, {
                               "    incf {WREG},1,0",
                               "    rrcf {PRODL},1,0",
                               "    decfsz {WREG},1,0",
                               "    bra $ - 4",
                               "    movlw 1",
                               "    btfss {STATUS},0,0",
                               "    movlw 0",
                               "    return 0",
                           });
}
