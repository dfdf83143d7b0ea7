/*
 * Turns an integer operation, whose three-letter code names the left operand, right operand and
 * result, into PIC assembly by way of a family's route table. RunRoute looks the code up and
 * either runs the family's own shape or rewrites the code and operands and calls itself again,
 * adding the upper bytes the forwarded code leaves unwritten. The small emit helpers hand values
 * on in W and the STATUS flags, so the order of their calls matters. Label numbering and bank
 * tracking share the state in Asm.
 */
#include "expressions/integer_conventions.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "driver/banks.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/symbols.h"
#include "library/routine_flags.h"

#include <cstring>

uint32_t ConstantValue(const std::string& text) { return DecimalTextValue(text); }

// The shift works on the 32-bit pattern, so a negative constant is sign-filled: byte 3 of "-2" is
// 255.
uint32_t ConstantByte(const std::string& text, int k) { return (ConstantValue(text) >> (8 * k)) & 0xFF; }

std::string Decimal(uint32_t value) { return std::to_string(value); }

void MovlwValue(uint32_t value) { AsmMovlw(Decimal(value)); }

bool SameVariable(const std::string& a, const std::string& b) { return AddressOf(a) == AddressOf(b); }

bool IsWregOperand(const std::string& text) {
    uint32_t address;
    // The address is filled in only by a successful lookup, so the comparison has to come last.
    return Device.WregAddress != 0 && FindSymbolAddress(text, address) && address == Device.WregAddress;
}

void StoreWResult(const Operation& op) {
    switch (op.ResultLetter()) {
    case 'B': AsmMovwf(op.dest.text); break;
    case 'T': MoveWToBit(op.dest.text, op.dest.bit); break;
    case 'W': MoveWTo16(op.dest.text); break;
    case 'D': MoveWTo32(op.dest.text); break;
    default: break;
    }
}

void ZeroTestStore(const std::string& dest, uint8_t bit) {
    // A bank select written between a skip and its store would itself be the skipped instruction.
    // Selecting a bank leaves the Z flag (STATUS bit 2) as it was.
    SelectBankFor(dest);
    AsmBtfsc("STATUS", 2);
    AsmBcf(dest, bit);
    AsmBtfss("STATUS", 2);
    AsmBsf(dest, bit);
}

void AddLiteralWhenBitSet(const std::string& base, const OperationOperand& bit, const char* literal) {
    MoveToW(base);
    AsmBtfscBanked(bit.text, bit.bit);
    // Literal 255 acts as minus 1 modulo 256: a base of 5 becomes 4, and 0 wraps to 255.
    AsmAddlw(literal);
}

void BothBitsSetToW(const Operation& op) {
    // W starts at 1 and either clear bit wipes it; a set bit skips its clrw.
    AsmMovlw("1");
    AsmBtfssBanked(op.left.text, op.left.bit);
    AsmClrw();
    AsmBtfssBanked(op.right.text, op.right.bit);
    AsmClrw();
}

void StoreBitsExclusiveOr(const Operation& op) {
    // Each of clrw, addlw and xorlw sets Z, so the flag fits W whichever ran last and needs no
    // extra test. With both bits set W goes 0, 1, 0 and Z ends set; with only the right one set it
    // ends at 1.
    AsmClrw();
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmAddlw("1");
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmXorlw("1");
    ZeroTestStore(op.dest.text, op.dest.bit);
}

void CarryIntoClearedByte(void (*withCarry)(const std::string&, int32_t), uint32_t literal, const std::string& dest,
                          int j) {
    // Neither movlw nor clrf touches the carry, so the one left by the byte below survives until
    // `withCarry` uses it. Literal 18 with carry set gives 19 through addwfc.
    MovlwValue(literal);
    AsmClrf(ByteName(dest, j));
    withCarry(ByteName(dest, j), ToF);
}

void StoreBitPlusConstant(const OperationOperand& bit, const std::string& constant, const Operation& op) {
    const std::string& dest = op.dest.text;
    if ((ConstantValue(constant) & 1) == 0) {
        MoveBitToBit(bit.text, bit.bit, dest, op.dest.bit);
        return;
    }
    // STATUS bit 1 ends as the inverse of the source bit, and holding it there lets the bank
    // change and the destination be the source bit itself. For a set bit and K = 3 the sum is 4:
    // the skip leaves the flag clear, and the destination bit is cleared.
    AsmClrdc();
    AsmBtfssBanked(bit.text, bit.bit);
    AsmSetdc();
    SelectBankFor(dest);
    AsmBtfsc("STATUS", 1);
    AsmBsf(dest, op.dest.bit);
    AsmBtfss("STATUS", 1);
    AsmBcf(dest, op.dest.bit);
}

