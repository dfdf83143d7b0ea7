// Integer shift left: IntShl serves IntShl_<code> for the 125 integer
// codes. The left operand is the value and the right one the count; zeros
// enter at the bottom. A variable count is its byte (a word's or dword's low
// byte) and runs a loop that rotates the destination count times; a bit
// count shifts by 0 or 1; a constant count is unrolled (shift_left_constant).
// A left shift never brings higher bytes down, so a wide value shifts into
// a narrower result through its low bytes alone. A bit value is refused.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/symbols.h"
#include "expressions/integer_conventions.h"
#include "expressions/shift_shapes.h"
#include "expressions/shift_support.h"

namespace {

constexpr ShiftWay kLeft = ShiftWay::Left;

// D's bytes, lowest first: the order of a left rotation.
std::vector<std::string> Rotated(const std::string& D, int width) {
    std::vector<std::string> bytes;
    for (int k = 0; k < width; ++k) bytes.push_back(ByteName(D, k));
    return bytes;
}

void ShlBBA(const Operation& op) { ByteShiftedIntoW(op, kLeft); }
void ShlBBB(const Operation& op) { ByteShiftedIntoByte(op, kLeft); }

void ShlBBW(const Operation& op) {
    const auto copy = [](const std::string& L, const std::string& D) {
        AsmMovff(L, D, "");
        AsmClrf(ByteName(D, 1));
    };
    CopyAndLoop(op, 2, copy, true, {kLeft, Rotated(op.dest.text, 2)});
}

void ShlBBD(const Operation& op) {
    CopyAndLoop(op, 4, Move8To32, true, {kLeft, Rotated(op.dest.text, 4)});
    ResetBank();
}

void ShlWBW(const Operation& op) {
    const auto copy = [](const std::string& L, const std::string& D) {
        AsmMovff(L, D, "");
        AsmMovff(ByteName(L, 1), ByteName(D, 1), "");
    };
    CopyAndLoop(op, 2, copy, false, {kLeft, Rotated(op.dest.text, 2)});
    ResetBank();
}

void ShlWBD(const Operation& op) {
    const auto copy = [](const std::string& L, const std::string& D) {
        Move8(L, D);
        Move8(ByteName(L, 1), ByteName(D, 1));
        AsmClrf(ByteName(D, 2));
        AsmClrf(ByteName(D, 3));
    };
    CopyAndLoop(op, 4, copy, true, {kLeft, Rotated(op.dest.text, 4)});
    ResetBank();
}

void ShlDBD(const Operation& op) {
    CopyAndLoop(op, 4, Move32, false,
                {kLeft, Rotated(op.dest.text, 4), "", true});
    ResetBank();
}

void ShlCBA(const Operation& op) {
    const uint32_t k0 = ConstantByte(op.left.text, 0);
    if (k0 == 0) AsmClrw();
    else ConstantByteIntoW(op, kLeft, k0);
}

void ShlCBB(const Operation& op) {
    const uint32_t k0 = ConstantByte(op.left.text, 0);
    if (k0 == 0) AsmClrf(op.dest.text);
    else ConstantByteIntoByte(op, kLeft, k0);
}

// The constant loaded by `load` into the destination, then the loop; a
// constant 0 needs no loop.
void ConstantByCount(const Operation& op, int width, Copy load) {
    if (ConstantValue(op.left.text) == 0) {
        load(op.left.text, op.dest.text);
        return;
    }
    CopyAndLoop(op, width, load, true, {kLeft, Rotated(op.dest.text, width)});
    ResetBank();
}

void ShlCBW(const Operation& op) { ConstantByCount(op, 2, MoveConst16); }
void ShlCBD(const Operation& op) { ConstantByCount(op, 4, MoveConst32); }

// Bit 0 of the shifted value: the value's bit 0 when the count is 0, else
// 0. W takes the value's low byte (or 1, for an odd constant) only when the
// count's movf left Z set; the value's bank is selected before the skip.
void ShiftedBit(const Operation& op, const std::string& value) {
    AsmMovf(op.right.text, ToW);
    MovlwValue(0);
    if (!value.empty()) SelectBankFor(value);
    AsmSkpnz();
    if (value.empty()) MovlwValue(1);
    else AsmMovf(value, ToW);
    MoveWToBit(op.dest.text, op.dest.bit);
}

void ShlBBT(const Operation& op) { ShiftedBit(op, op.left.text); }

void ShlCBT(const Operation& op) {
    if ((ConstantValue(op.left.text) & 1) == 0) AsmBcfBanked(op.dest.text, op.dest.bit);
    else ShiftedBit(op, "");
}

// A bit count: the shift by one runs only when the bit is set.
void ShiftByBit(const Operation& op, Copy copy, const std::string& dest, int width) {
    const std::string skip = ShlNewLabel();
    copy(op.left.text, dest);
    AsmBtfssBanked(op.right.text, op.right.bit);
    const uint32_t bankAtTest = Asm.CurrentBank;
    AsmBra(skip);
    AsmClrc();
    for (const std::string& name : Rotated(dest, width)) AsmRlcf(name, ToF);
    JoinLabel(skip, bankAtTest);
    ResetBank();
}

void ShlBTA(const Operation& op) {
    ShiftByBit(op, [](const std::string& L, const std::string&) { MoveToW(L); }, "WREG", 1);
}

// When the bit lies in the destination, it is taken as a byte count into
// PRODL before the destination is written, and the byte-count form runs.
bool BitCountInDestination(const Operation& op, int width, Generator byteCountForm) {
    const uint32_t bit = AddressOf(op.right.text), dest = AddressOf(op.dest.text);
    if (bit < dest || bit >= dest + static_cast<uint32_t>(width)) return false;
    MoveBitTo8(op.right.text, op.right.bit, "PRODL");
    Operation byCount = op;
    byCount.right = {"PRODL", 0};
    byteCountForm(byCount);
    return true;
}

void ShlBTB(const Operation& op) {
    if (!BitCountInDestination(op, 1, ShlBBB)) ShiftByBit(op, Move8, op.dest.text, 1);
}

void ShlBTW(const Operation& op) {
    if (!BitCountInDestination(op, 2, ShlBBW)) ShiftByBit(op, Move8To16, op.dest.text, 2);
}

void ShlBTD(const Operation& op) {
    if (!BitCountInDestination(op, 4, ShlBBD)) ShiftByBit(op, Move8To32, op.dest.text, 4);
}

void ShlWTD(const Operation& op) {
    MoveBitTo8(op.right.text, op.right.bit, "PRODL");
    Operation byCount = op;
    byCount.right = {"PRODL", 0};
    ShlWBD(byCount);
}

void Unsupported(const Operation&) { ReportErrorCode(55); }

constexpr Route kFold = Own(ShlConstants);
constexpr Route kNo = Own(Unsupported);
constexpr RouteRow Refused(const char* operands) { return {operands, {kNo, kNo, kNo, kNo, kNo}}; }

// By operand pair; results A, B, T, W, D. A bit value (T first) is refused
// before the table.
const RouteRow kShiftLeftRoutes[] = {
    {"BB", {Own(ShlBBA), Own(ShlBBB), Own(ShlBBT), Own(ShlBBW), Own(ShlBBD)}},
    {"BC", {Own(ShlBCA), Own(ShlBCB), Own(ShlConstantBit), Own(ShlBCW), Own(ShlBCD)}},
    {"BT", {Own(ShlBTA), Own(ShlBTB), kNo, Own(ShlBTW), Own(ShlBTD)}},
    {"BW", {As("BBA"), As("BBB"), As("BBT"), As("BBW"), As("BBD")}},
    {"BD", {As("BBA"), As("BBB"), As("BBT"), As("BBW"), As("BBD")}},
    {"CB", {Own(ShlCBA), Own(ShlCBB), Own(ShlCBT), Own(ShlCBW), Own(ShlCBD)}},
    {"CC", {kFold, kFold, kFold, kFold, kFold}},
    Refused("CT"),
    {"CW", {As("CBA"), As("CBB"), As("CBT"), As("CBW"), As("CBD")}},
    {"CD", {As("CBA"), As("CBB"), As("CBT"), As("CBW"), As("CBD")}},
    {"WB", {As("BBA"), As("BBB"), As("BBT"), Own(ShlWBW), Own(ShlWBD)}},
    {"WC", {Own(ShlWCA), As("BCB"), Own(ShlConstantBit), Own(ShlWCW), Own(ShlWCD)}},
    {"WT", {kNo, kNo, kNo, kNo, Own(ShlWTD)}},
    {"WW", {As("BBA"), As("BBB"), As("BBT"), As("WBW"), As("WBD")}},
    {"WD", {As("BBA"), As("BBB"), As("BBT"), As("WBW"), As("WBD")}},
    {"DB", {As("BBA"), As("BBB"), As("BBT"), As("WBW"), Own(ShlDBD)}},
    {"DC", {As("BCA"), As("BCB"), Own(ShlConstantBit), As("WCW"), Own(ShlDCD)}},
    Refused("DT"),
    {"DW", {As("BBA"), As("BBB"), As("BBT"), As("WBW"), As("DBD")}},
    {"DD", {As("BBA"), As("BBB"), As("BBT"), As("WBW"), As("DBD")}},
};

}  // namespace

void IntShl(const Operation& op) {
    if (op.LeftLetter() == 'T') Unsupported(op);
    else RunRoute("IntShl", kShiftLeftRoutes, WithWregResult(op));
}
