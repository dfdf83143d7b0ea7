// What the float generator families (+, -, *, /) share: the loads of an
// operand of any kind into the float accumulators QM_SV5 (left, result) and
// QM_SV6 (right), the stores by the result's kind, the integer road that
// computes two integers with the integer family into QM_SV5 and converts
// once, the folding of two constants, and the route tables that send each of
// the 91 codes with an F to its shape.
//
// The routines read QM_SV5 and QM_SV6 and leave the result in QM_SV5; an
// integer result goes on through QM_FLOAT_SIGN_32, truncated toward zero. A
// conversion always passes through QM_SV5, so when the right operand needs
// one it is loaded first.
#pragma once
#include "expressions/generators.h"
#include "library/routine_flags.h"

#include <span>

// The order of the two loads and the loaders they use.
enum class FloatShape : uint8_t {
    LeftFirst,        // left into QM_SV5, then right into QM_SV6
    RightFirst,       // right into QM_SV6, then left into QM_SV5
    RightIntoSV5,     // right into QM_SV5, then left into QM_SV6 (commutative units)
    ConvertingRight,  // as RightFirst, with the loaders that convert and then copy
    Mirror,           // the code with its operands exchanged
    Fold,             // two constants, computed here
    IntegerRoad,      // the integer family, then one conversion
};

// The first row whose letters hold the code's left, right and result
// letters gives the code's shape.
struct FloatRoute {
    const char* lefts;
    const char* rights;
    const char* results;
    FloatShape shape;
};

// A code of the integer road: the integer code computed into QM_SV5 and the
// routine that converts it (QM_U8_FLOAT from W, QM_U16_FLOAT, QM_U32_FLOAT,
// or the signed QM_INT32_FLOAT for a difference); no integer code means the
// mirrored code serves it.
struct IntegerRoadCode {
    const char* code;
    const char* integerCode;
    Routine conversion;
};

struct FloatUnit {
    const char* family;  // "FloatAdd": the name the errors give
    Routine routine;     // the arithmetic routine of the float road
    void (*need)();      // sets that routine's flag
    std::span<const FloatRoute> routes;
    Generator integerFamily = nullptr;
    std::span<const IntegerRoadCode> integerRoad = {};
    // The value of two constants (read as doubles) as the unit folds it.
    double (*fold)(double left, double right);
    // The one code (a constant and a float variable into a float) that the
    // unit's own generator serves before any route, or none.
    const char* shortcutCode = nullptr;
    Generator shortcut = nullptr;
};

// The routes of addition and multiplication: the float operand into
// QM_SV6, the other one into QM_SV5 (the left one of two floats), an
// integer into QM_SV5 rather than a constant; other orders mirrored.
extern const std::span<const FloatRoute> kCommutativeRoutes;

// Compiles the operation by the unit's routes.
void RunFloatUnit(const FloatUnit& unit, const Operation& op);

// The integer road of one code: the integer family computes the operation
// as `integerCode` (same operands, result W, D, B or A) into QM_SV5, the
// conversion routine turns it into a float there (QM_U8_FLOAT from W,
// QM_U16_FLOAT and QM_U32_FLOAT unsigned, QM_INT32_FLOAT signed), and the
// float is stored into the destination.
void ComputeInIntegers(Generator integerFamily, const Operation& op, const char* integerCode, Routine conversion);

// An operand of any kind (its type letter) as a float in QM_SV5, or in
// QM_SV6; an integer or a bit is converted in QM_SV5 on the way, so it
// must be loaded before the other accumulator is.
void LoadFloatOperandSV5(const OperationOperand& operand, char letter);
void LoadFloatOperandSV6(const OperationOperand& operand, char letter);

// A constant operand's text as a number: an integer text or a float
// literal (sign, digits, point, exponent).
double ConstantNumber(const std::string& text);

// A folded value computed in single precision, or where that overflows the
// exact value, which the literal reader then reports as out of range.
double SingleOrExact(float single, double exact);