void FoldConstants(const Operation& op, uint32_t (*combine)(uint32_t, uint32_t)) {
    const uint32_t value = combine(ConstantValue(op.left.text), ConstantValue(op.right.text));
    // The result is passed on as signed text: 3 minus 5 wraps to 4294967294 and becomes "-2".
    const std::string text = std::to_string(static_cast<int32_t>(value));
    const std::string& dest = op.dest.text;
    switch (op.ResultLetter()) {
    case 'A': LoadW(text); break;
    case 'B': MoveConst8(text, dest); break;
    case 'T': MoveConstToBit(text, dest, op.dest.bit); break;
    case 'W': MoveConst16(text, dest); break;
    default: MoveConst32(text, dest); break;
    }
}

namespace {

// From a counter of 1 this yields 1 and leaves 2, while AddFirst yields 2 and leaves 2. The two
// styles can therefore give the same number, but each prefix keeps to one style, so whole labels
// stay distinct.
std::string CountFirst(const char* prefix) { return prefix + std::to_string(Asm.LabelCounter++); }
std::string AddFirst(const char* prefix) { return prefix + std::to_string(++Asm.LabelCounter); }

}  // namespace

std::string DivNewLabel() { return CountFirst("QM_D_LBL"); }
std::string ShlNewLabel() { return AddFirst("QML_LBL"); }
std::string ShrNewLabel() { return AddFirst("QMR_LBL"); }
std::string SubNewLabel() { return AddFirst("QM_S_LBL"); }
std::string FloatNewLabel() { return AddFirst("QM_F_LBL"); }

void PlaceLocalLabel(const std::string& label) { EmitLine(label); }

void JoinLabel(const std::string& label, uint32_t bankOnJump) {
    EmitLine(label);
    JoinBanks(bankOnJump);
}

void DoWhenBit(bool sense, const std::string& tested, uint8_t bit, const std::string& target,
               const std::function<void()>& instruction, std::string (*newLabel)()) {
    if (SkipCanGuard(tested, target)) {
        (sense ? AsmBtfscBanked : AsmBtfssBanked)(tested, bit);
        instruction();
        return;
    }
    const std::string label = newLabel();
    (sense ? AsmBtfssBanked : AsmBtfscBanked)(tested, bit);
    // Taken after the bit test, which may select a bank, and before the instruction, which may
    // select another: this is the bank in force when the branch is taken.
    const uint32_t bankOnJump = Asm.CurrentBank;
    AsmBra(label);
    instruction();
    JoinLabel(label, bankOnJump);
    if (Driver.RelativeBranchMode != 1) ResetBank();
}

void NeedDvd16x16() { LibraryNeeded[QM_DVD16x16] = 1; }
void NeedDivU32x32() { LibraryNeeded[QM_DIV_U_32X32] = 1; }
void NeedMult16x16() { LibraryNeeded[QM_MULT16x16] = 1; }
void NeedMult32x32() { LibraryNeeded[QM_MULT32x32] = 1; }

Operation WithCode(const Operation& op, const char* code) {
    Operation next = op;
    next.code = code;
    return next;
}

Operation Swap(const Operation& op, const char* code) {
    Operation next = op;
    std::swap(next.left, next.right);
    // Without a given code the first two letters trade places and the result letter stays: "BWD"
    // becomes "WBD".
    next.code = code ? std::string(code) : std::string{op.code[1], op.code[0], op.code[2]};
    return next;
}

