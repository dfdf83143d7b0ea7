/*
 * Emits the assembler text of the signed 8-, 16- and 32-bit divisions. Each routine saves the
 * exclusive-or of the two sign bits, makes negative operands positive in place, divides the
 * magnitudes bit by bit and negates the quotient when the saved bit is set. The sign has to be
 * saved first because the negation destroys it, and the operands are not restored afterwards. Some
 * branches count bytes instead of naming a label, so a line added or removed inside such a span
 * changes the distance to write.
 */
#include "library/signed_division_routines.h"

#include "library/routine_lines.h"

#include <string>

namespace {

// Negates the `bytes`-byte value at `name` in place: complement every byte,
// then increment upward while each increment so far wrapped to 0.
void WriteNegate(TextList& out, const std::string& name, int bytes) {
    // Each higher byte's name has one more H. The whole text is 3 * bytes - 1 instructions of 2
    // bytes each: 4 bytes for one byte, 10 for two. The callers' "bra $ + 6" and "bra $ + 12" are
    // these lengths plus the branch itself and must change with them.
    for (int i = 0; i < bytes; ++i) out.push_back(RoutineLine("    comf {" + name + std::string(i, 'H') + "},1,0"));
    out.push_back(RoutineLine("    incf {" + name + "},1,0"));
    // A skipped increment leaves Z clear, so the later ones are skipped too. For 0x0100 the
    // complement is 0xFEFF; the low byte wraps to 00 and the high byte becomes FF, giving 0xFF00,
    // which is -256.
    for (int i = 1; i < bytes; ++i) {
        out.push_back(RoutineLine("    btfsc {STATUS},2,0"));
        out.push_back(RoutineLine("    incf {" + name + std::string(i, 'H') + "},1,0"));
    }
}

}  // namespace

// No zero test: a zero divisor never borrows and gives 255 before the sign
// step. A dividend smaller than the divisor skips the loop.
void WriteDivS8x8(TextList& out) {
    // Decided once, because the branch distance and the move below must agree on it.
    const bool useMovffl = MovfflNeeded({"PRODL", "QM_SV1"});
    // Bit 7 of QM_SV0H keeps the quotient's sign through the loop. For -7 / 2, W is 249 and PRODH
    // is 2: their xor is 251, and the mask leaves 128, so the quotient will be negated.
    WriteRoutineLines(out, {
                               "QM_DIV_S_8X8",
                               "    movwf {PRODL},0",
                               "    xorwf {PRODH},0,0",
                               "    andlw 128",
                               "    movwf {QM_SV0H},0",
                               "    btfss {PRODL},7,0",
                               "    bra $ + 6",
                           });
    // -128 becomes 128, which is correct because the division below works on unsigned bytes.
    WriteNegate(out, "PRODL", 1);
    WriteRoutineLines(out, {"    btfss {PRODH},7,0", "    bra $ + 6"});
    WriteNegate(out, "PRODH", 1);
    // The quotient is cleared first so that the short way out returns 0. Carry set after the
    // subtraction means that the dividend is at least the divisor and the loop has to run.
    WriteRoutineLines(out, {"    movf {PRODH},0,0", "    clrf {QM_SV1H},0", "    subwf {PRODL},0,0"});
    // The branch skips the copy and the bra after it: 4 or 6 bytes of move.
    out.push_back(useMovffl ? "    bc $ + 10" : "    bc $ + 8");
    // For a dividend such as 3 with divisor 5, the dividend itself is the remainder.
    out.push_back(MovffLine(useMovffl, "PRODL", "QM_SV1"));
    // Each pass moves the next dividend bit into QM_SV1 and stores the difference if it did not
    // borrow. movwf leaves the carry alone, so that same carry becomes the quotient bit in
    // QM_SV1H. The carry needs no clearing before the first rotate, since a bit entering PRODL
    // cannot reach QM_SV1 within 8 passes.
    WriteRoutineLines(out, {
                               "    bra QM_DIVS8X8_SKIP",
                               "    clrf {QM_SV1},0",
                               "    movlw 8",
                               "    movwf {QM_SV0},0",
                               "QM_DIVS8X8_LOOP",
                               "    rlcf {PRODL},1,0",
                               "    rlcf {QM_SV1},1,0",
                               "    movf {PRODH},0,0",
                               "    subwf {QM_SV1},0,0",
                               "    btfsc {STATUS},0,0",
                               "    movwf {QM_SV1},0",
                               "    rlcf {QM_SV1H},1,0",
                               "    decfsz {QM_SV0},1,0",
                               "    bra QM_DIVS8X8_LOOP",
                               "QM_DIVS8X8_SKIP",
                               "    btfss {QM_SV0H},7,0",
                               "    bra QM_DIVS8X8_EXIT",
                           });
    // For -7 / 2 the quotient 3 becomes 253, which is -3, and the remainder stays 1.
    WriteNegate(out, "QM_SV1H", 1);
    WriteRoutineLines(out, {"QM_DIVS8X8_EXIT", "    movf {QM_SV1H},0,0", "    return"});
}

