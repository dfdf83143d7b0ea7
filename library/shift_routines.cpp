#include "library/shift_routines.h"

#include "library/routine_lines.h"

// incf then decf leaves W as it was and sets Z for a zero count; the loop
// comes back to the decf. The watchdog line stands before the loop, so the
// backward branch is the same with and without it.
void WriteShiftLeft32(TextList& out) {
    out.push_back("QM_SHFT_LEFT32");
    WriteShiftWatchdogLine(out);
    WriteRoutineLines(out, {
                               "    incf {WREG},1,0",
                               "    decf {WREG},1,0",
                               "    btfsc {STATUS},2,0",
                               "    return 0",
                               "    bcf {STATUS},0,0",
                               "    rlcf {QM_SV2},1,0",
                               "    rlcf {QM_SV2H},1,0",
                               "    rlcf {QM_SV2HH},1,0",
                               "    rlcf {QM_SV2HHH},1,0",
                               "    bra $ - 16",
                           });
}

void WriteShiftRight32(TextList& out) {
    out.push_back("QM_SHFT_RGHT32");
    WriteShiftWatchdogLine(out);
    WriteRoutineLines(out, {
                               "    incf {WREG},1,0",
                               "    decf {WREG},1,0",
                               "    btfsc {STATUS},2,0",
                               "    return 0",
                               "    bcf {STATUS},0,0",
                               "    rrcf {QM_SV2HHH},1,0",
                               "    rrcf {QM_SV2HH},1,0",
                               "    rrcf {QM_SV2H},1,0",
                               "    rrcf {QM_SV2},1,0",
                               "    bra $ - 16",
                           });
}

// addlw 255 counts W down and leaves the carry set while the count was not
// 0; the carry then sends control back to the one-place shift above.
void WriteShiftLeft(TextList& out) {
    WriteRoutineLines(out, {
                               "    bcf {STATUS},0,0",
                               "    rlcf {PRODL},1,0",
                               "    rlcf {PRODH},1,0",
                               "QM_SHFT_LEFT",
                               "    addlw 255",
                               "    bc $ - 8",
                               "    movf {PRODL},0,0",
                               "    return 0",
                           });
}

void WriteShiftRight(TextList& out) {
    WriteRoutineLines(out, {
                               "    bcf {STATUS},0,0",
                               "    rrcf {PRODH},1,0",
                               "    rrcf {PRODL},1,0",
                               "QM_SHFT_RGHT",
                               "    addlw 255",
                               "    bc $ - 8",
                               "    movf {PRODL},0,0",
                               "    return 0",
                           });
}
