// The exact lines of the float routines: with register names, with
// register addresses, and the routines that the others' text defines.
// The comparisons and the 32-bit conversion to float carry their mended
// text: zeros compare equal whatever their sign and mantissa bits, and
// large integers are normalised over all 32 bits before they are rounded.
// So do the conversion to an integer, which saturates by the sign, and the
// subtraction, product and quotient, which report a result that leaves the
// range at the bottom as an underflow; the product and quotient overflow
// only past exponent 255.
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "library/routine_catalogue.h"
#include "support/library_fixture.h"
#include "support/listed_addresses.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace float_routine_text_test {

namespace {

// Pairs one catalogue routine with its complete expected text. LinesWithNames compares the two
// line by line, so a moved label or an added instruction fails as surely as a changed operand.
struct RoutineText {
    // Selects the body that Written runs, and names the routine in the failure message.
    Routine routine;
    // The text with register names: labels at the margin, instructions indented by four blanks,
    // operands separated by commas alone. The raw string opens directly with the label, because a
    // line break after the bracket would make Split return an empty first line and the comparison
    // would fail. A single line break before the closing bracket would make no difference, since
    // getline yields no further line for it.
    const char* lines;
};

// QM_FLOAT_SUBTRACTION only flips the sign bit of QM_SV6H and holds no return, so execution runs
// on into whatever follows, which has to be the addition. In the same way QM_U8_FLOAT runs on into
// QM_U16_FLOAT, and that into QM_INT32_FLOAT. QM_S8_FLOAT and QM_S16_FLOAT end in a branch to
// QM_INT32_FLOAT instead, so they need it within branch range, not directly behind them.
// QM_FLOAT_NOTEQUAL_COMP and the two LESS routines have no entry here: RoutinesMadeFromOthers
// derives their text from the EQUAL and GREAT routines.
const RoutineText kTexts[] = {
    {QM_FLOAT_EQUAL_COMP, R"(QM_FLOAT_EQUAL_COMP
    movf QM_SV5,0,0
    cpfseq QM_SV6,0
    retlw 0
    bz QM_FLOAT_EQUAL_COMPZ
    movf QM_SV5H,0,0
    cpfseq QM_SV6H,0
    retlw 0
    movf QM_SV5HH,0,0
    cpfseq QM_SV6HH,0
    retlw 0
    movf QM_SV5HHH,0,0
    cpfseq QM_SV6HHH,0
    retlw 0
QM_FLOAT_EQUAL_COMPZ
    retlw 1)"},
    {QM_FLOAT_GREAT_E_COMP, R"(QM_FLOAT_GREAT_E_COMP
    movf QM_SV6,0,0
    iorwf QM_SV5,0,0
    bz QM_FLOAT_GREAT_E_COMPZ
    movf QM_SV6H,0,0
    xorwf QM_SV5H,0,0
    btfsc WREG,7,0
    bra QM_FLOAT_GREAT_E_COMPO
    btfsc QM_SV6H,7,0
    bra QM_FLOAT_GREAT_E_COMPN
QM_FLOAT_GREAT_E_COMPP
    movf QM_SV6,0,0
    subwf QM_SV5,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV6H,0,0
    subwf QM_SV5H,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV6HH,0,0
    subwf QM_SV5HH,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV6HHH,0,0
    subwf QM_SV5HHH,0,0
    btfss STATUS,0,0
    retlw 0
    retlw 1
QM_FLOAT_GREAT_E_COMPN
    movf QM_SV5,0,0
    subwf QM_SV6,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV5H,0,0
    subwf QM_SV6H,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV5HH,0,0
    subwf QM_SV6HH,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV5HHH,0,0
    subwf QM_SV6HHH,0,0
    btfss STATUS,0,0
    retlw 0
    retlw 1
QM_FLOAT_GREAT_E_COMPO
    btfss QM_SV5H,7,0
    retlw 1
    retlw 0
QM_FLOAT_GREAT_E_COMPZ
    retlw 1)"},
    {QM_FLOAT_GREAT_COMP, R"(QM_FLOAT_GREAT_COMP
    movf QM_SV6,0,0
    iorwf QM_SV5,0,0
    bz QM_FLOAT_GREAT_COMPZ
    movf QM_SV6H,0,0
    xorwf QM_SV5H,0,0
    btfsc WREG,7,0
    bra QM_FLOAT_GREAT_COMPO
    btfsc QM_SV6H,7,0
    bra QM_FLOAT_GREAT_COMPN
QM_FLOAT_GREAT_COMPP
    movf QM_SV6,0,0
    subwf QM_SV5,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV6H,0,0
    subwf QM_SV5H,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV6HH,0,0
    subwf QM_SV5HH,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV6HHH,0,0
    subwf QM_SV5HHH,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    retlw 0
QM_FLOAT_GREAT_COMPN
    movf QM_SV5,0,0
    subwf QM_SV6,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV5H,0,0
    subwf QM_SV6H,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV5HH,0,0
    subwf QM_SV6HH,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    movf QM_SV5HHH,0,0
    subwf QM_SV6HHH,0,0
    btfss STATUS,0,0
    retlw 0
    btfss STATUS,2,0
    retlw 1
    retlw 0
QM_FLOAT_GREAT_COMPO
    btfss QM_SV5H,7,0
    retlw 1
    retlw 0
QM_FLOAT_GREAT_COMPZ
    retlw 0)"},
    {QM_FLOAT_SUBTRACTION, R"(QM_FLOAT_SUBTRACTION
    movlw 128
    xorwf QM_SV6H,1,0)"},
    {QM_FLOAT_ADDITION, R"(QM_FLOAT_ADDITION
    movf QM_SV6,0,0
    subwf QM_SV5,0,0
    movwf QM_SV0H,0
    bc QM_FLOAT_ADDITION1
    negf QM_SV0H,0
    movff QM_SV5,QM_SV4
    movff QM_SV6,QM_SV5
    movff QM_SV4,QM_SV6
    movff QM_SV5H,QM_SV4
    movff QM_SV6H,QM_SV5H
    movff QM_SV4,QM_SV6H
    movff QM_SV5HH,QM_SV4
    movff QM_SV6HH,QM_SV5HH
    movff QM_SV4,QM_SV6HH
    movff QM_SV5HHH,QM_SV4
    movff QM_SV6HHH,QM_SV5HHH
    movff QM_SV4,QM_SV6HHH
QM_FLOAT_ADDITION1
    movlw 26
    cpfslt QM_SV0H,0
    bra QM_FLOAT_ADDITION_EXIT
    movf QM_SV6,1,0
    bz QM_FLOAT_ADDITION_EXIT
    clrf QM_SV0,0
    movf QM_SV5H,0,0
    movwf QM_SV4,0
    xorwf QM_SV6H,0,0
    movwf QM_SV4H,0
    bsf QM_SV5H,7,0
    bsf QM_SV6H,7,0
QM_FLOAT_ADDITION2
    movlw 8
    subwf QM_SV0H,1,0
    bnc QM_FLOAT_ADDITION3
    movff QM_SV6HHH,QM_SV0
    movff QM_SV6HH,QM_SV6HHH
    movff QM_SV6H,QM_SV6HH
    clrf QM_SV6H,0
    bra QM_FLOAT_ADDITION2
QM_FLOAT_ADDITION3
    addwf QM_SV0H,1,0
    bz QM_FLOAT_ADDITION5
QM_FLOAT_ADDITION4
    bcf STATUS,0,0
    rrcf QM_SV6H,1,0
    rrcf QM_SV6HH,1,0
    rrcf QM_SV6HHH,1,0
    rrcf QM_SV0,1,0
    decfsz QM_SV0H,1,0
    bra QM_FLOAT_ADDITION4
QM_FLOAT_ADDITION5
    btfss QM_SV4H,7,0
    bra QM_FLOAT_ADDITION11
    movf QM_SV6HHH,0,0
    subwf QM_SV5HHH,1,0
    movf QM_SV6HH,0,0
    subwfb QM_SV5HH,1,0
    movf QM_SV6H,0,0
    subwfb QM_SV5H,1,0
    bc QM_FLOAT_ADDITION6
    bsf STATUS,0,0
    movlw 0
    subfwb QM_SV5HHH,1,0
    subfwb QM_SV5HH,1,0
    subfwb QM_SV5H,1,0
    movlw 128
    xorwf QM_SV4,1,0
QM_FLOAT_ADDITION6
    negf QM_SV0,0
    bz QM_FLOAT_ADDITION7
    decf QM_SV5HHH,1,0
    movlw 0
    subwfb QM_SV5HH,1,0
    subwfb QM_SV5H,1,0
QM_FLOAT_ADDITION7
    movf QM_SV5H,0,0
    iorwf QM_SV5HH,0,0
    iorwf QM_SV5HHH,0,0
    iorwf QM_SV0,0,0
    bz QM_FLOAT_ADDITIONRES0
QM_FLOAT_ADDITION8
    tstfsz QM_SV5H,0
    bra QM_FLOAT_ADDITION9
    movff QM_SV5HH,QM_SV5H
    movff QM_SV5HHH,QM_SV5HH
    movff QM_SV0,QM_SV5HHH
    clrf QM_SV0,0
    movlw 8
    subwf QM_SV5,1,0
    bz QM_FLOAT_ADDITIONUNDERFLOW
    bc QM_FLOAT_ADDITION8
    bra QM_FLOAT_ADDITIONUNDERFLOW
QM_FLOAT_ADDITION9
    btfsc QM_SV5H,7,0
    bra QM_FLOAT_ADDITION10
    bcf STATUS,0,0
    rlcf QM_SV0,1,0
    rlcf QM_SV5HHH,1,0
    rlcf QM_SV5HH,1,0
    rlcf QM_SV5H,1,0
    decfsz QM_SV5,1,0
    bra QM_FLOAT_ADDITION9
    bra QM_FLOAT_ADDITIONUNDERFLOW
QM_FLOAT_ADDITION10
    btfss QM_SV7,6,0
    bra QM_FLOAT_ADDITIONSET_SIGN
    btfss QM_SV0,7,0
    bra QM_FLOAT_ADDITIONSET_SIGN
    clrf QM_SV0,0
    bra QM_FLOAT_ADDITIONINCREMENT
QM_FLOAT_ADDITION11
    movf QM_SV6HHH,0,0
    addwf QM_SV5HHH,1,0
    movf QM_SV6HH,0,0
    addwfc QM_SV5HH,1,0
    movf QM_SV6H,0,0
    addwfc QM_SV5H,1,0
    bnc QM_FLOAT_ADDITION13
QM_FLOAT_ADDITIONADJUST_RIGHT
    rrcf QM_SV5H,1,0
    rrcf QM_SV5HH,1,0
    rrcf QM_SV5HHH,1,0
    rrcf QM_SV0,1,0
    infsnz QM_SV5,1,0
    bra QM_FLOAT_ADDITIONOVERFLOW
QM_FLOAT_ADDITION13
    btfss QM_SV7,6,0
    bra QM_FLOAT_ADDITIONSET_SIGN
    btfss QM_SV0,7,0
    bra QM_FLOAT_ADDITIONSET_SIGN
QM_FLOAT_ADDITIONINCREMENT
    incfsz QM_SV5HHH,1,0
    bra QM_FLOAT_ADDITIONSET_SIGN
    incfsz QM_SV5HH,1,0
    bra QM_FLOAT_ADDITIONSET_SIGN
    incfsz QM_SV5H,1,0
    bra QM_FLOAT_ADDITIONSET_SIGN
    bsf STATUS,0,0
    bcf QM_SV5HHH,0,0
    bra QM_FLOAT_ADDITIONADJUST_RIGHT
QM_FLOAT_ADDITIONUNDERFLOW
    bsf QM_SV7,2,0
QM_FLOAT_ADDITIONRES0
    clrf QM_SV5,0
    bra QM_FLOAT_ADDITIONMANTISSA
QM_FLOAT_ADDITIONOVERFLOW
    bsf QM_SV7,1,0
    setf QM_SV5,0
QM_FLOAT_ADDITIONMANTISSA
    clrf QM_SV5HHH,0
    clrf QM_SV5HH,0
    movlw 128
    movwf QM_SV5H,0
QM_FLOAT_ADDITIONSET_SIGN
    btfss QM_SV4,7,0
    bcf QM_SV5H,7,0
QM_FLOAT_ADDITION_EXIT
    movf QM_SV5HHH,0,0
    return 0)"},
    {QM_FLOAT_DIVIDE, R"(QM_FLOAT_DIVIDE
    movf QM_SV5H,0,0
    movwf QM_SV3HH,0
    xorwf QM_SV6H,0,0
    andlw 128
    movwf QM_SV4H,0
    movf QM_SV6,0,0
    bz QM_FLOAT_DIVIDEDIV0
    movf QM_SV5,1,0
    bz QM_FLOAT_DIVIDERES0
    subwf QM_SV5,1,0
    movlw 127
    bc QM_FLOAT_DIVIDE1
    addwf QM_SV5,1,0
    bc QM_FLOAT_DIVIDE2
    bra QM_FLOAT_DIVIDEUNDERFLOW
QM_FLOAT_DIVIDE1
    addwf QM_SV5,1,0
    bnc QM_FLOAT_DIVIDE2
    movf QM_SV5,1,0
    bnz QM_FLOAT_DIVIDEOVERFLOW1
    bsf QM_SV4H,0,0
QM_FLOAT_DIVIDE2
    movff QM_SV5HHH,QM_SV3
    movff QM_SV5HH,QM_SV3H
    bsf QM_SV3HH,7,0
    bsf QM_SV6H,7,0
    movlw 24
    movwf QM_SV4,0
    clrf QM_SV5HHH,0
    clrf QM_SV5HH,0
    clrf QM_SV5H,0
    bra QM_FLOAT_DIVIDE_START
QM_FLOAT_DIVIDETEST_ZERO_L
    movf QM_SV6HHH,0,0
    subwf QM_SV3,0,0
    movf QM_SV6HH,0,0
    subwfb QM_SV3H,0,0
    bnc QM_FLOAT_DIVIDESHIFT_IN_C
    movwf QM_SV3H,0
    clrf QM_SV3HH,0
    movf QM_SV6HHH,0,0
    subwf QM_SV3,1,0
    bra QM_FLOAT_DIVIDESET_AND_SHIFT_IN_C
QM_FLOAT_DIVIDELOOP
    bc QM_FLOAT_DIVIDE6
QM_FLOAT_DIVIDE_START
    movf QM_SV6H,0,0
    subwf QM_SV3HH,0,0
    bz QM_FLOAT_DIVIDETEST_ZERO_L
    bnc QM_FLOAT_DIVIDESHIFT_IN_C
QM_FLOAT_DIVIDE6
    movf QM_SV6HHH,0,0
    subwf QM_SV3,1,0
    movf QM_SV6HH,0,0
    subwfb QM_SV3H,1,0
    movf QM_SV6H,0,0
    subwfb QM_SV3HH,1,0
QM_FLOAT_DIVIDESET_AND_SHIFT_IN_C
    bsf STATUS,0,0
QM_FLOAT_DIVIDESHIFT_IN_C
    rlcf QM_SV5HHH,1,0
    rlcf QM_SV5HH,1,0
    rlcf QM_SV5H,1,0
    rlcf QM_SV3,1,0
    rlcf QM_SV3H,1,0
    rlcf QM_SV3HH,1,0
    decfsz QM_SV4,1,0
    bra QM_FLOAT_DIVIDELOOP
    btfsc QM_SV5H,7,0
    bra QM_FLOAT_DIVIDE9
    movf QM_SV5,1,0
    btfss QM_SV4H,0,0
    bz QM_FLOAT_DIVIDEUNDERFLOW
    rrcf QM_SV4H,1,0
    decf QM_SV5,1,0
    incf QM_SV4,1,0
    rlcf QM_SV4H,1,0
    bra QM_FLOAT_DIVIDELOOP
QM_FLOAT_DIVIDE9
    btfsc QM_SV4H,0,0
    bra QM_FLOAT_DIVIDEOVERFLOW1
    btfss QM_SV7,6,0
    bra QM_FLOAT_DIVIDE11
    bc QM_FLOAT_DIVIDE10
    movf QM_SV6HHH,0,0
    subwf QM_SV3,1,0
    movf QM_SV6HH,0,0
    subwfb QM_SV3H,1,0
    movf QM_SV6H,0,0
    subwfb QM_SV3HH,1,0
    bnc QM_FLOAT_DIVIDE11
QM_FLOAT_DIVIDE10
    incfsz QM_SV5HHH,1,0
    bra QM_FLOAT_DIVIDE11
    incfsz QM_SV5HH,1,0
    bra QM_FLOAT_DIVIDE11
    incfsz QM_SV5H,1,0
    bra QM_FLOAT_DIVIDE11
    rrcf QM_SV5H,1,0
    rrcf QM_SV5HH,1,0
    rrcf QM_SV5HHH,1,0
    incfsz QM_SV5,1,0
    bra QM_FLOAT_DIVIDESET_SIGN
    bra QM_FLOAT_DIVIDEOVERFLOW1
QM_FLOAT_DIVIDEDIV0
    bsf QM_SV7,3,0
    bra QM_FLOAT_DIVIDESATURATE
QM_FLOAT_DIVIDE11
    movf QM_SV5,1,0
    bnz QM_FLOAT_DIVIDESET_SIGN
QM_FLOAT_DIVIDEUNDERFLOW
    bsf QM_SV7,2,0
QM_FLOAT_DIVIDERES0
    clrf QM_SV5,0
    bra QM_FLOAT_DIVIDEMANTISSA
QM_FLOAT_DIVIDEOVERFLOW1
    bsf QM_SV7,1,0
QM_FLOAT_DIVIDESATURATE
    setf QM_SV5,0
QM_FLOAT_DIVIDEMANTISSA
    clrf QM_SV5HHH,0
    clrf QM_SV5HH,0
    movlw 128
    movwf QM_SV5H,0
QM_FLOAT_DIVIDESET_SIGN
    btfss QM_SV4H,7,0
    bcf QM_SV5H,7,0
    movf QM_SV5HHH,0,0
    return 0)"},
    {QM_FLOAT_MULTIPLY, R"(QM_FLOAT_MULTIPLY
    movf QM_SV5H,0,0
    movwf QM_SV3HH,0
    xorwf QM_SV6H,0,0
    andlw 128
    movwf QM_SV4H,0
    movf QM_SV5,0,0
    btfss STATUS,2,0
    movf QM_SV6,0,0
    bz QM_FLOAT_MULTIPLYRES0
    addwf QM_SV5,1,0
    movlw 126
    bnc QM_FLOAT_MULTIPLY1
    subwf QM_SV5,1,0
    bnc QM_FLOAT_MULTIPLY2
    movf QM_SV5,1,0
    bnz QM_FLOAT_MULTIPLYOVERFLOW
    bsf QM_SV4H,0,0
    bra QM_FLOAT_MULTIPLY2
QM_FLOAT_MULTIPLY1
    subwf QM_SV5,1,0
    bnc QM_FLOAT_MULTIPLYUNDERFLOW
QM_FLOAT_MULTIPLY2
    movff QM_SV5HHH,QM_SV3
    movff QM_SV5HH,QM_SV3H
    bsf QM_SV3HH,7,0
    bsf QM_SV6H,7,0
    clrf QM_SV5HHH,0
    clrf QM_SV5HH,0
    clrf QM_SV5H,0
    movlw 24
    movwf QM_SV4,0
QM_FLOAT_MULTIPLY3
    rrcf QM_SV3HH,1,0
    rrcf QM_SV3H,1,0
    rrcf QM_SV3,1,0
    bnc QM_FLOAT_MULTIPLY4
    movf QM_SV6HHH,0,0
    addwf QM_SV5HHH,1,0
    movf QM_SV6HH,0,0
    addwfc QM_SV5HH,1,0
    movf QM_SV6H,0,0
    addwfc QM_SV5H,1,0
QM_FLOAT_MULTIPLY4
    rrcf QM_SV5H,1,0
    rrcf QM_SV5HH,1,0
    rrcf QM_SV5HHH,1,0
    decfsz QM_SV4,1,0
    bra QM_FLOAT_MULTIPLY3
    btfss QM_SV5H,7,0
    bra QM_FLOAT_MULTIPLY7
    btfsc QM_SV4H,0,0
    bra QM_FLOAT_MULTIPLYOVERFLOW
    bra QM_FLOAT_MULTIPLY5
QM_FLOAT_MULTIPLY7
    rlcf QM_SV5HHH,1,0
    rlcf QM_SV5HH,1,0
    rlcf QM_SV5H,1,0
    movf QM_SV5,1,0
    btfss QM_SV4H,0,0
    bz QM_FLOAT_MULTIPLYUNDERFLOW
    decf QM_SV5,1,0
    rlcf QM_SV3HH,0,0
QM_FLOAT_MULTIPLY5
    btfss QM_SV7,6,0
    bra QM_FLOAT_MULTIPLY6
    bnc QM_FLOAT_MULTIPLY6
    incfsz QM_SV5HHH,1,0
    bra QM_FLOAT_MULTIPLY6
    incfsz QM_SV5HH,1,0
    bra QM_FLOAT_MULTIPLY6
    incfsz QM_SV5H,1,0
    bra QM_FLOAT_MULTIPLY6
    bsf STATUS,0,0
    rrcf QM_SV5H,1,0
    rrcf QM_SV5HH,1,0
    rrcf QM_SV5HHH,1,0
    incfsz QM_SV5,1,0
    bra QM_FLOAT_MULTIPLYSET_SIGN
    bra QM_FLOAT_MULTIPLYOVERFLOW
QM_FLOAT_MULTIPLY6
    movf QM_SV5,1,0
    bnz QM_FLOAT_MULTIPLYSET_SIGN
QM_FLOAT_MULTIPLYUNDERFLOW
    bsf QM_SV7,2,0
QM_FLOAT_MULTIPLYRES0
    clrf QM_SV5,0
    bra QM_FLOAT_MULTIPLYMANTISSA
QM_FLOAT_MULTIPLYOVERFLOW
    bsf QM_SV7,1,0
    setf QM_SV5,0
QM_FLOAT_MULTIPLYMANTISSA
    clrf QM_SV5HHH,0
    clrf QM_SV5HH,0
    movlw 128
    movwf QM_SV5H,0
QM_FLOAT_MULTIPLYSET_SIGN
    btfss QM_SV4H,7,0
    bcf QM_SV5H,7,0
    movf QM_SV5HHH,0,0
    return 0)"},
    {QM_FLOAT_SIGN_32, R"(QM_FLOAT_SIGN_32
    movff QM_SV5H,QM_SV4H
    movlw 127
    subwf QM_SV5,0,0
    movwf QM_SV4,0
    bnc QM_FLOAT_SIGN_32RES0
    bsf QM_SV5H,7,0
    clrf QM_SV5,0
    clrf QM_SV3,0
    sublw 23
    movwf QM_SV4,0
    bc QM_FLOAT_SIGN_32_1
    movlw 8
    addwf QM_SV4,1,0
    bnc QM_FLOAT_SIGN_32OVF
    movff QM_SV5H,QM_SV5
    movff QM_SV5HH,QM_SV5H
    movff QM_SV5HHH,QM_SV5HH
    clrf QM_SV5HHH,0
    bra QM_FLOAT_SIGN_32_3
QM_FLOAT_SIGN_32_1
    movlw 8
    subwf QM_SV4,1,0
    bnc QM_FLOAT_SIGN_32_2
    movff QM_SV5HHH,QM_SV3
    movff QM_SV5HH,QM_SV5HHH
    movff QM_SV5H,QM_SV5HH
    clrf QM_SV5H,0
    bra QM_FLOAT_SIGN_32_1
QM_FLOAT_SIGN_32_2
    addwf QM_SV4,1,0
QM_FLOAT_SIGN_32_3
    movf QM_SV4,1,0
    bz QM_FLOAT_SIGN_32_5
QM_FLOAT_SIGN_32_4
    bcf STATUS,0,0
    rrcf QM_SV5,1,0
    rrcf QM_SV5H,1,0
    rrcf QM_SV5HH,1,0
    rrcf QM_SV5HHH,1,0
    rrcf QM_SV3,1,0
    decfsz QM_SV4,1,0
    bra QM_FLOAT_SIGN_32_4
QM_FLOAT_SIGN_32_5
    btfss QM_SV4H,7,0
    bra QM_FLOAT_SIGN_32_6
    bsf STATUS,0,0
    movlw 0
    subfwb QM_SV5HHH,1,0
    subfwb QM_SV5HH,1,0
    subfwb QM_SV5H,1,0
    subfwb QM_SV5,1,0
QM_FLOAT_SIGN_32_6
    movf QM_SV5,0,0
    xorwf QM_SV4H,0,0
    btfsc WREG,7,0
    bra QM_FLOAT_SIGN_32OVF
    bra QM_FLOAT_SIGN_32_EXIT
QM_FLOAT_SIGN_32RES0
    clrf QM_SV5,0
    movlw 0
    bra QM_FLOAT_SIGN_32_ASW
QM_FLOAT_SIGN_32OVF
    bsf QM_SV7,1,0
    movlw 127
    btfsc QM_SV4H,7,0
    movlw 128
    movwf QM_SV5,0
    addlw 128
QM_FLOAT_SIGN_32_ASW
    movwf QM_SV5H,0
    movwf QM_SV5HH,0
    movwf QM_SV5HHH,0
QM_FLOAT_SIGN_32_EXIT
    movf QM_SV5HHH,0,0
    return 0)"},
    {QM_S8_FLOAT, R"(QM_S8_FLOAT
    movwf QM_SV5,0
    movlw 0
    btfsc QM_SV5,7,0
    movlw 255
    movwf QM_SV5H,0
    movwf QM_SV5HH,0
    movwf QM_SV5HHH,0
    bra QM_INT32_FLOAT)"},
    {QM_S16_FLOAT, R"(QM_S16_FLOAT
    movlw 0
    btfsc QM_SV5H,7,0
    movlw 255
    movwf QM_SV5HH,0
    movwf QM_SV5HHH,0
    bra QM_INT32_FLOAT)"},
    {QM_U8_FLOAT, R"(QM_U8_FLOAT
    movwf QM_SV5,0
    clrf QM_SV5H,0)"},
    {QM_U16_FLOAT, R"(QM_U16_FLOAT
    clrf QM_SV5HH,0
    clrf QM_SV5HHH,0)"},
    {QM_INT32_FLOAT, R"(QM_INT32_FLOAT
    movff QM_SV5,QM_SV0
    movff QM_SV5HHH,QM_SV5
    movff QM_SV0,QM_SV5HHH
    movff QM_SV5HH,QM_SV0
    movff QM_SV5H,QM_SV5HH
    movff QM_SV0,QM_SV5H
QM_INT32_FLOAT_INTERNAL
    movlw 150
    movwf QM_SV4,0
    clrf QM_SV4H,0
    btfss QM_SV5,7,0
    bra QM_INT32FLOAT1
    bsf STATUS,0,0
    movlw 0
    subfwb QM_SV5HHH,1,0
    subfwb QM_SV5HH,1,0
    subfwb QM_SV5H,1,0
    subfwb QM_SV5,1,0
    bsf QM_SV4H,7,0
QM_INT32FLOAT1
    movf QM_SV5,1,0
    bz QM_INT32FLOAT3
QM_INT32FLOATALIGN
    btfsc QM_SV5,7,0
    bra QM_INT32FLOATROUND
    bcf STATUS,0,0
    rlcf QM_SV5HHH,1,0
    rlcf QM_SV5HH,1,0
    rlcf QM_SV5H,1,0
    rlcf QM_SV5,1,0
    decf QM_SV4,1,0
    bra QM_INT32FLOATALIGN
QM_INT32FLOATROUND
    btfss QM_SV7,6,0
    bra QM_INT32FLOAT2
    btfss QM_SV5HHH,7,0
    bra QM_INT32FLOAT2
    incfsz QM_SV5HH,1,0
    bra QM_INT32FLOAT2
    incfsz QM_SV5H,1,0
    bra QM_INT32FLOAT2
    incfsz QM_SV5,1,0
    bra QM_INT32FLOAT2
    bsf STATUS,0,0
    rrcf QM_SV5,1,0
    rrcf QM_SV5H,1,0
    rrcf QM_SV5HH,1,0
    incf QM_SV4,1,0
QM_INT32FLOAT2
    movlw 8
    addwf QM_SV4,1,0
    movff QM_SV5HH,QM_SV5HHH
    movff QM_SV5H,QM_SV5HH
    movff QM_SV5,QM_SV5H
    bra QM_INT32FLOAT6
QM_INT32FLOAT3
    tstfsz QM_SV5H,0
    bra QM_INT32FLOAT6
    movlw 8
    subwf QM_SV4,1,0
    movf QM_SV5HH,0,0
    bnz QM_INT32FLOAT4
    movlw 8
    subwf QM_SV4,1,0
    movf QM_SV5HHH,0,0
    bz QM_INT32FLOAT7
    clrf QM_SV5HHH,0
QM_INT32FLOAT4
    movwf QM_SV5H,0
    movff QM_SV5HHH,QM_SV5HH
    clrf QM_SV5HHH,0
    bra QM_INT32FLOAT6
QM_INT32FLOAT5
    bcf STATUS,0,0
    rlcf QM_SV5HHH,1,0
    rlcf QM_SV5HH,1,0
    rlcf QM_SV5H,1,0
    decf QM_SV4,1,0
QM_INT32FLOAT6
    btfss QM_SV5H,7,0
    bra QM_INT32FLOAT5
    movff QM_SV4,QM_SV5
    btfss QM_SV4H,7,0
    bcf QM_SV5H,7,0
QM_INT32FLOAT7
    movf QM_SV5HHH,0,0
    return 0)"},
};

// Turns a table text into the list form that Written returns, so the two can be compared with one
// EXPECT_EQ. An empty text gives an empty list, and a blank line inside a text stays as an empty
// entry. The pointer must not be null.
TextList Split(const char* text) {
    TextList lines;
    std::istringstream in(text);
    // getline drops the line break itself, so the entries hold bare lines. The last line counts
    // even though no line break ends it.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The work variables start here, out of the way of the registers' low bytes.
constexpr uint32_t kWorkVariablesAt = 0x60;

// Collects the lines the catalogue writes for one routine, starting from a fresh compiler state on
// each call. With showLibVar 1 the registers appear by name, with 0 as decimal addresses. The list
// is returned by value, so a caller can keep it while a later call sets up the state again.
TextList Written(Routine routine, int showLibVar) {
    // The tests call this many times in one process, and the compiler state is shared between the
    // calls. The reset comes first, so that the registers, variables and setting below are put
    // into the fresh state.
    ResetCompilerState();
    // The routine texts use STATUS and WREG besides the work variables, so both kinds of name have
    // to be known before a body is written.
    AddRegisters(kClassicRegisters);
    // WithAddresses passes the same base to ListedAddress. If the two differed, each expected work
    // variable address would be off by the difference.
    DeclareSystemVariablesFrom(kWorkVariablesAt);
    // Has to be set before the body runs, because the choice between names and addresses shows in
    // the lines as they are written.
    Config.ShowLibVar = static_cast<uint8_t>(showLibVar);
    TextList out;
    // CatalogueBody returns a callable, and the second pair of brackets runs it with `out` as the
    // list that receives the lines.
    CatalogueBody(routine)(out);
    return out;
}

// Replaces each occurrence of `from` in a copy of the line. Matching is on plain text, not on
// whole names, so exchanging QM_SV5 also changes QM_SV5H, QM_SV5HH and QM_SV5HHH and keeps their
// endings. `from` must not be empty: an empty string is found at any position, and the loop would
// not end.
std::string Exchanged(std::string line, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, which matters when `to` contains `from`. In
    // QM_FLOAT_EQUAL_COMP, EQUAL is found at 9 and becomes NOTEQUAL, and the search goes on at 17,
    // at "_COMP". Resuming at 9 would find the EQUAL inside NOTEQUAL at 12 and go round for ever.
    for (size_t at = 0; (at = line.find(from, at)) != std::string::npos; at += to.size()) line.replace(at, from.size(), to);
    return line;
}

// The line with every register operand written as its address.
std::string WithAddresses(const std::string& line) {
    // rfind with position 0 can match only at the start of the line, so this is a test for the
    // four-blank indentation.
    if (line.rfind("    ", 0) != 0) return line;  // a label
    // The search starts behind the indentation, so it finds the blank that ends the mnemonic. In "
    // movf QM_SV6,0,0" that is position 8.
    const size_t blank = line.find(' ', 4);
    // An instruction without operands, such as nop, has nothing to translate.
    if (blank == std::string::npos) return line;
    // Keeps the indentation, the mnemonic and the blank after it, here "    movf ", and the
    // operands are added behind that.
    std::string result = line.substr(0, blank + 1);
    std::istringstream operands(line.substr(blank + 1));
    // Empty before the first operand and a comma from then on, so the rebuilt list has no comma at
    // either end.
    const char* separator = "";
    // Splits at commas only and trims nothing, so a blank after a comma would become part of the
    // operand and spoil the lookup of its name.
    for (std::string operand; std::getline(operands, operand, ',');) {
        // Holds no value for an operand that is not a register, such as a literal, a branch target
        // or a destination digit.
        const std::optional<uint32_t> address = ListedAddress(operand, kWorkVariablesAt);
        // The condition asks whether an address was found, not whether it differs from zero, so a
        // register at address 0 would be written as 0 too. "QM_SV6,0,0" becomes "116,0,0": the
        // name is looked up, and the two digits pass through as they are.
        result += separator + (address ? std::to_string(*address) : operand);
        separator = ",";
    }
    return result;
}

}  // namespace

// Checks each table entry twice: the written lines against the expected text, and the mnemonics
// against a fixed list. The second check reads the written lines, so a misspelt mnemonic fails
// even if the same slip was copied into the table.
TEST(FloatRoutineText, LinesWithNames) {
    // The mnemonics that routine lines may use.
    const std::set<std::string> mnemonics = {
        "addlw", "addwf",  "addwfc", "andlw",  "andwf",  "bc",     "bcf",    "bnc",   "bnz",    "bra",
        "bsf",   "btfsc",  "btfss",  "bz",     "clrf",   "clrwdt", "comf",   "cpfseq", "cpfslt", "decf",
        "decfsz", "incf",  "incfsz", "infsnz", "iorwf",  "movf",   "movff",  "movffl", "movlw",  "movwf",
        "mulwf", "negf",   "nop",    "rcall",  "retlw",  "return", "rlcf",   "rrcf",   "setf",   "subfwb",
        "sublw", "subwf",  "subwfb", "tstfsz", "xorwf"};
    for (const RoutineText& t : kTexts) {
        // The table holds names, so the routine is written with names as well.
        const TextList written = Written(t.routine, 1);
        // Compares the number and order of the lines too. EXPECT lets the loop go on after a
        // mismatch, so one run reports all the routines that differ.
        EXPECT_EQ(written, Split(t.lines)) << RoutineName(t.routine);
        for (const std::string& line : written) {
            // Cutting a label at position 4 would give a fragment such as "LOAT_EQUAL_COMPZ" and a
            // false failure.
            if (line.rfind("    ", 0) != 0) continue;  // a label
            // The mnemonic runs from position 4 up to the next blank: in "    movf QM_SV5,0,0" the
            // blank is at 8, which gives four characters. Without a blank the length comes out
            // huge, and substr stops at the end of the line, so an instruction with no operands is
            // still read whole.
            EXPECT_EQ(mnemonics.count(line.substr(4, line.find(' ', 4) - 4)), 1u) << line;
        }
    }
}

// The not-equal routine is the equal one with the answers exchanged; the
// LESS routines are the GREAT ones with QM_SV5 and QM_SV6 exchanged.
TEST(FloatRoutineText, RoutinesMadeFromOthers) {
    // Starts from what the catalogue writes for the equal routine, not from kTexts. A change to
    // that routine therefore has to show in its counterpart as well, or this test fails.
    TextList notEqual;
    for (const std::string& line : Written(QM_FLOAT_EQUAL_COMP, 1)) {
        // Renames the routine and its inner label together, so that "bz QM_FLOAT_EQUAL_COMPZ" is
        // expected to branch to QM_FLOAT_NOTEQUAL_COMPZ.
        const std::string l = Exchanged(line, "EQUAL", "NOTEQUAL");
        // Both answers are exchanged in one decision per line. Replacing 0 by 1 and then 1 by 0 in
        // two passes would leave each answer 0. The whole line is compared, so digits in other
        // instructions, such as the last two in "movf QM_SV5,0,0", stay untouched.
        notEqual.push_back(l == "    retlw 0" ? "    retlw 1" : l == "    retlw 1" ? "    retlw 0" : l);
    }
    EXPECT_EQ(Written(QM_FLOAT_NOTEQUAL_COMP, 1), notEqual);
    // Left is less than right exactly when right is greater than left, so exchanging the operands
    // is enough and the answers stay as they are. This differs from the not-equal case above,
    // where the operands stay and the answers change.
    for (auto [great, less] : {std::pair{QM_FLOAT_GREAT_E_COMP, QM_FLOAT_LESS_E_COMP},
                               std::pair{QM_FLOAT_GREAT_COMP, QM_FLOAT_LESS_COMP}}) {
        TextList expected;
        // QM_SV5 passes through the temporary name QM_SVx. Replacing QM_SV5 by QM_SV6 directly and
        // then QM_SV6 by QM_SV5 would turn both operands into QM_SV5. With the detour, "subwf
        // QM_SV5H,0,0" becomes QM_SVxH and ends as QM_SV6H, while "movf QM_SV6H,0,0" ends as
        // QM_SV5H. GREAT is exchanged last and covers the routine's name, its labels and the
        // branches to them.
        for (const std::string& line : Written(great, 1))
            expected.push_back(Exchanged(Exchanged(Exchanged(Exchanged(line, "QM_SV5", "QM_SVx"), "QM_SV6", "QM_SV5"),
                                                   "QM_SVx", "QM_SV6"),
                                         "GREAT", "LESS"));
        // The message names the LESS routine, since both pairs go through this one check.
        EXPECT_EQ(Written(less, 1), expected) << RoutineName(less);
    }
}

// show_lib_var=0: the same lines with every register operand (work
// variables, WREG, STATUS) as its decimal address; labels, branch targets,
// literals, destinations and access operands stay.
TEST(FloatRoutineText, LinesWithAddresses) {
    // Walks the enumerators from the first to the last, both included, so it also reaches the
    // three routines without a kTexts entry. The float routines have to stay together in the
    // enumeration: one moved outside these two ends would go unchecked here.
    for (int r = QM_FLOAT_NOTEQUAL_COMP; r <= QM_INT32_FLOAT; ++r) {
        const Routine routine = static_cast<Routine>(r);
        // The expected lines come from the routine's own text with names, so this test judges only
        // how operands are written. Whether the instructions are the right ones is settled by the
        // two tests above.
        const TextList named = Written(routine, 1);
        const TextList addressed = Written(routine, 0);
        TextList expected;
        // Translates line by line, so the address form must also have the same number of lines in
        // the same order.
        for (const std::string& line : named) expected.push_back(WithAddresses(line));
        EXPECT_EQ(addressed, expected) << RoutineName(routine);
        // Read after the routine has been written in both forms. Matching lines alone would not
        // show that an error was counted on the way.
        EXPECT_EQ(Driver.ErrorCount, 0u) << RoutineName(routine);
    }
    // For instance:
    const TextList addition = Written(QM_FLOAT_ADDITION, 0);
    // Entry 0 is the label, so entry 1 is the first instruction. The base 0x60 is 96, and 96 + 20
    // gives 116. These fixed numbers do not pass through ListedAddress, so they would also expose
    // a mistake that the loop above makes on both sides.
    EXPECT_EQ(addition[1], "    movf 116,0,0");       // QM_SV6 at 0x60 + 20
    // QM_SV5 takes the four bytes from 112 to 115, right below QM_SV6 at 116. movff names two
    // registers, and both have to become addresses.
    EXPECT_EQ(addition[6], "    movff 112,110");      // QM_SV5 to QM_SV4
    // 4072 is 0xFE8. WREG is a register of the device and not a work variable, so its address does
    // not move with kWorkVariablesAt. The bit number 7 and the access digit 0 stay as written.
    EXPECT_EQ(Written(QM_FLOAT_GREAT_E_COMP, 0)[6], "    btfsc 4072,7,0");  // WREG
}

}  // namespace float_routine_text_test
