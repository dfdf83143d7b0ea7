// Integer shift right: IntShr serves IntShr_<code> for the 125 integer
// codes. The shift is logical: zeros enter at the top. A right shift brings
// the higher bytes down, so words and dwords are shifted whole: in
// PRODH:PRODL, in QM_SV2 or in the destination, by a loop over the count
// (a word's or dword's low byte), or by the routines QM_SHFT_RGHT and
// QM_SHFT_RGHT32. A constant count is unrolled (shift_right_constant). Bit
// values and bit counts are refused.
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "expressions/integer_conventions.h"
#include "expressions/shift_shapes.h"
#include "expressions/shift_support.h"
#include "library/routine_flags.h"

namespace {

constexpr ShiftWay kRight = ShiftWay::Right;

// The bytes, highest first: the order of a right rotation.
std::vector<std::string> Rotated(const std::string& name, int width) {
    std::vector<std::string> bytes;
    for (int k = width - 1; k >= 0; --k) bytes.push_back(ByteName(name, k));
    return bytes;
}

void ShrBBA(const Operation& op) { ByteShiftedIntoW(op, kRight); }
void ShrBBB(const Operation& op) { ByteShiftedIntoByte(op, kRight); }

void ShrBBW(const Operation& op) {
    CopyAndLoop(op, 2, Move8To16, true, {kRight, Rotated(op.dest.text, 2)});
    ResetBank();
}

// The upper word stays 0: it is cleared after the loop.
void ShrBBD(const Operation& op) {
    ShrBBW(op);
    ClearUpperWord(op);
}

// WBA writes no ResetBank after its loop; WWA does.
void ShrWordIntoW(const Operation& op) {
    AsmMovff(op.left.text, "PRODL", "");
    AsmMovff(ByteName(op.left.text, 1), "PRODH", "");
    RunCountLoop(op.right.text, {kRight, {"PRODH", "PRODL"}});
    AsmMovf("PRODL", ToW);
    if (op.RightLetter() == 'W') ResetBank();
}

void ShrWBW(const Operation& op) {
    CopyAndLoop(op, 2, Move16, true, {kRight, Rotated(op.dest.text, 2), op.dest.text});
    ResetBank();
}

void ShrWWW(const Operation& op) {
    CopyAndLoop(op, 2, Move16, false, {kRight, Rotated(op.dest.text, 2)});
    ResetBank();
}

// The upper word, cleared by the copy, stays 0.
void ShrWBD(const Operation& op) {
    CopyAndLoop(op, 4, Move16To32, true, {kRight, Rotated(op.dest.text, 2), op.dest.text});
    ResetBank();
}

// Word by byte into byte: a loop of fixed targets over PRODH:PRODL. The bz
// lands on the store, so a zero count stores L's low byte.
void ShrWBB(const Operation& op) {
    Move16(op.left.text, "PRODL");
    AsmMovf(op.right.text, ToW);
    AsmBz("$ + 12");
    AsmClrc();
    AsmRrcf("PRODH", ToF);
    AsmRrcf("PRODL", ToF);
    AsmDecfsz("WREG", ToF);
    AsmBra("$ - 8");
    Move8("PRODL", op.dest.text);
    ResetBank();
}

// Dword by byte into W, a byte, a bit or a word: shifted in QM_SV2, whose
// low bytes are stored after the loop (so a zero count stores L's).
void ShrDwordThroughSV2(const Operation& op) {
    const std::string& D = op.dest.text;
    const char result = op.ResultLetter();
    Move32(op.left.text, "QM_SV2");
    RunCountLoop(op.right.text, {kRight, Rotated("QM_SV2", 4), result == 'A' ? "" : D, true});
    switch (result) {
    case 'A': MoveToW("QM_SV2"); break;
    case 'B': Move8("QM_SV2", D); break;
    case 'T': Move32ToBit("QM_SV2", D, op.dest.bit); break;
    default: Move16("QM_SV2", D); break;
    }
    ResetBank();
}

void ShrDBD(const Operation& op) {
    CopyAndLoop(op, 4, Move32, false, {kRight, Rotated(op.dest.text, 4), "", true});
    ResetBank();
}

// A byte or word value by a variable count into a bit: QM_SHFT_RGHT, then
// bit 0 of W.
void ShrBitThroughRoutine(const Operation& op) {
    LibraryNeeded[QM_SHFT_RGHT] = 1;
    if (op.LeftLetter() == 'B') Move8To16(op.left.text, "PRODL");
    else Move16(op.left.text, "PRODL");
    if (op.RightLetter() == 'B') MoveToW(op.right.text);
    else Move16ToW(op.right.text);
    CallRoutine("QM_SHFT_RGHT");
    MoveWToBit(op.dest.text, op.dest.bit);
}

// A constant by a variable count through QM_SHFT_RGHT32, then QM_SV2's low
// bytes into the destination.
void ShrConstantThroughRoutine(const Operation& op) {
    const std::string& D = op.dest.text;
    LibraryNeeded[QM_SHFT_RGHT32] = 1;
    MoveConst32(op.left.text, "QM_SV2");
    AsmMovf(op.right.text, ToW);
    CallRoutine("QM_SHFT_RGHT32");
    switch (op.ResultLetter()) {
    case 'B': Move8("QM_SV2", D); break;
    case 'T': Move8ToBit("QM_SV2", D, op.dest.bit); break;
    case 'W': Move16("QM_SV2", D); break;
    default: Move32("QM_SV2", D); break;
    }
}

// A constant by a variable count into W: the narrowest register that holds
// the constant is shifted.
void ShrCBA(const Operation& op) {
    const std::string& K = op.left.text;
    const uint32_t k = ConstantValue(K);
    if (k == 0) {
        AsmClrw();
        return;
    }
    if (k <= 0xFF) {
        ConstantByteIntoW(op, kRight, k);
        return;
    }
    if (k <= 0xFFFF) {
        MoveConst16(K, "PRODL");
        RunCountLoop(op.right.text, {kRight, {"PRODH", "PRODL"}});
        MoveToW("PRODL");
        return;
    }
    const int width = k <= 0xFFFFFF ? 3 : 4;
    if (width == 3) MoveRealConst24(K, "QM_SV2");
    else MoveConst32(K, "QM_SV2");
    RunCountLoop(op.right.text, {kRight, Rotated("QM_SV2", width)});
    MoveToW("QM_SV2");
}

void ShrCBB(const Operation& op) {
    const uint32_t k = ConstantValue(op.left.text);
    if (k == 0) AsmClrf(op.dest.text);
    else if (k <= 0xFF) ConstantByteIntoByte(op, kRight, k);
    else ShrConstantThroughRoutine(op);
}

void Unsupported(const Operation&) { ReportErrorCode(56); }

// Two widening members write their clrf lines around the refusal.
void ShrBTD(const Operation& op) {
    ClearUpperWord(op);
    Unsupported(op);
}

void ShrWTD(const Operation& op) {
    Unsupported(op);
    ClearUpperWord(op);
}

constexpr Route kFold = Own(ShrConstants);
constexpr Route kNo = Own(Unsupported);
constexpr Route kBitByRoutine = Own(ShrBitThroughRoutine);
constexpr Route kThroughSV2 = Own(ShrDwordThroughSV2);
constexpr Route kConstantByRoutine = Own(ShrConstantThroughRoutine);
constexpr RouteRow Refused(const char* operands) { return {operands, {kNo, kNo, kNo, kNo, kNo}}; }

// By operand pair; results A, B, T, W, D. A bit value (T first) is refused
// before the table.
const RouteRow kShiftRightRoutes[] = {
    {"BB", {Own(ShrBBA), Own(ShrBBB), kBitByRoutine, Own(ShrBBW), Own(ShrBBD)}},
    {"BC", {Own(ShrBCA), Own(ShrBCB), Own(ShrConstantBit), Own(ShrBCW), Own(ShrBCD)}},
    {"BT", {kNo, kNo, kNo, kNo, Own(ShrBTD)}},
    {"BW", {As("BBA"), As("BBB"), kBitByRoutine, As("BBW"), As("BBD")}},
    {"BD", {As("BBA"), As("BBB"), As("BWT"), As("BBW"), As("BBD")}},
    {"CB", {Own(ShrCBA), Own(ShrCBB), kConstantByRoutine, kConstantByRoutine, kConstantByRoutine}},
    {"CC", {kFold, kFold, kFold, kFold, kFold}},
    Refused("CT"),
    {"CW", {As("CBA"), As("CBB"), As("CBT"), As("CBW"), As("CBD")}},
    {"CD", {As("CBA"), As("CBB"), As("CBT"), As("CBW"), As("CBD")}},
    {"WB", {Own(ShrWordIntoW), Own(ShrWBB), kBitByRoutine, Own(ShrWBW), Own(ShrWBD)}},
    {"WC", {Own(ShrWCA), Own(ShrWCB), Own(ShrConstantBit), Own(ShrWCW), Own(ShrWCD)}},
    {"WT", {kNo, kNo, kNo, kNo, Own(ShrWTD)}},
    {"WW", {Own(ShrWordIntoW), As("WBB"), kBitByRoutine, Own(ShrWWW), As("WBD")}},
    {"WD", {As("WBA"), As("WBB"), As("WBT"), As("WBW"), As("WBD")}},
    {"DB", {kThroughSV2, kThroughSV2, kThroughSV2, kThroughSV2, Own(ShrDBD)}},
    {"DC", {Own(ShrDCA), Own(ShrDCB), Own(ShrConstantBit), Own(ShrDCW), Own(ShrDCD)}},
    Refused("DT"),
    {"DW", {As("DBA"), As("DBB"), As("DBT"), As("DBW"), As("DBD")}},
    {"DD", {As("DBA"), As("DBB"), As("DBT"), As("DBW"), As("DBD")}},
};

}  // namespace

void IntShr(const Operation& op) {
    if (op.LeftLetter() == 'T') Unsupported(op);
    else RunRoute("IntShr", kShiftRightRoutes, WithWregResult(op));
}
