/*
 * Appends the assembler text of the integer multiplications to the caller's list; the arithmetic
 * itself happens later, on the target device. The signed entries have no return: they widen their
 * factors and run on into QM_MULT32x32, whose text must therefore follow at once. That routine
 * loops over 32 bits, while QM_MULT16x16 builds its result from four 8-bit hardware products. The
 * routines share work bytes with different roles: QM_SV5 counts passes in the first and is a
 * factor's low byte in the second.
 */
#include "library/multiplication_routines.h"

#include "library/routine_lines.h"

// The low 32 bits of the unsigned product of two sign-extended factors are
// their two's-complement product, so the unsigned routine needs no sign
// correction.
void WriteSignMult16x16(TextList& out) {
    // Bit 7 of a factor's high byte decides whether W keeps 0 or becomes 255 for the two upper
    // bytes. The second label expects a first factor that already fills four bytes. For -2 x 3 the
    // factor becomes 0xFFFFFFFE and the product 0x2FFFFFFFA: the low half 0xFFFFFFFA is -6, but
    // QM_SV3 holds 2, so the upper half is no sign extension.
    WriteRoutineLines(out, {
                               "QM_SIGN_MULT16x16",
                               "    movlw 0",
                               "    btfsc {QM_SV0H},7,0",
                               "    movlw 255",
                               "    movwf {QM_SV0HH},0",
                               "    movwf {QM_SV0HHH},0",
                               "QM_SIGN_MULT_NUM_16x16",
                               "    movlw 0",
                               "    btfsc {QM_SV2H},7,0",
                               "    movlw 255",
                               "    movwf {QM_SV2HH},0",
                               "    movwf {QM_SV2HHH},0",
                           });
}

// Right-shifting multiplication: each multiplier bit, lowest first, adds
// the multiplicand into the upper half, and the 64-bit pair shifts right,
// so the product grows into the multiplier's place.
void WriteMult32x32(TextList& out) {
    // The carry is cleared before the bit test so that a skipped addition shifts in 0; after an
    // addition the shift takes in its carry as bit 63, which keeps the 33rd bit of the sum. With
    // QM_SV0 = 3 and QM_SV2 = 5 the upper half goes 5, 2, then 7, 3; 30 more shifts leave 15 in
    // QM_SV0. The multiplier is used up, the multiplicand stays.
    WriteRoutineLines(out, {
                               "QM_MULT32x32",
                               "    movlw 32",
                               "    movwf {QM_SV5},0",
                               "    clrf {QM_SV3},0",
                               "    clrf {QM_SV3H},0",
                               "    clrf {QM_SV3HH},0",
                               "    clrf {QM_SV3HHH},0",
                               "QM_MULT32x32LP",
                               "    bcf {STATUS},0,0",
                               "    btfss {QM_SV0},0,0",
                               "    bra QM_MULT32x32SK",
                               "    movf {QM_SV2},0,0",
                               "    addwf {QM_SV3},1,0",
                               // A carry makes W the factor byte + 1; when
                               // that wraps to 0 the carry passes on.
                               "    movf {QM_SV2H},0,0",
                               "    btfsc {STATUS},0,0",
                               "    incfsz {QM_SV2H},0,0",
                               "    addwf {QM_SV3H},1,0",
                               "    movf {QM_SV2HH},0,0",
                               "    btfsc {STATUS},0,0",
                               "    incfsz {QM_SV2HH},0,0",
                               "    addwf {QM_SV3HH},1,0",
                               "    movf {QM_SV2HHH},0,0",
                               "    btfsc {STATUS},0,0",
                               "    incfsz {QM_SV2HHH},0,0",
                               "    addwf {QM_SV3HHH},1,0",
                               "QM_MULT32x32SK",
                               "    rrcf {QM_SV3HHH},1,0",
                               "    rrcf {QM_SV3HH},1,0",
                               "    rrcf {QM_SV3H},1,0",
                               "    rrcf {QM_SV3},1,0",
                               "    rrcf {QM_SV0HHH},1,0",
                               "    rrcf {QM_SV0HH},1,0",
                               "    rrcf {QM_SV0H},1,0",
                               "    rrcf {QM_SV0},1,0",
                               "    decfsz {QM_SV5},1,0",
                               "    bra QM_MULT32x32LP",
                               "    return 0",
                           });
}

// Four hardware products: the two that land on whole bytes are stored, the
// two cross products added at byte 1 with their carries.
void WriteMult16x16(TextList& out) {
    // Each of the four moves below reads PRODH or PRODL, so one answer for both registers serves
    // them all.
    const bool useMovffl = MovfflNeeded({"PRODH", "PRODL"});
    // Low byte times low byte gives bytes 0 and 1. The product has to be moved out before the next
    // mulwf overwrites PRODH and PRODL.
    WriteRoutineLines(out, {"QM_MULT16x16", "    movf {QM_SV1},0,0", "    mulwf {QM_SV5},0"});
    out.push_back(MovffLine(useMovffl, "PRODH", "QM_SV2H"));
    out.push_back(MovffLine(useMovffl, "PRODL", "QM_SV2"));
    // High byte times high byte weighs 65536, so it fills bytes 2 and 3 without touching the first
    // product.
    WriteRoutineLines(out, {"    movf {QM_SV1H},0,0", "    mulwf {QM_SV5H},0"});
    out.push_back(MovffLine(useMovffl, "PRODH", "QM_SV0H"));
    out.push_back(MovffLine(useMovffl, "PRODL", "QM_SV0"));
    // The cross products are added to bytes already stored, so this part must come last. Clearing
    // WREG leaves the carry alone, and the following addwfc adds just that carry to byte 3. For
    // 0xFFFF x 0xFFFF every product is 0xFE01: the stored 0xFE01FE01 becomes 0xFEFFFF01, then
    // 0xFFFE0001, and no carry leaves byte 3.
    WriteRoutineLines(out, {
                               "    movf {QM_SV1},0,0",
                               "    mulwf {QM_SV5H},0",
                               "    movf {PRODL},0",
                               "    addwf {QM_SV2H},1,0",
                               "    movf {PRODH},0",
                               "    addwfc {QM_SV0},1,0",
                               "    clrf {WREG}",
                               "    addwfc {QM_SV0H},1,0",
                               "    movf {QM_SV1H},0,0",
                               "    mulwf {QM_SV5}",
                               "    movf {PRODL},0",
                               "    addwf {QM_SV2H},1,0",
                               "    movf {PRODH},0",
                               "    addwfc {QM_SV0},1,0",
                               "    clrf {WREG},0",
                               "    addwfc {QM_SV0H},1,0",
                               "    movf {QM_SV2},0,0",
                               "    return 0",
                           });
}
