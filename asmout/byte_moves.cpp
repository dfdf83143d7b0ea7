#include "asmout/byte_moves.h"

#include "asmout/asm_state.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "driver/device.h"
#include "driver/symbols.h"

#include <functional>
#include <vector>

namespace {

// Copies bytes 0 to `count`-1 of src into the same bytes of dst, highest
// first; lowest first where dst starts below src within its bytes, since
// there the highest-first order overwrites source bytes before it reads
// them (a WORD copied into one declared a byte lower).
// `from` and `to` are the addresses of src and dst.
void CopyBytesAt(const std::string& src, const std::string& dst, int count, uint32_t from, uint32_t to) {
    const bool lowestFirst = to < from && from < to + static_cast<uint32_t>(count);
    for (int j = 0; j < count; ++j) {
        const int k = lowestFirst ? j : count - 1 - j;
        Move8(ByteName(src, k), ByteName(dst, k));
    }
}

void CopyBytes(const std::string& src, const std::string& dst, int count) {
    if (!WritesCode()) return;
    const uint32_t from = AddressOf(src), to = AddressOf(dst);
    CopyBytesAt(src, dst, count, from, to);
}

void CopyUnlessSameAddress(const std::string& src, const std::string& dst, int count) {
    if (!WritesCode()) return;
    const uint32_t from = AddressOf(src), to = AddressOf(dst);
    if (from != to) CopyBytesAt(src, dst, count, from, to);
}

// Clears bytes `from` to `to`-1 of dst, highest first, around `copyLow`.
// Clearing comes first unless a source byte lies in a cleared byte (as in
// W = W.HIGHBYTE), where the copy must read it before it is cleared.
void ExtendWithZeros(const std::vector<std::string>& sourceBytes, const std::string& dst, int from, int to,
                     const std::function<void()>& copyLow) {
    if (!WritesCode()) return;
    bool copyFirst = false;
    for (int k = from; k < to; ++k) {
        const uint32_t cleared = AddressOf(ByteName(dst, k));
        for (const std::string& source : sourceBytes) copyFirst |= AddressOf(source) == cleared;
    }
    if (copyFirst) copyLow();
    for (int k = to - 1; k >= from; --k) AsmClrf(ByteName(dst, k));
    if (!copyFirst) copyLow();
}

}  // namespace

bool IsWregName(const std::string& name) { return AddressOf(name) == Device.WregAddress; }

void Move8(const std::string& src, const std::string& dst) {
    if (!WritesCode()) return;
    const uint32_t a = AddressOf(src), b = AddressOf(dst);
    if (a == b) return;
    if (a == Device.WregAddress) EmitSingleOperandAt(Instr::Movwf, dst, b);
    else if (b == Device.WregAddress) EmitByteOrientedAt(Instr::Movf, src, a, 0);
    else AsmMovff(src, dst, "");
}

void Move16(const std::string& src, const std::string& dst) { CopyUnlessSameAddress(src, dst, 2); }
void Move32(const std::string& src, const std::string& dst) { CopyUnlessSameAddress(src, dst, 4); }
void MoveFloat(const std::string& src, const std::string& dst) { CopyUnlessSameAddress(src, dst, 4); }

void Move16To8(const std::string& src, const std::string& dst) { Move8(src, dst); }
void Move32To8(const std::string& src, const std::string& dst) { Move8(src, dst); }
void Move32To16(const std::string& src, const std::string& dst) { CopyBytes(src, dst, 2); }

void Move8To16(const std::string& src, const std::string& dst) {
    ExtendWithZeros({src}, dst, 1, 2, [&] {
        if (IsWregName(src)) AsmMovwf(dst);
        else AsmMovff(src, dst, "");
    });
}

void Move8To32(const std::string& src, const std::string& dst) {
    ExtendWithZeros({src}, dst, 1, 4, [&] {
        if (IsWregName(src)) AsmMovwf(dst);
        else Move8(src, dst);
    });
}

void Move16To32(const std::string& src, const std::string& dst) {
    ExtendWithZeros({src, ByteName(src, 1)}, dst, 2, 4, [&] { CopyBytes(src, dst, 2); });
}

void MoveToW(const std::string& name) {
    if (!WritesCode()) return;
    const uint32_t address = AddressOf(name);
    if (address != Device.WregAddress) EmitByteOrientedAt(Instr::Movf, name, address, 0);
}

void Move16ToW(const std::string& name) { AsmMovf(name, 0); }
void Move32ToW(const std::string& name) { AsmMovf(name, 0); }

void MoveWTo16(const std::string& dst) {
    AsmClrf(ByteName(dst, 1));
    AsmMovwf(dst);
}

void MoveWTo32(const std::string& dst) {
    for (int k = 3; k >= 1; --k) AsmClrf(ByteName(dst, k));
    AsmMovwf(dst);
}

void StoreWAndHigh(const std::string& src, const std::string& dst) {
    AsmMovwf(dst);
    Move8(ByteName(src, 1), ByteName(dst, 1));
}

void Move24ToTblptr(const std::string& src) {
    Move8(ByteName(src, 2), "TBLPTRU");
    Move8(ByteName(src, 1), "TBLPTRH");
    Move8(src, "TBLPTRL");
}
