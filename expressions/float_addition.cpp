// Float addition and subtraction: FloatAdd and FloatSub serve the 91 codes
// with an F. Addition is commutative: a code with the float (or the
// constant) on the left side of what its shape wants calls its mirror.
// Subtraction keeps the left operand in QM_SV5 and the right in QM_SV6, and
// converts the right one first when it needs a conversion. Two integer
// variables into a float are added or subtracted as integers (at the width
// the code's table gives) and converted once; where a DWORD or an integer
// constant takes part, in 33 bits.
#include "expressions/float_conventions.h"
#include "expressions/float_integer_sums.h"

namespace {

using enum FloatShape;

const FloatRoute kSubtractionRoutes[] = {
    {"BCTWDF", "F", "ABTWDF", LeftFirst},
    {"F", "BCTWD", "ABTWDF", RightFirst},
    {"B", "C", "F", LeftFirst},
    {"C", "BTWD", "F", RightFirst},
    {"TWD", "C", "F", LeftFirst},
    {"C", "C", "F", Fold},
    {"BTWD", "BTWD", "F", IntegerRoad},
};

// The exact integer result of two BYTEs, WORDs or bits: a sum is never
// negative, so it converts unsigned; a difference converts signed from 32
// bits (3 - 5 is -2.0, not 65534.0).
const IntegerRoadCode kAdditionIntegers[] = {
    {"BBF", "BBW", QM_U16_FLOAT}, {"BTF", "BTW", QM_U16_FLOAT}, {"BWF", "BWD", QM_U32_FLOAT},
    {"TBF", nullptr, {}},         {"TTF", "TTA", QM_U8_FLOAT},  {"TWF", "TWD", QM_U32_FLOAT},
    {"WBF", nullptr, {}},         {"WTF", nullptr, {}},         {"WWF", "WWD", QM_U32_FLOAT},
};

const IntegerRoadCode kSubtractionIntegers[] = {
    {"BBF", "BBD", QM_INT32_FLOAT}, {"BTF", "BTD", QM_INT32_FLOAT}, {"BWF", "BWD", QM_INT32_FLOAT},
    {"TBF", "TBD", QM_INT32_FLOAT}, {"TTF", "TTD", QM_INT32_FLOAT}, {"TWF", "TWD", QM_INT32_FLOAT},
    {"WBF", "WBD", QM_INT32_FLOAT}, {"WTF", "WTD", QM_INT32_FLOAT}, {"WWF", "WWD", QM_INT32_FLOAT},
};

void NeedFloatAddition() { LibraryNeeded[QM_FLOAT_ADDITION] = 1; }
// The library writer adds the addition, into which the subtraction falls.
void NeedFloatSubtraction() { LibraryNeeded[QM_FLOAT_SUBTRACTION] = 1; }

// Two constants: both operands and the result in single precision.
double AddSingles(double a, double b) {
    const float x = static_cast<float>(a), y = static_cast<float>(b);
    return SingleOrExact(x + y, static_cast<double>(x) + y);
}
double SubtractSingles(double a, double b) {
    const float x = static_cast<float>(a), y = static_cast<float>(b);
    return SingleOrExact(x - y, static_cast<double>(x) - y);
}

const FloatUnit kAddition{.family = "FloatAdd",
                          .routine = QM_FLOAT_ADDITION,
                          .need = NeedFloatAddition,
                          .routes = kCommutativeRoutes,
                          .integerFamily = IntAdd,
                          .integerRoad = kAdditionIntegers,
                          .fold = AddSingles};
const FloatUnit kSubtraction{.family = "FloatSub",
                             .routine = QM_FLOAT_SUBTRACTION,
                             .need = NeedFloatSubtraction,
                             .routes = kSubtractionRoutes,
                             .integerFamily = IntSub,
                             .integerRoad = kSubtractionIntegers,
                             .fold = SubtractSingles};

}  // namespace

void FloatAdd(const Operation& op) {
    if (IsWideIntegerSum(op)) IntegerSumIntoFloat(op, false);
    else RunFloatUnit(kAddition, op);
}

void FloatSub(const Operation& op) {
    if (IsWideIntegerSum(op)) IntegerSumIntoFloat(op, true);
    else RunFloatUnit(kSubtraction, op);
}
