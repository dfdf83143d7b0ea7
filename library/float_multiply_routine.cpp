// Float multiplication: QM_SV5 = QM_SV5 * QM_SV6.
//
// The exponents are added first, so that zeros and results out of range
// leave before the loop. The 24-bit mantissas are then multiplied by shift
// and add, without the hardware multiplier: QM_SV3 holds A's mantissa as
// the multiplier and collects the low product bits that fall out of
// QM_SV5. The upper 24 bits are normalised and, with rounding on (QM_SV7
// bit 6), rounded half away from zero on the first bit below them.
// Overflow sets QM_SV7 bit 1, underflow bit 2; exponent 255 is in range.
// An exponent sum of 382 is known to fit only once the product is: it
// stands as exponent 0 with bit 0 of QM_SV4H set, and becomes 255 when the
// product, below 2, moves up a bit.
#include "library/float_routines.h"
#include "library/routine_lines.h"

void WriteFloatMultiply(TextList& out) {
    WriteRoutineLines(out, {
                               "QM_FLOAT_MULTIPLY",
                               // The product's sign; A's top mantissa byte becomes the multiplier's.
                               "    movf {QM_SV5H},0,0",
                               "    movwf {QM_SV3HH},0",
                               "    xorwf {QM_SV6H},0,0",
                               "    andlw 128",
                               "    movwf {QM_SV4H},0",
                               "    movf {QM_SV5},0,0",
                               "    btfss {STATUS},2,0",
                               "    movf {QM_SV6},0,0",
                               "    bz QM_FLOAT_MULTIPLYRES0",
                               // Exponent A + B - 126, for a mantissa product of 2 or more.
                               "    addwf {QM_SV5},1,0",
                               "    movlw 126",
                               "    bnc QM_FLOAT_MULTIPLY1",
                               "    subwf {QM_SV5},1,0",
                               "    bnc QM_FLOAT_MULTIPLY2",
                               // A sum above 382 is out of range whatever the product.
                               "    movf {QM_SV5},1,0",
                               "    bnz QM_FLOAT_MULTIPLYOVERFLOW",
                               "    bsf {QM_SV4H},0,0",
                               "    bra QM_FLOAT_MULTIPLY2",
                               "QM_FLOAT_MULTIPLY1",
                               "    subwf {QM_SV5},1,0",
                               "    bnc QM_FLOAT_MULTIPLYUNDERFLOW",
                               "QM_FLOAT_MULTIPLY2",
                               "    movff {QM_SV5HHH},{QM_SV3}",
                               "    movff {QM_SV5HH},{QM_SV3H}",
                               "    bsf {QM_SV3HH},7,0",
                               "    bsf {QM_SV6H},7,0",
                               "    clrf {QM_SV5HHH},0",
                               "    clrf {QM_SV5HH},0",
                               "    clrf {QM_SV5H},0",
                               "    movlw 24",
                               "    movwf {QM_SV4},0",
                               // One multiplier bit per pass, lowest first.
                               "QM_FLOAT_MULTIPLY3",
                               "    rrcf {QM_SV3HH},1,0",
                               "    rrcf {QM_SV3H},1,0",
                               "    rrcf {QM_SV3},1,0",
                               "    bnc QM_FLOAT_MULTIPLY4",
                               "    movf {QM_SV6HHH},0,0",
                               "    addwf {QM_SV5HHH},1,0",
                               "    movf {QM_SV6HH},0,0",
                               "    addwfc {QM_SV5HH},1,0",
                               "    movf {QM_SV6H},0,0",
                               "    addwfc {QM_SV5H},1,0",
                               "QM_FLOAT_MULTIPLY4",
                               "    rrcf {QM_SV5H},1,0",
                               "    rrcf {QM_SV5HH},1,0",
                               "    rrcf {QM_SV5HHH},1,0",
                               "    decfsz {QM_SV4},1,0",
                               "    bra QM_FLOAT_MULTIPLY3",
                               // A product of 2 or more keeps the exponent, which 256 passes.
                               "    btfss {QM_SV5H},7,0",
                               "    bra QM_FLOAT_MULTIPLY7",
                               "    btfsc {QM_SV4H},0,0",
                               "    bra QM_FLOAT_MULTIPLYOVERFLOW",
                               "    bra QM_FLOAT_MULTIPLY5",
                               // A product below 2 moves up a bit; the carry becomes the rounding bit.
                               "QM_FLOAT_MULTIPLY7",
                               "    rlcf {QM_SV5HHH},1,0",
                               "    rlcf {QM_SV5HH},1,0",
                               "    rlcf {QM_SV5H},1,0",
                               "    movf {QM_SV5},1,0",
                               "    btfss {QM_SV4H},0,0",
                               "    bz QM_FLOAT_MULTIPLYUNDERFLOW",
                               "    decf {QM_SV5},1,0",
                               "    rlcf {QM_SV3HH},0,0",
                               "QM_FLOAT_MULTIPLY5",
                               "    btfss {QM_SV7},6,0",
                               "    bra QM_FLOAT_MULTIPLY6",
                               "    bnc QM_FLOAT_MULTIPLY6",
                               "    incfsz {QM_SV5HHH},1,0",
                               "    bra QM_FLOAT_MULTIPLY6",
                               "    incfsz {QM_SV5HH},1,0",
                               "    bra QM_FLOAT_MULTIPLY6",
                               "    incfsz {QM_SV5H},1,0",
                               "    bra QM_FLOAT_MULTIPLY6",
                               "    bsf {STATUS},0,0",
                               "    rrcf {QM_SV5H},1,0",
                               "    rrcf {QM_SV5HH},1,0",
                               "    rrcf {QM_SV5HHH},1,0",
                               "    incfsz {QM_SV5},1,0",
                               "    bra QM_FLOAT_MULTIPLYSET_SIGN",
                               "    bra QM_FLOAT_MULTIPLYOVERFLOW",
                               // A rounded product with exponent 0 is below the range.
                               "QM_FLOAT_MULTIPLY6",
                               "    movf {QM_SV5},1,0",
                               "    bnz QM_FLOAT_MULTIPLYSET_SIGN",
                               "QM_FLOAT_MULTIPLYUNDERFLOW",
                               "    bsf {QM_SV7},2,0",
                               "QM_FLOAT_MULTIPLYRES0",
                               "    clrf {QM_SV5},0",
                               "    bra QM_FLOAT_MULTIPLYMANTISSA",
                               "QM_FLOAT_MULTIPLYOVERFLOW",
                               "    bsf {QM_SV7},1,0",
                               "    setf {QM_SV5},0",
                               "QM_FLOAT_MULTIPLYMANTISSA",
                               "    clrf {QM_SV5HHH},0",
                               "    clrf {QM_SV5HH},0",
                               "    movlw 128",
                               "    movwf {QM_SV5H},0",
                               // The hidden bit stays as the sign of a negative result.
                               "QM_FLOAT_MULTIPLYSET_SIGN",
                               "    btfss {QM_SV4H},7,0",
                               "    bcf {QM_SV5H},7,0",
                               "    movf {QM_SV5HHH},0,0",
                               "    return 0",
                           });
}
