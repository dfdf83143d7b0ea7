#include "expressions/shift_support.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "driver/banks.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/symbols.h"
#include "expressions/integer_conventions.h"

namespace {

// The fixed targets of the loops that make no labels: the bz jumps over the
// four loop instructions, the bra goes back to the bcf. Each instruction
// takes two bytes, and nothing in these loops switches banks.
const char* const kOverLoop = "$ + 10";
const char* const kBackToClear = "$ - 6";

std::string FirstBanked(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (!IsAccessName(name)) return name;
    return "";
}

// bcf STATUS,C; the rotation of D; decfsz WREG,F; bra back to the bcf.
void RelativeByteLoop(ShiftWay way, const std::string& D) {
    AsmBz(kOverLoop);
    AsmClrc();
    RotateInPlace(way, D);
    AsmDecfsz("WREG", ToF);
    AsmBra(kBackToClear);
}

// The loop with the count in W and Z set from it.
void LoopOnCountInW(const CountLoop& loop) {
    const LabelMaker newLabel = LabelMakerOf(loop.way);
    std::string top, exit;
    if (loop.exitFirst) {
        exit = newLabel();
        top = newLabel();
    } else {
        top = newLabel();
        exit = newLabel();
    }
    if (!loop.bankFirst.empty()) SelectBankFor(loop.bankFirst);
    AsmBz(exit);
    const uint32_t bankAtTest = Asm.CurrentBank;
    EmitLine(top);
    AsmClrc();
    for (const std::string& name : loop.rotated) RotateInPlace(loop.way, name);
    CloseLoop(top, bankAtTest, FirstBanked(loop.rotated));
    JoinLabel(exit, bankAtTest);
}

}  // namespace

LabelMaker LabelMakerOf(ShiftWay way) { return way == ShiftWay::Left ? ShlNewLabel : ShrNewLabel; }

void RotateInPlace(ShiftWay way, const std::string& name) {
    if (way == ShiftWay::Left) AsmRlcf(name, ToF);
    else AsmRrcf(name, ToF);
}

void CloseLoop(const std::string& label, uint32_t bankAtLabel, const std::string& firstBanked) {
    if (!firstBanked.empty() && BankOfAddress(AddressOf(firstBanked)) == bankAtLabel) SelectBankFor(firstBanked);
    AsmDecfsz("WREG", ToF);
    AsmBra(label);
}

void RunCountLoop(const std::string& count, const CountLoop& loop) {
    AsmMovf(count, ToW);
    LoopOnCountInW(loop);
}

std::string CountBeforeDestination(const Operation& op, int width) {
    if (!BytesOverlap(op.right.text, 1, op.dest.text, width)) return op.right.text;
    AsmMovff(op.right.text, "PRODL", "");
    return "PRODL";
}

void CopyAndLoop(const Operation& op, int width, Copy copy, bool copyInPlace, const CountLoop& loop) {
    std::string count = op.right.text;
    if (copyInPlace || !SameVariable(op.dest.text, op.left.text)) {
        count = CountBeforeDestination(op, width);
        copy(op.left.text, op.dest.text);
    }
    RunCountLoop(count, loop);
}

void ConstantByteIntoW(const Operation& op, ShiftWay way, uint32_t k0) {
    const std::string& R = op.right.text;
    if (IsWregName(R)) {
        AsmMovwf("PRODH");
        MoveConst8(Decimal(k0), "PRODL");
        AsmMovf("PRODH", ToW);
        RelativeByteLoop(way, "PRODL");
        MoveToW("PRODL");
        return;
    }
    // W holds the value and PRODL counts down; Z from the movf of the
    // count survives movwf and movlw.
    const std::string exit = LabelMakerOf(way)();
    AsmMovf(R, ToW);
    AsmMovwf("PRODL");
    const uint32_t bankAtTest = Asm.CurrentBank;
    LoadW(Decimal(k0));
    AsmBz(exit);
    AsmClrc();
    RotateInPlace(way, "WREG");
    AsmDecfsz("PRODL", ToF);
    AsmBra(kBackToClear);
    JoinLabel(exit, bankAtTest);
    ResetBank();
}

void ConstantByteIntoByte(const Operation& op, ShiftWay way, uint32_t k0) {
    const std::string &R = op.right.text, &D = op.dest.text;
    std::string count = R;
    if (SameVariable(D, R)) {
        AsmMovff(D, "PRODL", "");
        AsmMovlw(Decimal(k0));
        AsmMovwf(D);
        count = "PRODL";
    } else {
        MoveConst8(Decimal(k0), D);
    }
    if (way == ShiftWay::Right && Driver.RelativeBranchMode == 1) {
        // D's bank before the test, so that no movlb falls inside the loop.
        AsmMovf(count, ToW);
        SelectBankFor(D);
        RelativeByteLoop(way, D);
        return;
    }
    RunCountLoop(count, {way, {D}});
    ResetBank();
}

void ByteShiftedIntoW(const Operation& op, ShiftWay way) {
    Move8(op.left.text, "PRODL");
    RunCountLoop(op.right.text, {way, {"PRODL"}});
    AsmMovf("PRODL", ToW);
    ResetBank();
}

void ByteShiftedIntoByte(const Operation& op, ShiftWay way) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool relative = Driver.RelativeBranchMode == 1;
    if (SameVariable(D, L)) {
        AsmMovf(R, ToW);
    } else if (SameVariable(D, R)) {
        // The count reaches W before the destination is overwritten.
        AsmMovf(D, ToW);
        if (relative && OutsideMovffRangeByName(L, D)) AsmMovffl(L, D, "");
        else if (relative) AsmMovff(L, D, "");
        else Move8(L, D);
    } else {
        Move8(L, D);
        AsmMovf(R, ToW);
    }
    if (relative) {
        SelectBankFor(D);
        RelativeByteLoop(way, D);
        return;
    }
    LoopOnCountInW({way, {D}, D});
    ResetBank();
}

void ClearUpperWord(const Operation& op) {
    AsmClrf(ByteName(op.dest.text, 2));
    AsmClrf(ByteName(op.dest.text, 3));
}

Operation WithWregResult(const Operation& op) {
    if (op.ResultLetter() != 'B' || !IsWregName(op.dest.text)) return op;
    return WithCode(op, std::string{op.LeftLetter(), op.RightLetter(), 'A'}.c_str());
}

int WidthOf(char letter) { return letter == 'W' ? 2 : letter == 'D' ? 4 : 1; }
