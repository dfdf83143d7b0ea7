/*
 * Emits the assembly that converts bytes, words, DWORDs and bits to floats and back by calling
 * runtime routines. Operands pass through the accumulator QM_SV5, and a float bound for QM_SV6 is
 * made in QM_SV5 first. On the way back, a truncation leaves its integer split between QM_SV5 and
 * W, so the matching store must follow before either is reused.
 */
#include "asmout/float_moves.h"

#include "asmout/asm_state.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "library/routine_flags.h"

namespace {

// Operand names are compared with these as exact text, case included; another spelling of the same
// register still gets its move.
const char* const kSV5 = "QM_SV5";
const char* const kSV6 = "QM_SV6";

// The routine goes into the library; set in every pass, like all flags.
void Need(Routine routine) { LibraryNeeded[routine] = 1; }

// A float truncated to an integer by `routine`: the source through QM_SV5.
void Truncate(const std::string& src, Routine routine, const char* name) {
    Need(routine);
    LoadSV5(src);
    CallRoutine(name);
}

// The signed routine serves bytes, words and bits, whose ranges all fit a signed 32-bit integer:
// 65535.0 gives 65535.
void TruncateFloatInSV5(const std::string& src) { Truncate(src, QM_FLOAT_SIGN_32, "QM_FLOAT_SIGN_32"); }

}  // namespace

void Move8ToFloat(const std::string& src, const std::string& dst) {
    U8ToFloatSV5(src);
    MoveFloat(kSV5, dst);
}

void MoveBitToFloat(const std::string& src, uint8_t bit, const std::string& dst) {
    Need(QM_U8_FLOAT);
    MoveBitTo8(src, bit, kSV5);
    CallRoutine("QM_U8_FLOAT");
    MoveFloat(kSV5, dst);
}

void Move16ToFloat(const std::string& src, const std::string& dst) {
    Need(QM_U16_FLOAT);
    Move8(ByteName(src, 1), "QM_SV5H");
    Move8(src, kSV5);
    CallRoutine("QM_U16_FLOAT");
    MoveFloat(kSV5, dst);
}

// A DWORD is unsigned: 4294967295 becomes 4294967295.0, not -1.0.
void Move32ToFloat(const std::string& src, const std::string& dst) {
    Need(QM_U32_FLOAT);
    // Source bytes already in QM_SV5 are where the routine reads them.
    if (src != kSV5)
        for (int k = 0; k < 4; ++k) Move8(ByteName(src, k), ByteName(kSV5, k));
    CallRoutine("QM_U32_FLOAT");
    MoveFloat(kSV5, dst);
}

// Keeps only the integer's lowest byte: 300.0 truncates to 300, 0x12C, and stores 0x2C, which is
// 44.
void MoveFloatTo8(const std::string& src, const std::string& dst) {
    TruncateFloatInSV5(src);
    StoreInt32ResultTo8(dst);
}

void MoveFloatTo16(const std::string& src, const std::string& dst) {
    TruncateFloatInSV5(src);
    StoreInt32ResultTo16(dst);
}

// A DWORD is unsigned: 3000000000.0 becomes 3000000000, not 2147483647.
void MoveFloatTo32(const std::string& src, const std::string& dst) {
    Truncate(src, QM_FLOAT_U32, "QM_FLOAT_U32");
    StoreInt32ResultTo32(dst);
}

void MoveFloatToBit(const std::string& src, const std::string& dst, uint8_t bit) {
    TruncateFloatInSV5(src);
    StoreInt32ResultToBit(dst, bit);
}

void LoadSV5(const std::string& name) {
    if (name != kSV5) MoveFloat(name, kSV5);
}

void LoadSV6(const std::string& name) {
    if (name != kSV6) MoveFloat(name, kSV6);
}

void StoreSV5(const std::string& name) {
    if (name != kSV5) MoveFloat(kSV5, name);
}

void U8ToFloatSV5(const std::string& name) {
    Need(QM_U8_FLOAT);
    MoveToW(name);
    CallRoutine("QM_U8_FLOAT");
}

void U16ToFloatSV5(const std::string& name) {
    // Sets Asm.HighByteName2, which the second move below reads.
    MakeHighByteName2(name);
    Need(QM_U16_FLOAT);
    Move8(name, kSV5);
    Move8(Asm.HighByteName2, "QM_SV5H");
    CallRoutine("QM_U16_FLOAT");
}

void U32ToFloatSV5(const std::string& name) {
    Need(QM_U32_FLOAT);
    // The integer's four bytes are copied unchanged here, by the float move; the routine then
    // converts them in place.
    if (name != kSV5) MoveFloat(name, kSV5);
    CallRoutine("QM_U32_FLOAT");
}

void BitToFloatSV5(const std::string& name, uint8_t bit) {
    Need(QM_U8_FLOAT);
    MoveBitToW(name, bit);
    CallRoutine("QM_U8_FLOAT");
}

// Overwrites QM_SV5, so a float still needed there must be loaded after this call.
void U8ToFloatSV6(const std::string& name) {
    U8ToFloatSV5(name);
    MoveFloat(kSV5, kSV6);
}

void U16ToFloatSV6(const std::string& name) {
    U16ToFloatSV5(name);
    MoveFloat(kSV5, kSV6);
}

void U32ToFloatSV6(const std::string& name) {
    U32ToFloatSV5(name);
    MoveFloat(kSV5, kSV6);
}

void BitToFloatSV6(const std::string& name, uint8_t bit) {
    BitToFloatSV5(name, bit);
    MoveFloat(kSV5, kSV6);
}

// Nothing to emit: the routine already leaves the lowest byte in W.
void StoreInt32ResultToW() {}

void StoreInt32ResultTo8(const std::string& name) { AsmMovwf(name); }

void StoreInt32ResultTo16(const std::string& name) {
    MakeHighByteName1(name);
    // W still holds the low byte, so this move must leave W alone. For 0x1234, QM_SV5HH holds 0x12
    // and W holds 0x34.
    Move8("QM_SV5HH", Asm.HighByteName1);
    AsmMovwf(name);
}

void StoreInt32ResultTo32(const std::string& name) {
    MakeLongByteNamesB(name);
    // Reversing the bytes in place would overwrite QM_SV5HH before it is read.
    if (name == kSV5) return;
    // The result has its highest byte first, the destination its lowest: of 0x12345678, QM_SV5
    // holds 0x12 for HHH, and W holds 0x78 for the first byte.
    Move8(kSV5, Asm.ByteNamesB.HHH);
    Move8("QM_SV5H", Asm.ByteNamesB.HH);
    Move8("QM_SV5HH", Asm.ByteNamesB.H);
    AsmMovwf(name);
}

void StoreInt32ResultToBit(const std::string& name, uint8_t bit) { MoveWToBit(name, bit); }