// A zero divisor goes straight to the sign step: quotient and remainder 0.
void WriteDivS16x16(TextList& out) {
    // The sign is kept in PRODH, since QM_SV0H is part of the quotient here.
    WriteRoutineLines(out, {
                               "QM_DIV_S_16X16",
                               "    movf {QM_SV4H},0,0",
                               "    xorwf {QM_SV2H},0,0",
                               "    andlw 128",
                               "    movwf {PRODH}",
                               "    btfss {QM_SV4H},7,0",
                               "    bra $ + 12",
                           });
    WriteNegate(out, "QM_SV4", 2);
    WriteRoutineLines(out, {"    btfss {QM_SV2H},7,0", "    bra $ + 12"});
    WriteNegate(out, "QM_SV2", 2);
    // Low bytes are compared only when the high bytes are equal. bnc leaves with the carry clear,
    // which is a 0 quotient bit; the other path subtracts and sets the carry for a 1. Taking
    // 0x00FF from 0x0100 shows the borrow: the low byte becomes 1 and decf brings the high byte to
    // 0.
    WriteRoutineLines(out, {
                               "    clrf {QM_SV1},0",
                               "    clrf {QM_SV0},0",
                               "    clrf {QM_SV0H},0",
                               "    clrf {QM_SV1H},0",
                               "    movf {QM_SV2H},0,0",
                               "    bnz $ + 6",
                               "    movf {QM_SV2},0,0",
                               "    bz QM_DIV_S_16X16_SKIP2",
                               "    movlw 16",
                               "    movwf {PRODL},0",
                               "QM_DIV_S_16X16_LOOP",
                               "    bcf {STATUS},0,0",
                               "    rlcf {QM_SV4},1,0",
                               "    rlcf {QM_SV4H},1,0",
                               "    rlcf {QM_SV1},1,0",
                               "    rlcf {QM_SV1H},1,0",
                               "    movf {QM_SV2H},0,0",
                               "    subwf {QM_SV1H},0,0",
                               "    bnz $ + 6",
                               "    movf {QM_SV2},0,0",
                               "    subwf {QM_SV1},0,0",
                               "    bnc QM_DIV_S_16X16_SKIP1",
                               "    movf {QM_SV2},0,0",
                               "    subwf {QM_SV1},1,0",
                               "    btfss {STATUS},0,0",
                               "    decf {QM_SV1H},1,0",
                               "    movf {QM_SV2H},0,0",
                               "    subwf {QM_SV1H},1,0",
                               "    bsf {STATUS},0,0",
                               "QM_DIV_S_16X16_SKIP1",
                               "    rlcf {QM_SV0},1,0",
                               "    rlcf {QM_SV0H},1,0",
                               "    decfsz {PRODL},1,0",
                               "    bra QM_DIV_S_16X16_LOOP",
                               "QM_DIV_S_16X16_SKIP2",
                               "    btfss {PRODH},7,0",
                               "    bra QM_DIV_S_16X16_EXIT",
                           });
    // -300 / 7 gives 42, negated to 0xFFD6, so W returns 214; the remainder is 6.
    WriteNegate(out, "QM_SV0", 2);
    WriteRoutineLines(out, {"QM_DIV_S_16X16_EXIT", "    movf {QM_SV0},0,0", "    return 0"});
}

