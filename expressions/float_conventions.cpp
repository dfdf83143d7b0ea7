#include "expressions/float_conventions.h"

#include "asmout/constant_loads.h"
#include "asmout/float_moves.h"
#include "asmout/placeholders.h"
#include "driver/literals.h"
#include "expressions/integer_conventions.h"
#include "library/routine_catalogue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using enum FloatShape;

const char* const kSV5 = "QM_SV5";
const char* const kSV6 = "QM_SV6";

const FloatRoute kCommutative[] = {
    {"BCTWDF", "F", "ABTWDF", LeftFirst},
    {"F", "BCTWD", "ABTWDF", Mirror},
    {"B", "C", "F", LeftFirst},
    {"C", "B", "F", Mirror},
    {"C", "TWD", "F", RightIntoSV5},
    {"TWD", "C", "F", Mirror},
    {"C", "C", "F", Fold},
    {"BTWD", "BTWD", "F", IntegerRoad},
};

bool Holds(const char* letters, char letter) { return std::strchr(letters, letter) != nullptr; }

const FloatRoute* FindRoute(std::span<const FloatRoute> routes, const std::string& code) {
    for (const FloatRoute& route : routes)
        if (Holds(route.lefts, code[0]) && Holds(route.rights, code[1]) && Holds(route.results, code[2]))
            return &route;
    return nullptr;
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

// The loads of an operand into one accumulator, by the operand's kind.
struct Loaders {
    void (*floatVariable)(const std::string& name);
    void (*constant)(const std::string& text);
    void (*byte)(const std::string& name);
    void (*bit)(const std::string& name, uint8_t bit);
    void (*word)(const std::string& name);
    void (*dword)(const std::string& name);
};

// Every integer kind is unsigned: a DWORD of 4294967295 is 4294967295.0.
const Loaders kIntoSV5{LoadSV5, LoadFloatConstSV5, U8ToFloatSV5, BitToFloatSV5, U16ToFloatSV5, U32ToFloatSV5};
const Loaders kIntoSV6{LoadSV6, LoadFloatConstSV6, U8ToFloatSV6, BitToFloatSV6, U16ToFloatSV6, U32ToFloatSV6};
// The loaders that convert in QM_SV5 and then copy the float to the target
// (nothing when the target is QM_SV5 itself): the same values, the bytes
// copied in another order.
const Loaders kConvertingIntoSV5{
    LoadSV5,
    LoadFloatConstSV5,
    [](const std::string& x) { Move8ToFloat(x, kSV5); },
    [](const std::string& x, uint8_t bit) { MoveBitToFloat(x, bit, kSV5); },
    [](const std::string& x) { Move16ToFloat(x, kSV5); },
    [](const std::string& x) { Move32ToFloat(x, kSV5); },
};
const Loaders kConvertingIntoSV6{
    LoadSV6,
    LoadFloatConstSV6,
    [](const std::string& x) { Move8ToFloat(x, kSV6); },
    [](const std::string& x, uint8_t bit) { MoveBitToFloat(x, bit, kSV6); },
    [](const std::string& x) { Move16ToFloat(x, kSV6); },
    [](const std::string& x) { Move32ToFloat(x, kSV6); },
};

void Load(const Loaders& into, const OperationOperand& operand, char letter) {
    const std::string& x = operand.text;
    switch (letter) {
    case 'F': into.floatVariable(x); break;
    case 'C': into.constant(x); break;
    case 'B': into.byte(x); break;
    case 'T': into.bit(x, operand.bit); break;
    case 'W': into.word(x); break;
    default: into.dword(x); break;
    }
}

// The conversion of a float result into the result's integer kind: a
// DWORD keeps the unsigned values of 2^31 and more.
Routine TruncationFor(const Operation& op) { return op.ResultLetter() == 'D' ? QM_FLOAT_U32 : QM_FLOAT_SIGN_32; }

// The arithmetic routine's call; with an integer result also the call of
// the conversion, and then the store by the result letter.
void CallAndStore(const FloatUnit& unit, const Operation& op) {
    CallRoutine(RoutineName(unit.routine));
    if (op.ResultLetter() != 'F') CallRoutine(RoutineName(TruncationFor(op)));
    StoreResult(op);
}

void RunFloatRoad(const FloatUnit& unit, const Operation& op, FloatShape shape) {
    if (op.ResultLetter() != 'F') LibraryNeeded[TruncationFor(op)] = 1;
    unit.need();
    const char l = op.LeftLetter(), r = op.RightLetter();
    switch (shape) {
    case LeftFirst:
        Load(kIntoSV5, op.left, l);
        Load(kIntoSV6, op.right, r);
        break;
    case RightFirst:
        Load(kIntoSV6, op.right, r);
        Load(kIntoSV5, op.left, l);
        break;
    case RightIntoSV5:
        Load(kIntoSV5, op.right, r);
        Load(kIntoSV6, op.left, l);
        break;
    default:
        Load(kConvertingIntoSV6, op.right, r);
        Load(kConvertingIntoSV5, op.left, l);
        break;
    }
    CallAndStore(unit, op);
}

// Two integer variables: the integer family's value at the width the code
// names, then one conversion, signed only for a difference.
void RunIntegerRoad(const FloatUnit& unit, const Operation& op) {
    for (const IntegerRoadCode& road : unit.integerRoad) {
        if (op.code != road.code) continue;
        if (!road.integerCode) RunFloatUnit(unit, Swap(op, nullptr));
        else ComputeInIntegers(unit.integerFamily, op, road.integerCode, road.conversion);
        return;
    }
    ReportUnsupportedCode(unit.family, op);
}

// An integer constant beside an integer variable into a float follows the
// rule of two integer variables, so that VD * 2 and VD * VB with VB = 2
// give one answer: the product in 32 bits, converted once (unsigned; a
// negative constant makes it negative, converted signed). A floating-point
// literal keeps its fraction on the float road. False when the code is not
// such an operation.
bool RunConstantIntegerRoad(const FloatUnit& unit, const Operation& op) {
    const char l = op.LeftLetter(), r = op.RightLetter();
    const bool constantLeft = l == 'C' && Holds("BTWD", r);
    if (!unit.integerFamily || op.ResultLetter() != 'F' || !(constantLeft || (r == 'C' && Holds("BTWD", l))))
        return false;
    Operation integer = op;
    std::string& text = constantLeft ? integer.left.text : integer.right.text;
    if (IsRealLiteralText(text)) return false;
    const int64_t value = static_cast<int64_t>(ConstantNumber(text));
    text = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(value)));
    const Routine conversion = value < 0 ? QM_INT32_FLOAT : QM_U32_FLOAT;
    ComputeInIntegers(unit.integerFamily, integer, std::string{l, r, 'D'}.c_str(), conversion);
    return true;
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

