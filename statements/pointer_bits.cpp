// Single bits through FSR0: the address variable is copied into FSR0, and
// the runtime routines turn a run-time bit number into the byte's mask
// (QM_INDTOBIT), write the carry into the masked bits (QM_CTOIND) or read
// one bit (QM_GETA_BIT). A value's bit 0 reaches QM_CTOIND in the carry.
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "library/routine_flags.h"
#include "statements/memory_opcodes.h"
#include "statements/operand_readers.h"

namespace {

void PointAt(const std::string& address) { Move16(address, "FSR0L"); }

// FSR0 on the byte, the mask of bit `bit` (a variable) in QM_SV0.
void MaskOfBitNumber(const std::string& bit) {
    LibraryNeeded[QM_INDTOBIT] = 1;
    AsmMovf(bit, 0);
    CallRoutine("QM_INDTOBIT");
}

// The constants of the opcodes, reported where they do not fit: a mask of
// the byte's bits, and a value of which bit 0 is written.
bool IsMask(const std::string& mask) { return ConstantOperand(mask, 0, 255, kConstantKind).has_value(); }
bool IsByteValue(const std::string& value) { return ConstantOperand(value, -128, 255, kConstantKind).has_value(); }

void MaskOfConstant(const std::string& mask) { MoveConst8(mask, "QM_SV0"); }

// The carry into the masked bits of the byte at FSR0. The variable keeps
// its value: it is rotated into W.
void StoreBit0OfVariable(const std::string& value) {
    LibraryNeeded[QM_CTOIND] = 1;
    AsmRrcf(value, 0);
    CallRoutine("QM_CTOIND");
}

void StoreBit0OfConstant(const std::string& value) {
    LibraryNeeded[QM_CTOIND] = 1;
    LoadW(value);
    AsmRrcf("WREG", 1);
    CallRoutine("QM_CTOIND");
}

}  // namespace

void SetBit(const std::string& address, const std::string& bit, const std::string& value) {
    PointAt(address);
    MaskOfBitNumber(bit);
    StoreBit0OfVariable(value);
}

void SetBitConst(const std::string& address, const std::string& mask, const std::string& value) {
    if (!IsMask(mask)) return;
    PointAt(address);
    MaskOfConstant(mask);
    StoreBit0OfVariable(value);
}

void SetBit_C08(const std::string& address, const std::string& bit, const std::string& value) {
    if (!IsByteValue(value)) return;
    PointAt(address);
    MaskOfBitNumber(bit);
    StoreBit0OfConstant(value);
}

void SetBitConst_C08(const std::string& address, const std::string& mask, const std::string& value) {
    if (!IsMask(mask) || !IsByteValue(value)) return;
    PointAt(address);
    MaskOfConstant(mask);
    StoreBit0OfConstant(value);
}

void GetBit(const std::string& address, const std::string& bit, const std::string& destination) {
    LibraryNeeded[QM_GETA_BIT] = 1;
    PointAt(address);
    AsmMovf(bit, 0);
    CallRoutine("QM_GETA_BIT");
    AsmMovwf(destination);
}

// 1 when any bit of the mask is set. The byte is read before the
// destination is written, since the pointer may point at the destination
// itself; the skip covers a movlw alone.
void GetBitConst(const std::string& address, const std::string& mask, const std::string& destination) {
    if (!IsMask(mask)) return;
    PointAt(address);
    AsmMovlw(mask);
    AsmAndwf("INDF0", 0);
    AsmMovlw("0");
    AsmSkpz();
    AsmMovlw("1");
    AsmMovwf(destination);
}