// The loop is that of the unsigned 32-bit division, with labels of its own.
// A zero divisor goes straight to the sign step: quotient and remainder 0.
void WriteSdvd32x32(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_SDVD32x32",
                               "    movf {QM_SV0HHH},0,0",
                               "    xorwf {QM_SV2HHH},0,0",
                               "    andlw 128",
                               "    movwf {PRODH},0",
                               "    btfss {QM_SV0HHH},7,0",
                               "    bra DIV_S_32X32_SKIP1",
                           });
    WriteNegate(out, "QM_SV0", 4);
    WriteRoutineLines(out, {"DIV_S_32X32_SKIP1", "    btfss {QM_SV2HHH},7,0", "    bra DIV_S_32X32_SKIP2"});
    WriteNegate(out, "QM_SV2", 4);
    // The comparison runs from the top byte down, and the first difference decides. In the
    // subtraction, incfsz adds a borrow to the divisor byte. If 255 wraps to 0, subwf is skipped:
    // taking 256 leaves the byte unchanged, and the carry stays clear to pass the borrow on.
    // Magnitudes are at most 2^31, so the doubled remainder still fits 32 bits.
    WriteRoutineLines(out, {
                               "DIV_S_32X32_SKIP2",
                               "    clrf {QM_SV5},0",
                               "    clrf {QM_SV5H},0",
                               "    clrf {QM_SV5HH},0",
                               "    clrf {QM_SV5HHH},0",
                               "    clrf {QM_SV3},0",
                               "    clrf {QM_SV3H},0",
                               "    clrf {QM_SV3HH},0",
                               "    clrf {QM_SV3HHH},0",
                               "    movf {QM_SV2HHH},0,0",
                               "    iorwf {QM_SV2HH},0,0",
                               "    iorwf {QM_SV2H},0,0",
                               "    iorwf {QM_SV2},0,0",
                               "    bz DIV_S_32X32_SKIP5",
                               "    movlw 32",
                               "    movwf {PRODL},0",
                               "DIV_S_32X32_LOOP",
                               "    bcf {STATUS},0,0",
                               "    rlcf {QM_SV0},1,0",
                               "    rlcf {QM_SV0H},1,0",
                               "    rlcf {QM_SV0HH},1,0",
                               "    rlcf {QM_SV0HHH},1,0",
                               "    rlcf {QM_SV3},1,0",
                               "    rlcf {QM_SV3H},1,0",
                               "    rlcf {QM_SV3HH},1,0",
                               "    rlcf {QM_SV3HHH},1,0",
                               "    movf {QM_SV2HHH},0,0",
                               "    subwf {QM_SV3HHH},0,0",
                               "    bnz DIV_S_32X32_SKIP3",
                               "    movf {QM_SV2HH},0,0",
                               "    subwf {QM_SV3HH},0,0",
                               "    bnz DIV_S_32X32_SKIP3",
                               "    movf {QM_SV2H},0,0",
                               "    subwf {QM_SV3H},0,0",
                               "    bnz DIV_S_32X32_SKIP3",
                               "    movf {QM_SV2},0,0",
                               "    subwf {QM_SV3},0,0",
                               "DIV_S_32X32_SKIP3",
                               "    bnc DIV_S_32X32_SKIP4",
                               "    movf {QM_SV2},0,0",
                               "    subwf {QM_SV3},1,0",
                               "    movf {QM_SV2H},0,0",
                               "    btfss {STATUS},0,0",
                               "    incfsz {QM_SV2H},0,0",
                               "    subwf {QM_SV3H},1,0",
                               "    movf {QM_SV2HH},0,0",
                               "    btfss {STATUS},0,0",
                               "    incfsz {QM_SV2HH},0,0",
                               "    subwf {QM_SV3HH},1,0",
                               "    movf {QM_SV2HHH},0,0",
                               "    btfss {STATUS},0,0",
                               "    incfsz {QM_SV2HHH},0,0",
                               "    subwf {QM_SV3HHH},1,0",
                               "    bsf {STATUS},0,0",
                               "DIV_S_32X32_SKIP4",
                               "    rlcf {QM_SV5},1,0",
                               "    rlcf {QM_SV5H},1,0",
                               "    rlcf {QM_SV5HH},1,0",
                               "    rlcf {QM_SV5HHH},1,0",
                               "    decfsz {PRODL},1,0",
                               "    bra DIV_S_32X32_LOOP",
                               "DIV_S_32X32_SKIP5",
                               "    btfss {PRODH},7,0",
                               "    bra DIV_S_32X32_EXIT",
                           });
    WriteNegate(out, "QM_SV5", 4);
    WriteRoutineLines(out, {"DIV_S_32X32_EXIT", "    return 0"});
}
