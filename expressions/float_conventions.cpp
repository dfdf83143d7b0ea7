#include "expressions/float_conventions.h"

#include "asmout/constant_loads.h"
#include "asmout/float_moves.h"
#include "asmout/placeholders.h"
#include "expressions/integer_conventions.h"
#include "library/routine_catalogue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char* const kSV5 = "QM_SV5";
const char* const kSV6 = "QM_SV6";

bool Holds(const char* letters, char letter) { return std::strchr(letters, letter) != nullptr; }

const FloatRoute* FindRoute(std::span<const FloatRoute> routes, const std::string& code) {
    for (const FloatRoute& route : routes)
        if (Holds(route.lefts, code[0]) && Holds(route.rights, code[1]) && Holds(route.results, code[2]))
            return &route;
    return nullptr;
}

// The loaders that convert in QM_SV5 and then copy the float to `target`
// (nothing when the target is QM_SV5 itself).
void ConvertOperandInto(const OperationOperand& operand, char letter, const char* target) {
    const std::string& x = operand.text;
    switch (letter) {
    case 'F': (std::strcmp(target, kSV5) == 0 ? LoadSV5 : LoadSV6)(x); break;
    case 'C': MoveFloatConst32(x, target); break;
    case 'B': Move8ToFloat(x, target); break;
    case 'T': MoveBitToFloat(x, operand.bit, target); break;
    case 'W': Move16ToFloat(x, target); break;
    default: Move32ToFloat(x, target); break;
    }
}

void StoreResult(const Operation& op) {
    const std::string& d = op.dest.text;
    switch (op.ResultLetter()) {
    case 'F': StoreSV5(d); break;
    case 'A': StoreInt32ResultToW(); break;
    case 'B': StoreInt32ResultTo8(d); break;
    case 'T': StoreInt32ResultToBit(d, op.dest.bit); break;
    case 'W': StoreInt32ResultTo16(d); break;
    default: StoreInt32ResultTo32(d); break;
    }
}

// The float road's loads of one operand, by its letter.
void LoadOperandSV5(const OperationOperand& operand, char letter) {
    const std::string& x = operand.text;
    switch (letter) {
    case 'F': LoadSV5(x); break;
    case 'C': LoadFloatConstSV5(x); break;
    case 'B': U8ToFloatSV5(x); break;
    case 'T': BitToFloatSV5(x, operand.bit); break;
    case 'W': U16ToFloatSV5(x); break;
    default: Int32ToFloatSV5(x); break;
    }
}

void LoadOperandSV6(const OperationOperand& operand, char letter) {
    const std::string& x = operand.text;
    switch (letter) {
    case 'F': LoadSV6(x); break;
    case 'C': LoadFloatConstSV6(x); break;
    case 'B': U8ToFloatSV6(x); break;
    case 'T': BitToFloatSV6(x, operand.bit); break;
    case 'W': U16ToFloatSV6(x); break;
    default: Int32ToFloatSV6(x); break;
    }
}

// The arithmetic routine's call; with an integer result also the call of
// QM_FLOAT_SIGN_32, and then the store by the result letter.
void CallAndStore(const FloatUnit& unit, const Operation& op) {
    CallRoutine(RoutineName(unit.routine));
    if (op.ResultLetter() != 'F') CallRoutine("QM_FLOAT_SIGN_32");
    StoreResult(op);
}

void RunFloatRoad(const FloatUnit& unit, const Operation& op, FloatShape shape) {
    if (op.ResultLetter() != 'F') LibraryNeeded[QM_FLOAT_SIGN_32] = 1;
    unit.need();
    const char l = op.LeftLetter(), r = op.RightLetter();
    switch (shape) {
    case FloatShape::LeftFirst:
        LoadOperandSV5(op.left, l);
        LoadOperandSV6(op.right, r);
        break;
    case FloatShape::RightFirst:
        LoadOperandSV6(op.right, r);
        LoadOperandSV5(op.left, l);
        break;
    case FloatShape::RightIntoSV5:
        LoadOperandSV5(op.right, r);
        LoadOperandSV6(op.left, l);
        break;
    default:
        ConvertOperandInto(op.right, r, kSV6);
        ConvertOperandInto(op.left, l, kSV5);
        break;
    }
    CallAndStore(unit, op);
}

// Two integer variables: the integer family's value at the width the code
// names, then one conversion (unsigned from 8 and 16 bits, signed from 32).
void RunIntegerRoad(const FloatUnit& unit, const Operation& op) {
    for (const IntegerRoadCode& road : unit.integerRoad) {
        if (op.code != road.code) continue;
        if (!road.integerCode) {
            RunFloatUnit(unit, Swap(op, nullptr));
            return;
        }
        LibraryNeeded[road.conversion] = 1;
        Operation integer = WithCode(op, road.integerCode);
        integer.dest = {kSV5, 0};
        unit.integerFamily(integer);
        CallRoutine(RoutineName(road.conversion));
        StoreSV5(op.dest.text);
        return;
    }
    ReportGeneratorNotBuilt(unit.family, op);
}

// The folded value as at most 15 significant digits, read back by the
// literal reader into single precision and stored byte by byte.
void FoldFloatConstants(const FloatUnit& unit, const Operation& op) {
    const double value = unit.fold(ConstantNumber(op.left.text), ConstantNumber(op.right.text));
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    MoveFloatConst32ByBytes(text, op.dest.text);
}

}  // namespace

double ConstantNumber(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return 0;
    if (text[start] == '+') ++start;
    double value = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

double SingleOrExact(float single, double exact) { return std::isinf(single) ? exact : single; }

void RunFloatUnit(const FloatUnit& unit, const Operation& op) {
    const FloatRoute* route = FindRoute(unit.routes, op.code);
    if (!route) {
        ReportGeneratorNotBuilt(unit.family, op);
        return;
    }
    switch (route->shape) {
    case FloatShape::Mirror: RunFloatUnit(unit, Swap(op, nullptr)); break;
    case FloatShape::Fold: FoldFloatConstants(unit, op); break;
    case FloatShape::IntegerRoad: RunIntegerRoad(unit, op); break;
    case FloatShape::Shortcut: unit.shortcut(op); break;
    default: RunFloatRoad(unit, op, route->shape); break;
    }
}
