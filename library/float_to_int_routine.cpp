// Float to integer: the float in QM_SV5 becomes a signed 32-bit integer,
// most significant byte in QM_SV5, truncated toward zero. A value that does
// not fit saturates by its sign, 0x7FFFFFFF or 0x80000000, and sets QM_SV7
// bit 1; -2^31 itself fits.
//
// The mantissa with its hidden 1 is taken as a 24-bit integer and shifted
// by the exponent: whole bytes by moves, the rest bit by bit. The bits that
// fall out below go through QM_SV3 and are dropped.
#include "library/float_routines.h"
#include "library/routine_lines.h"

// Float to a DWORD, which is unsigned: a positive float of 2^31 up to below
// 2^32 (exponent 158) is its mantissa with the hidden 1, a byte up, and
// fits. Every other float goes through QM_FLOAT_SIGN_32, so negative floats
// and floats of 2^32 and more saturate as there.
void WriteFloatU32(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_FLOAT_U32",
                               "    movlw 158",
                               "    cpfseq {QM_SV5},0",
                               "    bra QM_FLOAT_SIGN_32",
                               "    btfsc {QM_SV5H},7,0",
                               "    bra QM_FLOAT_SIGN_32",
                               "    movff {QM_SV5H},{QM_SV5}",
                               "    bsf {QM_SV5},7,0",
                               "    movff {QM_SV5HH},{QM_SV5H}",
                               "    movff {QM_SV5HHH},{QM_SV5HH}",
                               "    clrf {QM_SV5HHH},0",
                               "    retlw 0",
                           });
}

void WriteFloatSign32(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_FLOAT_SIGN_32",
                               // Keep the sign; e = exponent - 127, below 0 means |x| < 1.
                               "    movff {QM_SV5H},{QM_SV4H}",
                               "    movlw 127",
                               "    subwf {QM_SV5},0,0",
                               "    movwf {QM_SV4},0",
                               "    bnc QM_FLOAT_SIGN_32RES0",
                               "    bsf {QM_SV5H},7,0",
                               "    clrf {QM_SV5},0",
                               "    clrf {QM_SV3},0",
                               // Shift right by 23 - e, or for e of 24 to 31 a byte up and back.
                               "    sublw 23",
                               "    movwf {QM_SV4},0",
                               "    bc QM_FLOAT_SIGN_32_1",
                               "    movlw 8",
                               "    addwf {QM_SV4},1,0",
                               "    bnc QM_FLOAT_SIGN_32OVF",
                               "    movff {QM_SV5H},{QM_SV5}",
                               "    movff {QM_SV5HH},{QM_SV5H}",
                               "    movff {QM_SV5HHH},{QM_SV5HH}",
                               "    clrf {QM_SV5HHH},0",
                               "    bra QM_FLOAT_SIGN_32_3",
                               "QM_FLOAT_SIGN_32_1",
                               "    movlw 8",
                               "    subwf {QM_SV4},1,0",
                               "    bnc QM_FLOAT_SIGN_32_2",
                               "    movff {QM_SV5HHH},{QM_SV3}",
                               "    movff {QM_SV5HH},{QM_SV5HHH}",
                               "    movff {QM_SV5H},{QM_SV5HH}",
                               "    clrf {QM_SV5H},0",
                               "    bra QM_FLOAT_SIGN_32_1",
                               "QM_FLOAT_SIGN_32_2",
                               "    addwf {QM_SV4},1,0",
                               "QM_FLOAT_SIGN_32_3",
                               "    movf {QM_SV4},1,0",
                               "    bz QM_FLOAT_SIGN_32_5",
                               "QM_FLOAT_SIGN_32_4",
                               "    bcf {STATUS},0,0",
                               "    rrcf {QM_SV5},1,0",
                               "    rrcf {QM_SV5H},1,0",
                               "    rrcf {QM_SV5HH},1,0",
                               "    rrcf {QM_SV5HHH},1,0",
                               "    rrcf {QM_SV3},1,0",
                               "    decfsz {QM_SV4},1,0",
                               "    bra QM_FLOAT_SIGN_32_4",
                               // A negative value is negated; then the result fits when its
                               // bit 31 is the sign: 2^31 does not, -2^31 does.
                               "QM_FLOAT_SIGN_32_5",
                               "    btfss {QM_SV4H},7,0",
                               "    bra QM_FLOAT_SIGN_32_6",
                               "    bsf {STATUS},0,0",
                               "    movlw 0",
                               "    subfwb {QM_SV5HHH},1,0",
                               "    subfwb {QM_SV5HH},1,0",
                               "    subfwb {QM_SV5H},1,0",
                               "    subfwb {QM_SV5},1,0",
                               "QM_FLOAT_SIGN_32_6",
                               "    movf {QM_SV5},0,0",
                               "    xorwf {QM_SV4H},0,0",
                               "    btfsc {WREG},7,0",
                               "    bra QM_FLOAT_SIGN_32OVF",
                               "    bra QM_FLOAT_SIGN_32_EXIT",
                               "QM_FLOAT_SIGN_32RES0",
                               "    clrf {QM_SV5},0",
                               "    movlw 0",
                               "    bra QM_FLOAT_SIGN_32_ASW",
                               // Saturated by the sign: 7F FF FF FF or 80 00 00 00.
                               "QM_FLOAT_SIGN_32OVF",
                               "    bsf {QM_SV7},1,0",
                               "    movlw 127",
                               "    btfsc {QM_SV4H},7,0",
                               "    movlw 128",
                               "    movwf {QM_SV5},0",
                               "    addlw 128",
                               "QM_FLOAT_SIGN_32_ASW",
                               "    movwf {QM_SV5H},0",
                               "    movwf {QM_SV5HH},0",
                               "    movwf {QM_SV5HHH},0",
                               "QM_FLOAT_SIGN_32_EXIT",
                               "    movf {QM_SV5HHH},0,0",
                               "    return 0",
                           });
}