namespace {

const Route* FindRoute(std::span<const RouteRow> table, const std::string& code) {
    const char* const results = "ABTWD";
    // The position in this string is the column in the row: "BWT" uses row "BW", entry 2. The
    // order must match that of RouteRow's results.
    const char* result = std::strchr(results, code[2]);
    if (!result) return nullptr;
    for (const RouteRow& row : table)
        if (row.operands[0] == code[0] && row.operands[1] == code[1]) return &row.results[result - results];
    return nullptr;
}

// The bit operand as 0 or 1 in a byte of its own.
OperationOperand ViaScratch(const OperationOperand& bitOperand, const char* scratch) {
    MoveBitTo8(bitOperand.text, bitOperand.bit, scratch);
    return {scratch, 0};
}

// The bytes that an operand or result of the letter covers: a bit its
// byte's, a constant none.
int BytesOf(char letter) {
    switch (letter) {
    case 'B':
    case 'T': return 1;
    case 'W': return 2;
    case 'D': return 4;
    default: return 0;
    }
}

const char* const kResultScratch = "QM_SV6";

// The destination shares bytes with an operand that the shapes do not take
// for the destination itself: one at another address (X.HIGHBYTE = X >> 6),
// or a bit in its bytes. Shapes write the destination while they still
// read their operands, so such an operation works into a scratch of its
// own, QM_SV6, which no integer shape or routine uses, and the result is
// copied over.
bool WritesOverAnOperand(const Operation& op) {
    const char result = op.ResultLetter();
    // Unknown names are reported where the shapes use them. Each name is
    // looked up once: this runs for every operation.
    uint32_t dest;
    // An A result writes no destination bytes. The scratch name is refused so that RunRoute's
    // second call, which already targets it, does not redirect again.
    if (result == 'A' || result == 'T' || op.dest.text == kResultScratch || !FindSymbolAddress(op.dest.text, dest))
        return false;
    auto over = [&](const OperationOperand& operand, char letter) {
        uint32_t at;
        if (BytesOf(letter) == 0 || !FindSymbolAddress(operand.text, at)) return false;
        // A word at address 32 and a byte operand at 33 overlap at different addresses, so the
        // scratch is used. An operand starting at the destination's own address counts only when
        // it is a bit.
        return AddressesOverlap(dest, BytesOf(result), at, BytesOf(letter)) && (letter == 'T' || at != dest);
    };
    return over(op.left, op.LeftLetter()) || over(op.right, op.RightLetter());
}

void CopyResult(char result, const std::string& dest) {
    (result == 'B' ? Move8 : result == 'W' ? Move16 : Move32)(kResultScratch, dest);
}

// The upper bytes of a dword destination after a forwarded code.
void WriteTail(Tail tail, const Operation& op) {
    const std::string& D = op.dest.text;
    // These picks mean something only if the operation has such an operand, so a table entry's
    // tail must suit its operand letters.
    const OperationOperand& constant = op.LeftLetter() == 'C' ? op.left : op.right;
    const OperationOperand& dword = op.LeftLetter() == 'D' ? op.left : op.right;
    switch (tail) {
    case Tail::None: return;
    case Tail::W32: MoveWTo32(D); return;
    case Tail::ClearUpperWord:
        AsmClrf(ByteName(D, 2));
        AsmClrf(ByteName(D, 3));
        return;
    case Tail::ConstantUpperBytes:
        // For the constant 70000, byte 2 is 1 and byte 3 is 0.
        for (int k = 2; k <= 3; ++k) MoveConst8(Decimal(ConstantByte(constant.text, k)), ByteName(D, k));
        return;
    case Tail::DwordUpperBytes:
        for (int k = 2; k <= 3; ++k) Move8(ByteName(dword.text, k), ByteName(D, k));
        return;
    }
}

}  // namespace

void RunRoute(const char* family, std::span<const RouteRow> table, const Operation& op) {
    // Tested on the code as first given, with its full result width, so bytes that a tail writes
    // later are covered too.
    if (WritesOverAnOperand(op)) {
        Operation intoScratch = op;
        intoScratch.dest = {kResultScratch};
        RunRoute(family, table, intoScratch);
        CopyResult(op.ResultLetter(), op.dest.text);
        return;
    }
    const Route* route = FindRoute(table, op.code);
    // A table entry left at its defaults is Own with no shape, and counts as unsupported just like
    // a missing row.
    if (!route || (route->arrange == Arrange::Own && !route->own)) {
        ReportUnsupportedCode(family, op);
        return;
    }
    if (route->arrange == Arrange::Own) {
        route->own(op);
        return;
    }
    Operation next = WithCode(op, route->code ? route->code : op.code.c_str());
    switch (route->arrange) {
    case Arrange::Own:
    case Arrange::Same: break;
    case Arrange::Swap: next = Swap(op, route->code); break;
    case Arrange::LeftViaSV5: next.left = ViaScratch(op.left, "QM_SV5"); break;
    case Arrange::RightViaSV5: next.right = ViaScratch(op.right, "QM_SV5"); break;
    case Arrange::BothViaSV5:
        next.left = ViaScratch(op.left, "QM_SV5");
        // Both copies must exist at once, so the second bit gets a byte of its own.
        next.right = ViaScratch(op.right, "QM_SV5H");
        break;
    }
    // Every chain of forwards in a table must end at an Own entry, since a cycle would recurse
    // without end.
    RunRoute(family, table, next);
    // Takes the original operation, whose operands are not yet swapped or replaced by scratch
    // bytes. It must directly follow the forwarded code, because the W32 tail reads the W that
    // code left.
    WriteTail(route->tail, op);
}
