// Integers to floats. The byte and word entries widen their operand to 32
// bits, signed or unsigned, and continue in QM_INT32_FLOAT, which turns the
// bytes most significant first and falls into the conversion itself. The
// float comes out in QM_SV5; no QM_SV7 bit is set.
//
// A magnitude below 2^24 fits the mantissa and converts exactly. A larger
// one is first shifted left over all 32 bits until its leading 1 stands at
// the top, so that the 24 bits kept are the leading ones; the first bit
// below them rounds half away from zero when rounding is on (QM_SV7 bit 6),
// and the rest is dropped. Dropping the low byte before normalising would
// shift zeros in where the value's own bits belong.
#include "library/float_routines.h"
#include "library/routine_lines.h"

void WriteS8Float(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_S8_FLOAT",
                               "    movwf {QM_SV5},0",
                               "    movlw 0",
                               "    btfsc {QM_SV5},7,0",
                               "    movlw 255",
                               "    movwf {QM_SV5H},0",
                               "    movwf {QM_SV5HH},0",
                               "    movwf {QM_SV5HHH},0",
                               "    bra QM_INT32_FLOAT",
                           });
}

void WriteS16Float(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_S16_FLOAT",
                               "    movlw 0",
                               "    btfsc {QM_SV5H},7,0",
                               "    movlw 255",
                               "    movwf {QM_SV5HH},0",
                               "    movwf {QM_SV5HHH},0",
                               "    bra QM_INT32_FLOAT",
                           });
}

namespace {

// QM_SV5 (four bytes) shifted right by one, the carry entering at the top.
void WriteHalving(TextList& out) {
    WriteRoutineLines(out, {
                               "    rrcf {QM_SV5HHH},1,0",
                               "    rrcf {QM_SV5HH},1,0",
                               "    rrcf {QM_SV5H},1,0",
                               "    rrcf {QM_SV5},1,0",
                           });
}

}  // namespace

// The 33-bit result of a sum or a difference of two 32-bit values: its
// low 32 bits in QM_SV5 (low byte first), its 33rd bit in the carry.
// QM_U33_FLOAT takes the carry of a sum as bit 32 (0 to 2^33 - 2).
// QM_S33_FLOAT takes the carry of a difference, which a borrow clears: the
// value is then the low 32 bits less 2^32 (down to -(2^32 - 1)). A value
// beyond the signed 32-bit range converts as QM_U32_FLOAT does: a half (a
// quarter from 2^32 on) keeps the same 24 leading bits and rounding bit,
// and the exponent takes the factor back. Of a negative value the half is
// rounded toward zero, so that its magnitude is the magnitude halved.
void WriteU33Float(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_U33_FLOAT",
                               "    btfss {STATUS},0,0",
                               "    bra QM_U32_FLOAT",
                           });
    WriteHalving(out);
    WriteRoutineLines(out, {"    bcf {STATUS},0,0"});
    WriteHalving(out);
    WriteRoutineLines(out, {
                               "    rcall QM_INT32_FLOAT",
                               "    incf {QM_SV5},1,0",
                               "    incf {QM_SV5},1,0",
                               "    return 0",
                               "QM_S33_FLOAT",
                               "    btfsc {STATUS},0,0",
                               "    bra QM_U32_FLOAT",
                               // -2^31 to -1: the low 32 bits read signed.
                               "    btfsc {QM_SV5HHH},7,0",
                               "    bra QM_INT32_FLOAT",
                               // Below: (low + 1) / 2 - 2^31, the value halved toward zero.
                               "    incf {QM_SV5},1,0",
                               "    movlw 0",
                               "    addwfc {QM_SV5H},1,0",
                               "    addwfc {QM_SV5HH},1,0",
                               "    addwfc {QM_SV5HHH},1,0",
                               "    bsf {STATUS},0,0",
                           });
    WriteHalving(out);
    WriteRoutineLines(out, {
                               "    rcall QM_INT32_FLOAT",
                               "    incf {QM_SV5},1,0",
                               "    return 0",
                           });
}

// An unsigned 32-bit integer: below 2^31 the signed conversion serves. From
// 2^31 on, half the value converts to half the float: the halved value
// keeps the same 24 leading bits and the same rounding bit below them
// (the bit shifted out lies further down, where nothing looks), and one
// more in the exponent doubles it back.
void WriteU32Float(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_U32_FLOAT",
                               "    btfss {QM_SV5HHH},7,0",
                               "    bra QM_INT32_FLOAT",
                               "    bcf {STATUS},0,0",
                           });
    WriteHalving(out);
    WriteRoutineLines(out, {
                               "    rcall QM_INT32_FLOAT",
                               "    incf {QM_SV5},1,0",
                               "    return 0",
                           });
}

// Falls into QM_U16_FLOAT, which the catalogue writes right after it.
void WriteU8Float(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_U8_FLOAT",
                               "    movwf {QM_SV5},0",
                               "    clrf {QM_SV5H},0",
                           });
}

