// Float multiplication and division: FloatMul and FloatDiv serve the 91
// codes with an F. Multiplication is commutative and routes like addition,
// a constant times a float variable going to its exponent shortcut.
// Division keeps the left operand in QM_SV5 and the right in QM_SV6; into a
// float it never computes in integers, converting each integer operand
// instead (byte 7 / byte 2 gives 3.5), and a float variable divided by a
// constant goes to its exponent shortcut.
#include "expressions/float_conventions.h"
#include "expressions/float_shortcuts.h"

namespace {

using enum FloatShape;

const FloatRoute kDivisionRoutes[] = {
    {"BCTWDF", "F", "ABTWD", LeftFirst},
    {"CF", "F", "F", LeftFirst},
    {"F", "BCTWD", "ABTWD", RightFirst},
    {"C", "C", "F", Fold},
    {"BCTWDF", "BCTWDF", "F", ConvertingRight},
};

// A product is never negative: it converts unsigned (65535 * 65535 is
// 4294836225.0).
const IntegerRoadCode kMultiplicationIntegers[] = {
    {"BBF", "BBW", QM_U16_FLOAT}, {"BTF", "BTW", QM_U16_FLOAT}, {"BWF", "BWD", QM_U32_FLOAT},
    {"BDF", "BDD", QM_U32_FLOAT}, {"TBF", nullptr, {}},         {"TTF", "TTB", QM_U8_FLOAT},
    {"TWF", "TWW", QM_U16_FLOAT}, {"TDF", "TDD", QM_U32_FLOAT}, {"WBF", nullptr, {}},
    {"WTF", nullptr, {}},         {"WWF", "WWD", QM_U32_FLOAT}, {"WDF", "WDD", QM_U32_FLOAT},
    {"DBF", "DBD", QM_U32_FLOAT}, {"DTF", "DTD", QM_U32_FLOAT}, {"DWF", "DWD", QM_U32_FLOAT},
    {"DDF", "DDD", QM_U32_FLOAT},
};

// Two constants: multiplied in double precision, divided in single
// precision with a zero divisor taken as 1, so that x / 0 folds to x.
double MultiplyDoubles(double a, double b) { return a * b; }
double DivideSingles(double a, double b) {
    const float x = static_cast<float>(a), y = static_cast<float>(b) == 0 ? 1.0f : static_cast<float>(b);
    return SingleOrExact(x / y, static_cast<double>(x) / y);
}

void ConstantTimesFloat(const Operation& op) { FloatMul_CFF(op.left.text, op.right.text, op.dest.text); }
void FloatByConstant(const Operation& op) { FloatDiv_FCF(op.left.text, op.right.text, op.dest.text); }

const FloatUnit kMultiplication{.family = "FloatMul",
                                .routine = QM_FLOAT_MULTIPLY,
                                .need = NeedFloatMultiply,
                                .routes = kCommutativeRoutes,
                                .integerFamily = IntMul,
                                .integerRoad = kMultiplicationIntegers,
                                .fold = MultiplyDoubles,
                                .shortcutCode = "CFF",
                                .shortcut = ConstantTimesFloat};
const FloatUnit kDivision{.family = "FloatDiv",
                          .routine = QM_FLOAT_DIVIDE,
                          .need = NeedFloatDivide,
                          .routes = kDivisionRoutes,
                          .fold = DivideSingles,
                          .shortcutCode = "FCF",
                          .shortcut = FloatByConstant};

}  // namespace

void NeedFloatMultiply() { LibraryNeeded[QM_FLOAT_MULTIPLY] = 1; }
void NeedFloatDivide() { LibraryNeeded[QM_FLOAT_DIVIDE] = 1; }

void FloatMul(const Operation& op) { RunFloatUnit(kMultiplication, op); }
void FloatDiv(const Operation& op) { RunFloatUnit(kDivision, op); }