void LoadFloatOperandSV5(const OperationOperand& operand, char letter) { Load(kIntoSV5, operand, letter); }
void LoadFloatOperandSV6(const OperationOperand& operand, char letter) { Load(kIntoSV6, operand, letter); }

void ComputeInIntegers(Generator integerFamily, const Operation& op, const char* integerCode, Routine conversion) {
    LibraryNeeded[conversion] = 1;
    Operation integer = WithCode(op, integerCode);
    integer.dest = {kSV5, 0};
    integerFamily(integer);
    CallRoutine(RoutineName(conversion));
    StoreSV5(op.dest.text);
}

const std::span<const FloatRoute> kCommutativeRoutes = kCommutative;

void RunFloatUnit(const FloatUnit& unit, const Operation& op) {
    if (unit.shortcut && op.code == unit.shortcutCode) {
        unit.shortcut(op);
        return;
    }
    if (RunConstantIntegerRoad(unit, op)) return;
    const FloatRoute* route = FindRoute(unit.routes, op.code);
    if (!route) {
        ReportUnsupportedCode(unit.family, op);
        return;
    }
    switch (route->shape) {
    case FloatShape::Mirror: RunFloatUnit(unit, Swap(op, nullptr)); break;
    case FloatShape::Fold: FoldFloatConstants(unit, op); break;
    case FloatShape::IntegerRoad: RunIntegerRoad(unit, op); break;
    default: RunFloatRoad(unit, op, route->shape); break;
    }
}