// Falls into QM_INT32_FLOAT, which the catalogue writes right after it.
void WriteU16Float(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_U16_FLOAT",
                               "    clrf {QM_SV5HH},0",
                               "    clrf {QM_SV5HHH},0",
                           });
}

void WriteInt32Float(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_INT32_FLOAT",
                               // Most significant byte first, through QM_SV0.
                               "    movff {QM_SV5},{QM_SV0}",
                               "    movff {QM_SV5HHH},{QM_SV5}",
                               "    movff {QM_SV0},{QM_SV5HHH}",
                               "    movff {QM_SV5HH},{QM_SV0}",
                               "    movff {QM_SV5H},{QM_SV5HH}",
                               "    movff {QM_SV0},{QM_SV5H}",
                               "QM_INT32_FLOAT_INTERNAL",
                               // Exponent 150 puts the leading 1 in bit 23; the magnitude and its sign.
                               "    movlw 150",
                               "    movwf {QM_SV4},0",
                               "    clrf {QM_SV4H},0",
                               "    btfss {QM_SV5},7,0",
                               "    bra QM_INT32FLOAT1",
                               "    bsf {STATUS},0,0",
                               "    movlw 0",
                               "    subfwb {QM_SV5HHH},1,0",
                               "    subfwb {QM_SV5HH},1,0",
                               "    subfwb {QM_SV5H},1,0",
                               "    subfwb {QM_SV5},1,0",
                               "    bsf {QM_SV4H},7,0",
                               "QM_INT32FLOAT1",
                               "    movf {QM_SV5},1,0",
                               "    bz QM_INT32FLOAT3",
                               // 2^24 and more: the leading 1 to bit 31 first, then round on bit 7.
                               "QM_INT32FLOATALIGN",
                               "    btfsc {QM_SV5},7,0",
                               "    bra QM_INT32FLOATROUND",
                               "    bcf {STATUS},0,0",
                               "    rlcf {QM_SV5HHH},1,0",
                               "    rlcf {QM_SV5HH},1,0",
                               "    rlcf {QM_SV5H},1,0",
                               "    rlcf {QM_SV5},1,0",
                               "    decf {QM_SV4},1,0",
                               "    bra QM_INT32FLOATALIGN",
                               "QM_INT32FLOATROUND",
                               "    btfss {QM_SV7},6,0",
                               "    bra QM_INT32FLOAT2",
                               "    btfss {QM_SV5HHH},7,0",
                               "    bra QM_INT32FLOAT2",
                               "    incfsz {QM_SV5HH},1,0",
                               "    bra QM_INT32FLOAT2",
                               "    incfsz {QM_SV5H},1,0",
                               "    bra QM_INT32FLOAT2",
                               "    incfsz {QM_SV5},1,0",
                               "    bra QM_INT32FLOAT2",
                               "    bsf {STATUS},0,0",
                               "    rrcf {QM_SV5},1,0",
                               "    rrcf {QM_SV5H},1,0",
                               "    rrcf {QM_SV5HH},1,0",
                               "    incf {QM_SV4},1,0",
                               // The upper three bytes become the mantissa.
                               "QM_INT32FLOAT2",
                               "    movlw 8",
                               "    addwf {QM_SV4},1,0",
                               "    movff {QM_SV5HH},{QM_SV5HHH}",
                               "    movff {QM_SV5H},{QM_SV5HH}",
                               "    movff {QM_SV5},{QM_SV5H}",
                               "    bra QM_INT32FLOAT6",
                               // Below 2^24: lift the highest non-zero byte to the top.
                               "QM_INT32FLOAT3",
                               "    tstfsz {QM_SV5H},0",
                               "    bra QM_INT32FLOAT6",
                               "    movlw 8",
                               "    subwf {QM_SV4},1,0",
                               "    movf {QM_SV5HH},0,0",
                               "    bnz QM_INT32FLOAT4",
                               "    movlw 8",
                               "    subwf {QM_SV4},1,0",
                               "    movf {QM_SV5HHH},0,0",
                               "    bz QM_INT32FLOAT7",
                               "    clrf {QM_SV5HHH},0",
                               "QM_INT32FLOAT4",
                               "    movwf {QM_SV5H},0",
                               "    movff {QM_SV5HHH},{QM_SV5HH}",
                               "    clrf {QM_SV5HHH},0",
                               "    bra QM_INT32FLOAT6",
                               "QM_INT32FLOAT5",
                               "    bcf {STATUS},0,0",
                               "    rlcf {QM_SV5HHH},1,0",
                               "    rlcf {QM_SV5HH},1,0",
                               "    rlcf {QM_SV5H},1,0",
                               "    decf {QM_SV4},1,0",
                               "QM_INT32FLOAT6",
                               "    btfss {QM_SV5H},7,0",
                               "    bra QM_INT32FLOAT5",
                               // The hidden 1 stays as the sign of a negative value.
                               "    movff {QM_SV4},{QM_SV5}",
                               "    btfss {QM_SV4H},7,0",
                               "    bcf {QM_SV5H},7,0",
                               "QM_INT32FLOAT7",
                               "    movf {QM_SV5HHH},0,0",
                               "    return 0",
                           });
}
