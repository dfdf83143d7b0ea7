/*
 * Turns one row of a shift table into assembly text. The first row whose range holds the count is
 * picked, one of its two step lists is chosen by whether destination and value are the same
 * variable, and the steps are written in order. Symbolic registers become byte names of the
 * operation's operands, and a small loop record carries the label and bank state from a loop's
 * start to its end.
 */
#include "expressions/shift_steps.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "driver/banks.h"
#include "driver/errors.h"
#include "expressions/integer_conventions.h"

#include <algorithm>

using namespace shift_steps;

namespace {

// The subtractions rely on the enumerators of each operand being consecutive, lowest byte first:
// LHH - L is 2, so byte 2 of the left operand is named.
std::string NameOf(Reg r, const Operation& op) {
    switch (r) {
    case L:
    case LH:
    case LHH:
    case LHHH: return ByteName(op.left.text, r - L);
    case D:
    case DH:
    case DHH:
    case DHHH: return ByteName(op.dest.text, r - D);
    case W: return "WREG";
    case PL: return "PRODL";
    case PH: return "PRODH";
    default: return ByteName("QM_SV2", r - SV2);
    }
}

// The loop being written: its label, the bank selected at the label and the
// first banked register its body names.
struct OpenLoop {
    std::string label;
    uint32_t bank = 0;
    std::string firstBanked;
};

// Keeps just the first name that is not an access name, and only while a loop is open, which a
// non-empty label marks.
void NoteRegister(OpenLoop& loop, const std::string& name) {
    if (!loop.label.empty() && loop.firstBanked.empty() && !IsAccessName(name)) loop.firstBanked = name;
}

void RunStep(const Step& s, const Operation& op, int32_t count, ShiftWay way, OpenLoop& loop) {
    const std::string a = NameOf(s.a, op), b = NameOf(s.b, op);
    switch (s.op) {
    case Op::Loop:
        // W holds the passes left, so the loop body must leave it alone. Count 13 with k = 8 gives
        // 5 passes; a difference of 0 would give 256, since decfsz decrements before it tests.
        AsmMovlw(std::to_string(count - s.k));
        loop = {LabelMakerOf(way)(), Asm.CurrentBank, ""};
        EmitLine(loop.label);
        return;
    case Op::EndLoop:
        CloseLoop(loop.label, loop.bank, loop.firstBanked);
        // The emptied label stops later steps from being noted as loop body.
        loop = {};
        return;
    case Op::ClrC: AsmClrc(); return;
    case Op::Andlw: AsmAndlw(Decimal(static_cast<uint32_t>(s.k))); return;
    case Op::Movlw: MovlwValue(static_cast<uint32_t>(s.k)); return;
    case Op::Mov8: Move8(a, b); return;
    case Op::Movff: AsmMovff(a, b, ""); return;
    case Op::Mov16: Move16(a, b); return;
    case Op::Mov32: Move32(a, b); return;
    case Op::Mov8To16: Move8To16(a, b); return;
    case Op::Mov8To32: Move8To32(a, b); return;
    case Op::Mov16To32: Move16To32(a, b); return;
    case Op::Mov32To16: Move32To16(a, b); return;
    case Op::Reset: ResetBank(); return;
    default: break;
    }
    NoteRegister(loop, a);
    switch (s.op) {
    case Op::RlcF: AsmRlcf(a, ToF); break;
    case Op::RlcW: AsmRlcf(a, ToW); break;
    case Op::RrcF: AsmRrcf(a, ToF); break;
    case Op::RrcW: AsmRrcf(a, ToW); break;
    case Op::RlncF: AsmRlncf(a, ToF); break;
    case Op::RlncW: AsmRlncf(a, ToW); break;
    case Op::RrncF: AsmRrncf(a, ToF); break;
    case Op::SwapF: AsmSwapf(a, ToF); break;
    case Op::SwapW: AsmSwapf(a, ToW); break;
    case Op::MovfW: AsmMovf(a, ToW); break;
    case Op::MovToW: MoveToW(a); break;
    case Op::AddwfW: AsmAddwf(a, ToW); break;
    case Op::Movwf: AsmMovwf(a); break;
    case Op::Clrf: AsmClrf(a); break;
    case Op::AndwfF: AsmAndwf(a, ToF); break;
    case Op::Clr16: MoveConst16("0", a); break;
    case Op::Clr32: MoveConst32("0", a); break;
    default: break;
    }
}

}  // namespace

bool RunShiftTable(std::span<const ShiftRow> table, const Operation& op, int32_t count, ShiftWay way) {
    for (const ShiftRow& row : table) {
        if (count < row.from || count > row.to) continue;
        // A row with empty in-place lines but filled others, such as a count of 0, writes nothing
        // in place and still counts as handled.
        const bool inPlace = row.otherwise.empty() || SameVariable(op.dest.text, op.left.text);
        OpenLoop loop;
        for (const Step& s : inPlace ? row.inPlace : row.otherwise) RunStep(s, op, count, way, loop);
        return true;
    }
    return false;
}

// 32 shifts every bit of any operand out, and so does every larger count,
// 256 and 2^31 as well: the count is never taken modulo anything.
int32_t ConstantCount(const Operation& op) {
    // The minimum is taken while the value is unsigned; cast first, 2^31 would become negative and
    // miss the limit.
    return static_cast<int32_t>(std::min<uint32_t>(ConstantValue(op.right.text), 32));
}
